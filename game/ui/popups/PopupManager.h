#pragma once
// Opens popups by id and keeps the stack of open ones (oldest first), so the back key and close
// buttons close the newest. Every closing is announced on the event bus as "POPUP_CLOSED" with the
// popup's registered id in paramStr.
//
// The registry is popupInfos, plus every Popup directly under popupContainer, registered under its
// object name: placing a popup file there with {"instance": "ui/popups/X", "name": "<popup id>"}
// is all it takes to register it.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/core/SingletonComponent.h"
#include "game/ui/popups/PopupData.h"
#include "game/ui/popups/PopupInfo.h"

namespace game {

class Popup;

class PopupManager : public SingletonComponent<PopupManager> {
public:
    struct Events {
        static constexpr const char* POPUP_CLOSED = "POPUP_CLOSED";
    };

    std::vector<PopupInfo> popupInfos;
    engine::Ref<engine::GameObject> popupContainer;
    std::vector<engine::Ref<Popup>> activePopups;

    void Show(const std::string& id) { Show(id, std::nullopt, nullptr); }
    void Show(const std::string& id, std::optional<PopupData> inData) { Show(id, std::move(inData), nullptr); }
    void Show(const std::string& id, std::optional<PopupData> inData, PopupClosed popupClosed);
    // Closes the newest open popup as cancelled; false when none is open.
    bool CloseActivePopup();
    void OnPopupHiding(Popup& popup);
    void SendEventFromTopbar(const std::string& eventName);

    Popup* GetPopupById(const std::string& id) const;
    // The registered id of a popup, or none.
    std::optional<std::string> GetPopupId(const Popup& popup) const;
    // The newest open popup, or none.
    Popup* ActivePopup() const;

    void Awake() override;
    void visit(engine::Fields& f) override;
};

}  // namespace game
