/*
 * Shows one panel at a time by switching off the panel at activePanel, moving the index and
 * switching on the new one, while the tab with the same index is made unclickable. Start fills the
 * two lists, hooks each button to CycleTo and opens panel 0. Clicks and the forward and backward
 * calls end in ActivateActivePanel, which also reports the index through delegate_selected. A
 * switch turns off only the panel at activePanel, so that index must still name the visible one.
 */
#include "game/ui/tabs/Tabber.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

FD_COMPONENT(Tabber);

void TabberPanels::visit(engine::Fields& f) {
    f("usePanelParent", usePanelParent);
    f("useTabParent", useTabParent);
    f("tabs", tabs);
    f("panels", panels);
}

void Tabber::visit(engine::Fields& f) {
    f("tabberPanels", tabberPanels);
    f("activePanel", activePanel);
    f("retainPageWhenDisabled", retainPageWhenDisabled);
    f("debugMode", debugMode);
}

void Tabber::Trace(const std::string& message) const {
    if (debugMode) engine::Log::info(message);
}

// Callers build their trace text even with debugMode off, so an index out of range or an empty
// reference gives an empty name.
std::string Tabber::PanelName(int index) const {
    if (index < 0 || index >= PanelCount()) return "";
    engine::GameObject* p = tabberPanels.panels[index].get();
    return p ? p->name : "";
}

void Tabber::Start() {
    if (tabberPanels.useTabParent.useParent && tabberPanels.useTabParent.parent) {
        tabberPanels.tabs.clear();
        engine::GameObject* parent = tabberPanels.useTabParent.parent.get();
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Button* b = parent->child(i)->getComponent<engine::Button>();
            if (!b) {
                engine::Log::error("Children of tabParent must have a Button component.");
                // A skipped child takes no index: with a button, a plain object and a button, the
                // second button becomes tab 1 and opens panel 1.
                continue;
            }
            tabberPanels.tabs.push_back(b);
        }
    }
    if (tabberPanels.usePanelParent.useParent && tabberPanels.usePanelParent.parent) {
        tabberPanels.panels.clear();
        engine::GameObject* parent = tabberPanels.usePanelParent.parent.get();
        for (int i = 0; i < parent->childCount(); ++i) tabberPanels.panels.push_back(parent->child(i));
    }
    for (size_t i = 0; i < tabberPanels.tabs.size(); ++i)
        if (engine::Button* b = tabberPanels.tabs[i].get()) {
            int index = static_cast<int>(i);
            b->onClick.addListener([this, index] { CycleTo(index); });
        }
    // A loaded activePanel is overwritten here. All panels go off first because later switches
    // turn off just one, so a second panel left on in the scene would stay visible.
    activePanel = 0;
    DeactivateAllPanels();
    ActivateActivePanel();
}

void Tabber::DeactivateAllPanels() {
    for (auto& p : tabberPanels.panels)
        if (engine::GameObject* g = p.get()) {
            g->setActive(false);
            Trace(g->name + " set inactive during DeactivateAllPanels()");
        }
}

void Tabber::ActivateActivePanel() {
    engine::GameObject* panel = activePanel >= 0 && activePanel < PanelCount() ? tabberPanels.panels[activePanel].get() : nullptr;
    if (!panel) {
        Trace("Unable to set any panel as active. Have you added anything to 'Panels'?");
        // Returning here leaves the tabs as they were and does not call delegate_selected.
        return;
    }
    panel->setActive(true);
    Trace(panel->name + " set active during ActivateActivePanel().");
    // The switching methods have already called SetTab; their call is the one that counts when the
    // panel reference is empty and this line is not reached. Start relies on this one.
    SetTab(activePanel);
    if (delegate_selected) delegate_selected(activePanel);
}

// Touches the buttons only, not the panels. An index that matches no tab leaves every tab
// clickable.
void Tabber::SetTab(int tabIndex) {
    for (size_t i = 0; i < tabberPanels.tabs.size(); ++i) {
        engine::Button* b = tabberPanels.tabs[i].get();
        if (!b) continue;
        bool selected = static_cast<int>(i) == tabIndex;
        b->interactable = !selected;
        Trace("Tab '" + b->gameObject()->name + "' interactable " + (selected ? "deactivated" : "activated") + " in SetTab('" +
              std::to_string(tabIndex) + "')");
    }
}

void Tabber::CyclePanelForwards() {
    // Also keeps the modulo below from dividing by zero.
    if (PanelCount() == 0) return;
    Trace("Cycling to next panel...");
    Trace(PanelName(activePanel) + " set inactive in CyclePanelForwards().");
    if (engine::GameObject* g = activePanel < PanelCount() ? tabberPanels.panels[activePanel].get() : nullptr) g->setActive(false);
    // Wraps past the end: with 3 panels, index 2 gives 3 % 3 = 0.
    activePanel = (activePanel + 1) % PanelCount();
    SetTab(activePanel);
    ActivateActivePanel();
}

void Tabber::CyclePanelBackwards() {
    if (PanelCount() == 0) return;
    Trace("Cycling to previous panel...");
    Trace(PanelName(activePanel) + " set inactive in CyclePanelBackwards().");
    if (engine::GameObject* g = activePanel < PanelCount() ? tabberPanels.panels[activePanel].get() : nullptr) g->setActive(false);
    // Wraps below zero: with 3 panels, index 0 gives 3 - 1 = 2.
    activePanel = activePanel - 1 < 0 ? PanelCount() - 1 : activePanel - 1;
    SetTab(activePanel);
    ActivateActivePanel();
}

void Tabber::CycleTo(int panel) {
    int count = PanelCount();
    if (count == 0) {
        Trace("There are no panels. Canceling cycle.");
        activePanel = 0;
        return;
    }
    if (panel < 0 || panel > count - 1) {
        Trace("Cannot cycle to panel " + std::to_string(panel) + ". Available range: 0 - " + std::to_string(count - 1) + ".");
        // With 3 panels, a request for 7 becomes 2 and one for -1 becomes 0.
        panel = panel < 0 ? 0 : count - 1;
    }
    Trace(PanelName(activePanel) + " set inactive in CycleTo(" + std::to_string(panel) + ").");
    // The old panel goes off before the new one comes on. Asking for the panel already shown
    // therefore ends with it on, and delegate_selected runs again.
    if (activePanel >= 0 && activePanel < count)
        if (engine::GameObject* g = tabberPanels.panels[activePanel].get()) g->setActive(false);
    activePanel = panel;
    SetTab(panel);
    ActivateActivePanel();
}

void Tabber::OnDisable() {
    if (!started()) return;
    // Being switched off as a whole (its object going away) leaves the panels as they are.
    if (!gameObject() || gameObject()->destroyPending()) return;
    if (!retainPageWhenDisabled) {
        Trace("UICycle disabled. Auto cycling back to first panel.");
        // This is a full switch, so delegate_selected hears of panel 0 even though no tab was
        // clicked.
        CycleTo(0);
        // With no panels CycleTo returns before it reaches the tabs, and this call still makes tab
        // 0 the selected one.
        SetTab(0);
    } else {
        Trace("UICycle disabled. Retaining page user left off on.");
    }
}

}  // namespace game
