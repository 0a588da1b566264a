#pragma once
// Opens popups by id and keeps the stack of open ones (oldest first), so the back key and close
// buttons close the newest. Every closing is announced on the event bus as "POPUP_CLOSED" with the
// popup's registered id in paramStr.
//
// The registry is popupInfos, plus every Popup directly under popupContainer, registered under its
// object name: placing a popup file there with {"instance": "ui/popups/X", "name": "<popup id>"}
// is all it takes to register it.
//
// Popups due at start-up (the consent question, the daily gift, the daily spin) take turns: each
// opens once no popup is open any more, in the order they were asked for, so they come one after
// another and never stack. A turn can be reserved before it is known whether the popup is needed
// (the consent question waits for the location lookup); the popups behind it wait until it is
// filled by ShowInTurn or given up by Release.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/foundation/SingletonComponent.h"
#include "game/services/IPopupQueue.h"
#include "game/ui/popups/PopupData.h"
#include "game/ui/popups/PopupInfo.h"

namespace game {

class Popup;

class PopupManager : public SingletonComponent<PopupManager>, public IPopupQueue {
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

    // Opens the popup in its turn: now when no popup is open and no turn is waiting, else after.
    void ShowInTurn(const std::string& id) override { ShowInTurn(id, std::nullopt); }
    void ShowInTurn(const std::string& id, std::optional<PopupData> inData);
    // Holds a turn for `id` in the order of asking; ShowInTurn(id) fills it, Release(id) gives it up.
    void Reserve(const std::string& id) override;
    void Release(const std::string& id) override;
    // Turns still waiting (reserved or due).
    bool TurnsWaiting() const { return !turns_.empty(); }

    void Awake() override;
    void visit(engine::Fields& f) override;

private:
    struct Turn {
        std::string id;
        std::optional<PopupData> inData;
        bool reserved = false;
    };
    std::vector<Turn> turns_;
    void nextTurn();
};

}  // namespace game
