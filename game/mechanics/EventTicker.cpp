/*
 * Keeps a short history of raised events and writes it to a label. OnEnable listens to each chosen
 * name, heard turns a raise into a line through describe and rebuilds the whole text, and
 * OnDisable stops listening. The history itself survives a disable.
 */
#include "game/mechanics/EventTicker.h"

#include <cstdio>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/EventManager.h"

namespace game {

FD_COMPONENT(EventTicker);

namespace {
// The %g format drops trailing zeros: 25.0 prints as "25" and 0.5 as "0.5".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// any_cast matches the exact type, so an int or a double shows as "?", and a reference to a lost
// object as "none".
std::string value(const std::any& v) {
    if (auto* f = std::any_cast<float>(&v)) return number(*f);
    if (auto* p = std::any_cast<engine::Vec3>(&v)) return "(" + number(p->x) + ", " + number(p->y) + ", " + number(p->z) + ")";
    if (auto* o = std::any_cast<engine::Ref<engine::GameObject>>(&v)) return o->get() ? o->get()->name : "none";
    return "?";
}
}  // namespace

void EventTicker::visit(engine::Fields& f) {
    f("eventNames", eventNames);
    f("label", label);
    f("lines", lines);
}

std::string EventTicker::describe(const std::string& eventName, const EventParam& param) {
    std::string line = eventName;
    if (engine::GameObject* o = param.paramObj.get()) line += " " + o->name;
    if (param.paramStr && !param.paramStr->empty()) line += " " + *param.paramStr;
    if (param.paramDictionary) {
        // An empty dictionary shows as "{}", which sets it apart from a payload without one.
        if (param.paramDictionary->empty()) line += " {}";
        for (const auto& [key, v] : *param.paramDictionary) line += " " + key + "=" + value(v);
    }
    return line;
}

void EventTicker::OnEnable() {
    for (const std::string& name : eventNames)
        EventManager::StartListening(name, EventListener(this, "ticker:" + name, [this, name](EventParam& p) { heard(name, p); }));
}

void EventTicker::OnDisable() {
    // Passes no callback, so the owner and the "ticker:" id must be the same as in OnEnable for
    // the listener to be found.
    for (const std::string& name : eventNames) EventManager::StopListening(name, EventListener(this, "ticker:" + name, {}));
}

void EventTicker::heard(const std::string& eventName, const EventParam& param) {
    shown_.push_front(describe(eventName, param));
    while (static_cast<int>(shown_.size()) > std::max(lines, 1)) shown_.pop_back();
    // The line is already stored by now, so a label set later shows the earlier raises too.
    engine::Text* text = label.get();
    if (!text) return;
    std::string all;
    for (const std::string& l : shown_) all += (all.empty() ? "" : "\n") + l;
    text->text = all;
}

}  // namespace game
