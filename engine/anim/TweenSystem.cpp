#include "engine/anim/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"

namespace engine {

// Frame times summed in floating point land a hair short of round times: a time within a
// microsecond of a loop's end counts as that end, so ends and callbacks are not a frame late.
double TweenSystem::snapToLoop(const Tween& t, double to) {
    double d = t.loopDuration(), local = to - t.delay_;
    if (d <= 0 || local <= 0) return to;
    double k = std::round(local / d);
    if (t.loops_ >= 0) k = std::min(k, static_cast<double>(t.loops_));
    double edge = t.delay_ + k * d;
    return std::abs(to - edge) < 1e-6 ? std::max(to, edge) : to;
}

void TweenSystem::add(std::shared_ptr<Tween> tween) {
    const TimeState& t = World::current().time;
    tween->lastGame_ = t.time;
    tween->lastReal_ = t.realtimeSinceStartup;
    added_.push_back(std::move(tween));
}

void TweenSystem::update() {
    const TimeState& clock = World::current().time;
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
    // Tweens made by callbacks during this loop wait in added_ for the next update; their clocks
    // started when they were made, so no time is lost.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed_ || t->completed_ || t->inSequence_) continue;
        double step = t->realtime_ ? clock.realtimeSinceStartup - t->lastReal_ : clock.time - t->lastGame_;
        t->lastGame_ = clock.time;
        t->lastReal_ = clock.realtimeSinceStartup;
        if (t->paused_) continue;
        if (!t->alive()) {
            t->killed_ = true;  // quietly: no completion
            t->killed();
            continue;
        }
        double to = std::max(t->pos_, 0.0) + std::max(step, 0.0);
        t->seekTo(snapToLoop(*t, to));
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        if (t->inSequence_) return true;
        if (!t->killed_ && !t->completed_) return false;
        t->releaseCallbacks();  // callbacks often hold their own tween: break the cycle
        return true;
    });
}

int TweenSystem::killAll(const Object* target, bool complete) {
    if (!complete) {
        // No callback runs on a plain kill, so the lists cannot change under the loop.
        int n = 0;
        for (auto* list : {&tweens_, &added_})
            for (auto& t : *list)
                if (!t->inSequence_ && !t->completed_) n += t->killTarget(target, false);
        return n;
    }
    // Completion callbacks may make or kill tweens: work on a copy.
    std::vector<std::shared_ptr<Tween>> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    int n = 0;
    for (auto& t : all)
        if (!t->inSequence_ && !t->completed_) n += t->killTarget(target, complete);
    return n;
}

int TweenSystem::killEverything() {
    std::vector<std::shared_ptr<Tween>> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    int n = 0;
    for (auto& t : all)
        if (!t->inSequence_ && t->isActive()) {
            t->kill();
            ++n;
        }
    return n;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->inSequence_ && t->isActive()) ++n;
    return n;
}

}  // namespace engine
