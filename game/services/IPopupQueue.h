#pragma once
// The popup manager as the services below the UI reach it: the turns of the popups due at start-up
// (the ads manager holds one for the consent question while the location lookup runs, then fills or
// gives it up), and closing the popup that holds a control. The popup manager (ui/popups/)
// implements it and installs its lookup when the game library loads.
#include <string>

#include "engine/scene/GameObject.h"

namespace game {

class IPopupQueue {
public:
    using Find = IPopupQueue* (*)();
    using HideHolder = void (*)(engine::GameObject& control);

    // The popup manager, looked up as PopupManager::InstanceIfExists() does; none without one.
    static IPopupQueue* Lookup() { return find_ ? find_() : nullptr; }
    // Hides the nearest popup that holds `control` (the control itself or one of its parents).
    static void HidePopupHolding(engine::GameObject& control) {
        if (hideHolder_) hideHolder_(control);
    }
    static void install(Find find, HideHolder hideHolder) {
        find_ = find;
        hideHolder_ = hideHolder;
    }

    virtual void ShowInTurn(const std::string& id) = 0;
    virtual void Reserve(const std::string& id) = 0;
    virtual void Release(const std::string& id) = 0;

protected:
    ~IPopupQueue() = default;

private:
    static inline Find find_ = nullptr;
    static inline HideHolder hideHolder_ = nullptr;
};

}  // namespace game
