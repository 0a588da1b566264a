#pragma once
// One node of the world progress row: a picture whose sprite and tint tell finished, next and
// not-yet-reached levels apart. Its first child may carry an animator with the triggers "next"
// and "boss".
#include "engine/content/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace game {

class WorldLevelNode : public engine::Component {
public:
    engine::Ref<engine::Image> innerIcon;

    void visit(engine::Fields& f) override { f("innerIcon", innerIcon); }
};

}  // namespace game
