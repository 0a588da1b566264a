// Tells the UI how to read a camera's lens from a scene object: through its Camera component, so
// camera canvases and pointer hits through a camera use the field of view the frame is drawn with.
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CameraLens.h"

namespace engine {
namespace {

const bool linked = [] {
    CameraLens::setProvider([](const GameObject& object, CameraLens& lens) {
        const Camera* cam = object.getComponent<Camera>();
        if (!cam) return false;
        lens.position = object.transform().position();
        lens.rotation = object.transform().rotation();
        lens.fieldOfView = cam->fieldOfView;
        lens.nearClip = cam->nearClipPlane;
        lens.farClip = cam->farClipPlane;
        lens.orthographic = cam->orthographic;
        lens.orthographicSize = cam->orthographicSize;
        return true;
    });
    return true;
}();

}  // namespace
}  // namespace engine
