/*
 * Holds an on/off state and keeps the group and the check mark in step with it. Clicks and both
 * setters end in set(), which checks the group's rule, stores the state, switches the others off,
 * updates the graphic and then tells listeners. Registration with the group follows enabling and
 * disabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

FD_COMPONENT(Toggle);

void Toggle::visit(Fields& f) {
    Selectable::visit(f);
    f("graphic", graphic);
    f("group", group_);
    f("isOn", isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    showGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->add(*this);
        registeredWith_ = g;
        if (isOn_) g->notifyToggleOn(*this);
    }
    showGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // Leaves the group it was really added to, which group_ need not name.
    if (ToggleGroup* g = registeredWith_.get()) g->remove(*this);
    registeredWith_ = nullptr;
}

void Toggle::setGroup(ToggleGroup* g) {
    if (ToggleGroup* old = registeredWith_.get()) old->remove(*this);
    registeredWith_ = nullptr;
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->add(*this);
        registeredWith_ = g;
        if (isOn_) g->notifyToggleOn(*this);
    }
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = registeredWith_.get();
    // The last one on in a group that may not be empty stays on.
    if (!on && g && !g->allowSwitchOff && g->activeToggles().size() <= 1) return;
    // Stored before the group is told: the others then count two toggles on, so the last-one rule
    // lets them go off.
    isOn_ = on;
    if (on && g) g->notifyToggleOn(*this, notify);
    showGraphic();
    if (notify) onValueChanged.invoke(on);
}

void Toggle::showGraphic() {
    if (Graphic* gr = graphic.get()) gr->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
