#pragma once
// A tab control: a row of tab buttons and a panel per tab, one panel shown at a time. The tab of
// the shown panel is the one that cannot be clicked. With debugMode it traces what it does.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/tabs/TabberPanels.h"

namespace game {

class Tabber : public engine::Component {
public:
    using OnTabSelected = std::function<void(int panel)>;

    TabberPanels tabberPanels;
    int activePanel = 0;
    bool retainPageWhenDisabled = false;
    bool debugMode = false;
    OnTabSelected delegate_selected;

    // Every tab clickable but tab `tabIndex`.
    void SetTab(int tabIndex);
    virtual void DeactivateAllPanels();
    virtual void ActivateActivePanel();
    virtual void CyclePanelForwards();
    virtual void CycleForwardEditor() { CyclePanelForwards(); }
    virtual void CycleBackwardsEditor() { CyclePanelBackwards(); }
    virtual void CyclePanelBackwards();
    // Shows panel `panel` (held to the range of panels).
    virtual void CycleTo(int panel);

    void Start() override;
    void OnDisable() override;
    void visit(engine::Fields& f) override;

private:
    void Trace(const std::string& message) const;
    std::string PanelName(int index) const;
    int PanelCount() const { return static_cast<int>(tabberPanels.panels.size()); }
};

}  // namespace game
