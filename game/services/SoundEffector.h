#pragma once
// Plays sound ids when its object starts, is enabled, is disabled or is destroyed.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class SoundEffector : public engine::Component {
public:
    std::string onStart, onDestroy, onEnable, onDisable;
    void visit(engine::Fields& f) override;
    void Start() override { play(onStart); }
    void OnEnable() override { play(onEnable); }
    void OnDisable() override { play(onDisable); }
    void OnDestroy() override { play(onDestroy); }

private:
    static void play(const std::string& id);
};

}  // namespace game
