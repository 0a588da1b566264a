#pragma once
// Drives the tweens of a world in the frame's system update phase (after Update and routines).
#include <memory>
#include <vector>

#include "engine/time/World.h"

namespace engine {

class Tween;

class TweenSystem : public System {
public:
    int order() const override { return -100; }  // before animation and audio
    void update() override;

    void add(std::shared_ptr<Tween> tween);
    int killAll(const Object* target, bool complete);
    int killEverything();
    int activeCount() const;

private:
    static double snapToLoop(const Tween& t, double to);
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> added_;  // made since the last update (also during it)
};

}  // namespace engine
