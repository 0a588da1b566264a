#include "app/GameStart.h"

#include "engine/time/World.h"

bool startGame(engine::World& world) { return world.scenes.loadScene("MainScene"); }
