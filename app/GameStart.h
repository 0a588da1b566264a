#pragma once
namespace engine {
class World;
}

#include <string>

// What every run (windowed or headless) does before its first frame: the game-wide services,
// then the first scene: the splash scene, which loads the main scene after its 3 s, or the scene
// --scene names. Answers false when that scene cannot be loaded.
bool startGame(engine::World& world, const std::string& scene);
