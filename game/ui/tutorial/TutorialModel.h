#pragma once
// One step of a tutorial: the element it points at, the message, where the message or the arrow
// goes, and whether the element is lifted above the dark layer while the step is shown.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

struct TutorialModel {
    enum class TextPosition { left = 0, right = 1, bottom = 2, top = 3 };
    enum class Type { highlight = 0, explain = 1 };
    enum class TutorialName { gameplay = 0, tile = 1, shuffle = 2, letter = 3, extra_words = 4 };

    // A distance equal to this on the axis across the chosen side counts as not given (0).
    static constexpr float initialDistance = 1.3f;

    engine::Ref<engine::GameObject> target;
    std::string text;
    TextPosition position = TextPosition::top;
    Type type = Type::highlight;
    float textDistanceY = initialDistance;
    float textDistanceX = initialDistance;
    float arrowDistanceY = initialDistance;
    float arrowDistanceX = initialDistance;
    int id = 0;
    bool clickableObject = false;
    bool showArrow = false;
    engine::Ref<engine::GameObject> originalParent;
    int originalSiblingPosition = 0;
};

}  // namespace game
