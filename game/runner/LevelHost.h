#pragma once
// The level lifecycle (core/) as the runner's pieces below it read it: the level instance being
// played, and whether the game lets a path be drawn now. core/ installs the lookups when the game
// library loads; unset, there is no level and no drawing.
#include "engine/scene/GameObject.h"

namespace game {

class LevelHost {
public:
    using CurrentLevel = engine::GameObject* (*)();
    using DrawingAllowed = bool (*)();

    // The level instance of the active lifecycle controller (GameController), or none.
    static engine::GameObject* currentLevel() { return currentLevel_ ? currentLevel_() : nullptr; }
    // A game state exists, the game is running and drawing is not stopped.
    static bool drawingAllowed() { return drawingAllowed_ && drawingAllowed_(); }

    static void setCurrentLevel(CurrentLevel lookup) { currentLevel_ = lookup; }
    static void setDrawingAllowed(DrawingAllowed lookup) { drawingAllowed_ = lookup; }

private:
    static inline CurrentLevel currentLevel_ = nullptr;
    static inline DrawingAllowed drawingAllowed_ = nullptr;
};

}  // namespace game
