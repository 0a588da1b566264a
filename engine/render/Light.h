#pragma once
// A directional light shining along its object's forward axis. The frame uses the first enabled
// light; without one it uses a soft light from above and in front.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.4f, 0.4f, 0.45f, 1};

    void visit(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
