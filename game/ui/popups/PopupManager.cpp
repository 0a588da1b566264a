/*
 * Opens popups by id and keeps two lists: activePopups, the stack of open popups, and turns_, the
 * queue of those waiting until none is open. Show pushes a popup once it has agreed to open. On
 * closing, Popup::Hide reaches OnPopupHiding through OnHiding, which removes the stack entry,
 * announces the closing and lets nextTurn open what waits. Awake has to run first, since it
 * completes the registry and initialises the registered popups.
 */
#include "game/ui/popups/PopupManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/ReactionList.h"
#include "engine/platform/Log.h"
#include "game/foundation/EventManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/popups/Popup.h"

namespace game {

FD_COMPONENT(PopupManager);

namespace {
// Operations for reaction lists in content, e.g. a menu entry's
//   "onClick": [{"target": "main", "call": "PopupManager.Show", "args": ["settings"]}]
const bool operations = [] {
    // Registration happens during static initialisation, so the handlers look the manager up when
    // they are called instead of capturing it here.
    engine::ReactionList::define("PopupManager.Show", [](engine::GameObject&, const engine::Json& args) {
        if (args.empty() || !args[0].is_string()) {
            engine::Log::error("[PopupController] PopupManager.Show needs a popup id");
            return;
        }
        if (PopupManager* m = PopupManager::Instance()) m->Show(args[0].get<std::string>());
    });
    engine::ReactionList::define("PopupManager.CloseActivePopup", [](engine::GameObject&, const engine::Json&) {
        if (PopupManager* m = PopupManager::Instance()) m->CloseActivePopup();
    });
    engine::ReactionList::define("PopupManager.SendEventFromTopbar", [](engine::GameObject&, const engine::Json& args) {
        if (PopupManager* m = PopupManager::Instance(); m && !args.empty() && args[0].is_string())
            m->SendEventFromTopbar(args[0].get<std::string>());
    });
    // The services below reach the popup turns and the consent question's popup through this.
    IPopupQueue::install([]() -> IPopupQueue* { return PopupManager::InstanceIfExists(); },
                         [](engine::GameObject& control) {
                             // Climbs from the control itself towards the root and hides the first
                             // popup met, so with nested popups the innermost one closes; its
                             // callback receives cancelled as false.
                             for (engine::GameObject* g = &control; g; g = g->parent())
                                 if (Popup* popup = g->getComponent<Popup>()) {
                                     popup->Hide(false);
                                     break;
                                 }
                         });
    return true;
}();
}  // namespace

void PopupInfo::visit(engine::Fields& f) {
    f("popupId", popupId);
    f("popup", popup);
}

void PopupManager::visit(engine::Fields& f) {
    SingletonComponent<PopupManager>::visit(f);
    f("popupInfos", popupInfos);
    f("popupContainer", popupContainer);
}

void PopupManager::Awake() {
    SingletonComponent<PopupManager>::Awake();
    activePopups.clear();
    if (engine::GameObject* container = popupContainer.get())
        for (int i = 0; i < container->childCount(); ++i) {
            engine::GameObject* child = container->child(i);
            if (Popup* p = child->getComponent<Popup>()) popupInfos.push_back({child->name, p});
        }
    // A popup's state defaults to Shown and Popup::Show refuses anything but Hidden; the base
    // Initialize sets Hidden and so makes the registered popups openable.
    for (PopupInfo& info : popupInfos)
        if (Popup* p = info.popup.get()) p->Initialize();
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return info.popup.get();
    return nullptr;
}

std::optional<std::string> PopupManager::GetPopupId(const Popup& popup) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popup.get() == &popup) return info.popupId;
    return std::nullopt;
}

// Dead entries are skipped, not erased, so a destroyed popup left on top does not count as open
// and hold up the turns.
Popup* PopupManager::ActivePopup() const {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it)
        if (Popup* p = it->get()) return p;
    return nullptr;
}

void PopupManager::Show(const std::string& id, std::optional<PopupData> inData, PopupClosed popupClosed) {
    bool registered = false;
    Popup* popup = nullptr;
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) {
            registered = true;
            popup = info.popup.get();
            break;
        }
    if (!registered || !popup) {
        engine::Log::error("[PopupController] Popup with id " + id + " does not exist");
        return;
    }
    // A popup that is already open or still closing refuses, and returning here keeps it from
    // getting a second stack entry.
    if (!popup->Show(std::move(inData), std::move(popupClosed))) return;
    activePopups.push_back(popup);
    // The newest popup is the one the back key and the close buttons close: it is drawn above
    // the others (an award opened by the wheel would otherwise wait unseen under the wheel).
    popup->gameObject()->setAsLastSibling();
}

// Fills the oldest reservation for the id, keeping its place, or else joins the end of the queue.
// With "a" reserved and "b" asked for after it, b waits although nothing is open; filling a opens
// it, and b follows when a closes.
void PopupManager::ShowInTurn(const std::string& id, std::optional<PopupData> inData) {
    for (Turn& t : turns_)
        if (t.reserved && t.id == id) {
            t.reserved = false;
            t.inData = std::move(inData);
            nextTurn();
            return;
        }
    turns_.push_back({id, std::move(inData), false});
    nextTurn();
}

void PopupManager::Reserve(const std::string& id) { turns_.push_back({id, std::nullopt, true}); }

void PopupManager::Release(const std::string& id) {
    for (auto it = turns_.begin(); it != turns_.end(); ++it)
        if (it->reserved && it->id == id) {
            turns_.erase(it);
            break;
        }
    nextTurn();
}

void PopupManager::nextTurn() {
    while (!turns_.empty() && !turns_.front().reserved && !ActivePopup()) {
        // The turn leaves the queue before Show, because opening runs the popup's OnShowing, which
        // may ask for turns itself and change the queue.
        Turn turn = std::move(turns_.front());
        turns_.erase(turns_.begin());
        // A popup that cannot open now (unknown, or still closing) gives its turn to the next.
        Show(turn.id, std::move(turn.inData), nullptr);
    }
}

bool PopupManager::CloseActivePopup() {
    // A destroyed popup leaves a dead entry; it cannot be closed, so it is dropped.
    while (!activePopups.empty() && !activePopups.back()) activePopups.pop_back();
    if (activePopups.empty()) return false;
    // The entry is not popped here but erased by OnPopupHiding, so an OnHiding override that does
    // not call the base would leave the popup on the stack.
    activePopups.back()->Hide(true);
    return true;
}

void PopupManager::OnPopupHiding(Popup& popup) {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it)
        if (it->get() == &popup) {
            // A reverse iterator's base is one element further on, hence the step: when B closes
            // in [A, B, C], next(it) stands at A and its base is B.
            activePopups.erase(std::next(it).base());
            break;
        }
    EventParam param;
    param.paramStr = GetPopupId(popup);
    EventManager::TriggerEvent(Events::POPUP_CLOSED, param);
    // This comes after the erase because nextTurn opens nothing while the closing popup still
    // counts as active.
    nextTurn();
}

void PopupManager::SendEventFromTopbar(const std::string& eventName) {
    AnalyticsManager::sendEvent(eventName, AnalyticsManager::nameOf(AnalyticsManager::ParamName::referrer_name), "topBar");
}

}  // namespace game
