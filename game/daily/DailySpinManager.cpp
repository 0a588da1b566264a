#include "game/daily/DailySpinManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/JsonRead.h"
#include "game/core/GameManager.h"
#include "game/daily/DayStamp.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/foundation/Logger.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(DailySpinManager);

void DailySpinManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("debugShowPopup", debugShowPopup);
}

void DailySpinManager::Awake() {
    // A second manager stays inert: it must neither open the wheel nor save a rival record.
    if (!registerInstance()) return;
    if (SaveManager* store = SaveManager::Instance()) store->Register(*this);
    // First start: stamp today, so the first free spin comes on the next UTC day.
    if (!LoadSave()) SetTimestamp();
}

void DailySpinManager::Start() {
    if (!isRegisteredInstance()) return;
    if (hasSpin())
        ExecuteAfterTime(0.3f, [] {
            if (PopupManager* popups = PopupManager::Instance()) popups->ShowInTurn("dailySpin");
        });
}

bool DailySpinManager::LoadSave() {
    SaveManager* store = SaveManager::Instance();
    if (!store) return false;
    std::optional<engine::Json> record = store->LoadSaveObject(SaveId());
    if (!record) return false;
    lastAwardTimestamp = engine::json::getString(*record, "timestamp");
    if (!DayStamp::MidnightOf(lastAwardTimestamp))
        Logger::LogWarning(LogTag, "Stored timestamp \"" + lastAwardTimestamp +
                                       "\" is not a date; a spin is due and the next award stamps anew");
    return true;
}

engine::Json DailySpinManager::Save() {
    engine::Json record = engine::Json::object();
    record["timestamp"] = lastAwardTimestamp;
    return record;
}

bool DailySpinManager::Debug_ShowPopup() const { return engine::App::isDevelopmentBuild() && debugShowPopup; }

bool DailySpinManager::CheckTimestamp() const { return DayStamp::IsDueNow(lastAwardTimestamp); }

void DailySpinManager::SetTimestamp() { lastAwardTimestamp = DayStamp::Now(); }

void DailySpinManager::PickAward(const AwardModel& award) {
    if (award.type == "coin") {
        if (GameManager* gm = GameManager::Instance()) gm->AddCoins(award.amount, "spinner");
        EventManager::TriggerEvent(GameConstants::GameEvents::COINS_BOUGHT, EventParam());
    } else if (AwardModel::isPowerUp(award.type)) {
        EventManager::TriggerEvent(GameConstants::GameEvents::POWERUP_BOUGHT, EventParam());
    }
    if (PopupManager* popups = PopupManager::Instance()) popups->Show("award", PopupData{award});
    SetTimestamp();
    // The coins were saved above, before the stamp: save again so a spin used up today stays
    // used up even if the game is killed before its next save.
    if (SaveManager* store = SaveManager::Instance()) store->Save();
}

void DailySpinManager::ExecuteAfterTime(float seconds, std::function<void()> action) {
    startRoutine(afterTime(seconds, std::move(action)));
}

engine::Routine DailySpinManager::afterTime(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}

}  // namespace game
