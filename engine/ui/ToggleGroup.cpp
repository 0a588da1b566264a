/*
 * Keeps a list of registered toggles and enforces how many may be on. Toggles add and remove
 * themselves and report coming on; the group answers by calling back into their set(), which reads
 * allowSwitchOff and activeToggles().
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/ui/Toggle.h"

namespace engine {

FD_COMPONENT(ToggleGroup);

void ToggleGroup::visit(Fields& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::add(Toggle& t) {
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.emplace_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
    // toggles() returns a copy, so listeners may change the registration without breaking this
    // loop.
    for (Toggle* t : toggles())
        if (t != &on && t->isOn()) t->set(false, notify);
}

void ToggleGroup::setAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop, as Toggle::set would otherwise refuse to switch the last one off.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::ensureValidState() {
    auto on = activeToggles();
    if (on.empty()) {
        auto all = toggles();
        if (!allowSwitchOff && !all.empty()) all.front()->setIsOn(true);
        return;
    }
    // The earliest registered toggle stays on.
    for (size_t i = 1; i < on.size(); ++i) on[i]->setIsOn(false);
}

}  // namespace engine
