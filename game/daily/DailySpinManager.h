#pragma once
// Once per UTC day a free spin of the prize wheel. Keeps the day stamp of the last award in the
// record "daily_spin_manager", opens the wheel popup "dailySpin" 0.3 s after its first frame when a
// spin is due, and pays a prize (PickAward).
#include <functional>
#include <string>

#include "game/foundation/AwardModel.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

class DailySpinManager : public SingletonComponent<DailySpinManager>, public ISaveable {
public:
    static constexpr const char* LogTag = "DailySpinManager";

    // Content fields.
    bool debugShowPopup = false;  // development build: a spin is always due

    // State: the day stamp of the last award ("20261223").
    std::string lastAwardTimestamp;

    std::string SaveId() const override { return "daily_spin_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    bool Debug_ShowPopup() const;
    bool hasSpin() const { return CheckTimestamp() || Debug_ShowPopup(); }
    bool CheckTimestamp() const;
    void SetTimestamp();
    // Pays the prize, shows it in the award popup and uses up today's free spin.
    void PickAward(const AwardModel& award);
    void ExecuteAfterTime(float seconds, std::function<void()> action);

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    engine::Routine afterTime(float seconds, std::function<void()> action);
};

}  // namespace game
