/*
 * Counts a fill bar and its percent label up to a target. updateProgress stores the target and
 * starts fillProgress, which advances currentProgress, the fill and the label together, pausing
 * after each step, and runs the caller's task once the target is reached. currentProgress outlives
 * the routine, so the next update goes on from it; Restart sets it back to 0.
 */
#include "game/runner/ProgressContainer.h"

#include <charconv>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/platform/StdCompat.h"  // std::to_chars for floating point

namespace game {

FD_COMPONENT(ProgressContainer);

namespace {
// The shortest text that reads back as the same float ("0.15", "1", "0.3").
std::string shortest(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void ProgressContainer::visit(engine::Fields& f) {
    f("maskImage", maskImage);
    f("progress", progress);
    f("currentProgress", currentProgress);
    f("txtProgress", txtProgress);
}

void ProgressContainer::Awake() { setFill(0); }

void ProgressContainer::setFill(float v) {
    if (engine::Image* bar = maskImage.get()) bar->fillAmount = v;
}

float ProgressContainer::fill() const {
    const engine::Image* bar = maskImage.get();
    return bar ? bar->fillAmount : 0;
}

std::string ProgressContainer::label(float value) {
    const double percent = std::nearbyint(static_cast<double>(value) * 100.0);  // halves to even
    return std::to_string(static_cast<int>(std::min(percent, 100.0))) + "%";
}

void ProgressContainer::updateProgress(float newProgress, std::function<void()> task) {
    engine::Log::info(logLine_.assign("current progress = ").append(shortest(currentProgress)));
    engine::Log::info(logLine_.assign("new progress = ").append(shortest(newProgress)));
    if (engine::Text* text = txtProgress.get()) text->setText("");
    progress = newProgress;
    // Brings the fill level with the count, since both then grow by the same steps; it also
    // empties the bar after Restart, which leaves the image alone.
    setFill(currentProgress);
    // Start an update only once filling() is false, or two routines would step the same count.
    filling_ = startRoutine(fillProgress(std::move(task)));
}

engine::Routine ProgressContainer::fillProgress(std::function<void()> task) {
    // Whole steps can pass the target: for 0.12 the count goes 0.05, 0.10, 0.15 and stays there,
    // so a later update to 0.14 takes no step and goes straight to the task.
    while (currentProgress < progress) {
        currentProgress += kStep;
        setFill(fill() + kStep);
        if (engine::Text* text = txtProgress.get()) text->setText(label(currentProgress));
        if (progress == currentProgress) setFill(progress);
        co_await engine::WaitForSeconds(kStepSeconds);
    }
    if (task) task();
}

void ProgressContainer::Restart() {
    progress = 0;
    currentProgress = 0;
}

engine::Routine ProgressContainer::ExecuteAfterTime(float time, std::function<void()> task) {
    co_await engine::WaitForSeconds(time);
    if (task) task();
}

}  // namespace game
