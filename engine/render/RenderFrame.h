#pragma once
// What one frame draws, as handed to a RenderBackend: the camera, the light, and the draw items in
// drawing order. Everything is in world space; resources are shared and carry stable ids and
// versions (see Resource.h) so a backend can cache GPU copies between frames.
//
// Drawing rules for a backend:
//   - clear to camera.clearColor (colour and depth) inside camera.viewport;
//   - draw `items` in the order given: opaque ones first (depth test and write on), then the
//     transparent ones (blended, depth test on, depth write off), already sorted back to front;
//   - then draw `lines` (blended, depth test on, depth write off) in the order given;
//   - the surface colour of an item is material->color x texture (at uv x textureScale +
//     textureOffset) x tint, lit by `light` (ambient + diffuse from light.direction).
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Ref.h"

namespace engine {

class Renderer;

struct CameraView {
    bool valid = false;  // false: no main camera; clear to black and draw nothing
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    Color clearColor = Color::black();
    Vec4 viewport{0, 0, 1080, 1920};  // x, y, width, height in pixels
    int cullingMask = -1;
};

struct LightInfo {
    Vec3 direction = glm::normalize(Vec3(0.3f, -1.0f, 0.6f));  // the way the light travels
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.4f, 0.4f, 0.45f, 1};
};

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Mat4 world{1.0f};
    Color tint = Color::white();
    int layer = 0;
    bool transparent = false;
    int sortingOrder = 0;
    float depth = 0;           // distance along the camera's forward axis
    Ref<Renderer> renderer;    // who asked for it (reads as none once destroyed)
    uint32_t order = 0;        // place in the list as collected: ties keep it
};

struct LineItem {
    std::vector<Vec3> points;  // world space
    float width = 0.1f;
    Color color = Color::white();
    bool loop = false;
    std::shared_ptr<Material> material;
    int layer = 0;
    int sortingOrder = 0;
    Ref<Renderer> renderer;
};

struct RenderFrame {
    long long frameNumber = 0;
    Vec2 screenSize{1080, 1920};
    CameraView camera;
    LightInfo light;
    std::vector<DrawItem> items;
    std::vector<LineItem> lines;

    void clear() {
        items.clear();
        lines.clear();
        camera = CameraView{};
        light = LightInfo{};
    }
};

}  // namespace engine
