#pragma once
// A pattern gate: its object's name is the key of the pattern it gives; `plane` shows it.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class PatternChanger : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> plane;
    std::shared_ptr<engine::Material> patternMat;

    void visit(engine::Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
