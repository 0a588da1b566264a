#pragma once
// The scene's main camera for gameplay code: the first enabled camera tagged "MainCamera" whose
// object is not about to be destroyed. While one level replaces another, the old level's camera
// stays enabled until the end of the frame; this never answers it.
namespace engine {
class Camera;
}

namespace game {

engine::Camera* mainCamera();

}  // namespace game
