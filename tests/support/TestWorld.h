#pragma once
// A world with an empty scene, stepped at 60 frames a second.
#include "engine/Engine.h"

struct TestWorld {
    engine::World world;
    TestWorld() { world.scenes.createScene("Test"); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    engine::GameObject* make(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.createObject(name, parent);
    }
};
