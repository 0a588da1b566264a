/*
 * Gives one gift per UTC day by checking a stored day stamp against the clock. Awake loads the
 * stamp, or sets today's when no record can be loaded, so it must run before Start asks whether a
 * gift is due and queues the popup. PickGift draws the gift, moves the stamp to today and then
 * pays or saves. Save and LoadSave carry that stamp to and from the save document.
 */
#include "game/daily/DailyGiftManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Random.h"
#include "game/core/GameManager.h"
#include "game/daily/DayStamp.h"
#include "game/foundation/Logger.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(DailyGiftManager);

void DailyGiftManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("debugShowPopup", debugShowPopup);
    f("giftInfos", giftInfos);
}

void DailyGiftManager::Awake() {
    // A second manager stays inert: it must neither open the popup nor save a rival record.
    if (!registerInstance()) return;
    if (SaveManager* store = SaveManager::Instance()) store->Register(*this);
    // First start: stamp today, so the first gift comes on the next UTC day.
    if (!LoadSave()) SetTimestamp();
}

void DailyGiftManager::Start() {
    if (!isRegisteredInstance()) return;
    if (CheckTimestamp() || Debug_ShowPopup())
        if (PopupManager* popups = PopupManager::Instance()) popups->ShowInTurn("daily_gift");
}

// False means no record could be read, and Awake then stamps today. A damaged stamp still returns
// true, so Awake leaves it alone and CheckTimestamp counts a gift as due.
bool DailyGiftManager::LoadSave() {
    SaveManager* store = SaveManager::Instance();
    if (!store) return false;
    std::optional<engine::Json> record = store->LoadSaveObject(SaveId());
    if (!record) return false;
    lastGiftTimestamp = engine::json::getString(*record, "timestamp");
    if (!DayStamp::MidnightOf(lastGiftTimestamp))
        Logger::LogWarning(LogTag, "Stored timestamp \"" + lastGiftTimestamp +
                                       "\" is not a date; a gift is due and the next gift stamps anew");
    return true;
}

engine::Json DailyGiftManager::Save() {
    engine::Json record = engine::Json::object();
    record["timestamp"] = lastGiftTimestamp;
    return record;
}

bool DailyGiftManager::Debug_ShowPopup() const { return engine::App::isDevelopmentBuild() && debugShowPopup; }

bool DailyGiftManager::CheckTimestamp() const { return DayStamp::IsDueNow(lastGiftTimestamp); }

void DailyGiftManager::SetTimestamp() { lastGiftTimestamp = DayStamp::Now(); }

const DailyGiftManager::GiftInfo* DailyGiftManager::PickGift() {
    if (giftInfos.empty()) {
        Logger::LogError(LogTag, "No gifts are set; nothing to give");
        return nullptr;
    }
    // The upper bound is exclusive: three gifts give index 0, 1 or 2. An empty list has no valid
    // index, hence the early return.
    const GiftInfo& gift = giftInfos[static_cast<size_t>(engine::Random::range(0, static_cast<int>(giftInfos.size())))];
    // Stamped before either branch, because both saves must already contain today's date.
    SetTimestamp();
    // AddCoins saves the document, stamp included; other gifts save here.
    if (gift.giftId == "coin") {
        if (GameManager* gm = GameManager::Instance()) gm->AddCoins(gift.giftAmount, false, "daily_gift");
    } else if (SaveManager* store = SaveManager::Instance()) {
        store->Save();
    }
    // Points into giftInfos, so it holds only while that list is not changed.
    return &gift;
}

}  // namespace game
