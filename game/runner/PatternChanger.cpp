#include "game/runner/PatternChanger.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderFields.h"

namespace game {

FD_COMPONENT(PatternChanger);

void PatternChanger::visit(engine::Fields& f) {
    f("plane", plane);
    f("patternMat", patternMat);
}

void PatternChanger::Awake() {
    if (engine::MeshRenderer* p = plane.get()) patternMat = p->sharedMaterial();
}

void PatternChanger::OnTriggerEnter(engine::Collider& other) {
    // The items react to the gate themselves (their contact dispatch); the gate only looks.
    engine::GameObject* g = other.gameObject();
    if (g && g->compareTag("collectible")) return;
}

}  // namespace game
