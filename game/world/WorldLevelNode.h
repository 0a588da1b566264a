#pragma once
// One node of the world progress row: a picture whose sprite and tint tell finished, next and
// not-yet-reached levels apart. Its first child may carry an animator with the triggers "next"
// and "boss". Its number text, when it has one, shows the level it stands for.
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class WorldLevelNode : public engine::Component {
public:
    engine::Ref<engine::Image> innerIcon;
    engine::Ref<engine::Text> txtNumber;  // optional

    void visit(engine::Fields& f) override {
        f("innerIcon", innerIcon);
        f("txtNumber", txtNumber);
    }
};

}  // namespace game
