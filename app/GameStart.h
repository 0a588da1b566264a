#pragma once
namespace engine {
class World;
}

#include <string>

// What every run (windowed or headless) does before its first frame: the game-wide services,
// then the first scene. Answers false when that scene cannot be loaded.
bool startGame(engine::World& world, const std::string& scene = "MainScene");

// Whether `name` is a scene of the content folder (content/scenes/<name>.json); a name is letters,
// digits and underscores only, so it never leaves that folder.
bool sceneExists(const std::string& name);
