#pragma once
// Whether a tab control builds one of its lists from the children of a parent object.
#include "engine/content/Fields.h"
#include "engine/scene/Ref.h"

namespace game {

struct TabberUseParent {
    bool useParent = false;
    engine::Ref<engine::GameObject> parent;

    void visit(engine::Fields& f) {
        f("useParent", useParent);
        f("parent", parent);
    }
};

}  // namespace game
