#pragma once
// A percentage fill bar that counts up toward a new value in steps of 5 % every 0.01 s, with its
// label; it keeps the value it reached, so the next update counts on from there.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ProgressContainer : public engine::Component {
public:
    static constexpr float kStep = 0.05f;
    static constexpr float kStepSeconds = 0.01f;

    engine::Ref<engine::Image> maskImage;
    float progress = 0;
    float currentProgress = 0;
    engine::Ref<engine::Text> txtProgress;

    void updateProgress(float newProgress, std::function<void()> task = {});
    // The last update is still counting.
    bool filling() const { return filling_.running(); }
    void Restart();
    engine::Routine fillProgress(std::function<void()> task);
    engine::Routine ExecuteAfterTime(float time, std::function<void()> task);
    // The label of a value: the nearest whole percent (halves to even), at most 100, and "%".
    static std::string label(float value);

    void visit(engine::Fields& f) override;
    void Awake() override;

private:
    void setFill(float v);
    float fill() const;
    engine::RoutineHandle filling_;
    std::string logLine_;  // kept with its capacity: an update logs without allocating
};

}  // namespace game
