#pragma once
namespace engine {
class World;
}

// What every run (windowed or headless) does before its first frame: the game-wide services,
// then the main scene. Answers false when the main scene cannot be loaded.
bool startGame(engine::World& world);
