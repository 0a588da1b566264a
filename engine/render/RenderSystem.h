#pragma once
// Collects, every frame, what the main camera sees (enabled renderers on active objects whose
// layer is in the camera's culling mask and whose bounds meet its view) into a RenderFrame and
// hands it to the backend (the null backend unless another is set).
#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/time/World.h"

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderSystem : public System {
public:
    RenderSystem();
    ~RenderSystem() override;

    int order() const override { return -100; }  // the world first, overlays (UI) after
    void render() override;

    void setBackend(std::unique_ptr<RenderBackend> backend);
    // A headless run that shows and captures nothing turns frame building off: nobody would look
    // at the frame, and it is most of a headless frame's cost (the backend still hears of each
    // frame it does not draw). On by default.
    void setBuildingFrames(bool on) { buildingFrames_ = on; }
    bool buildingFrames() const { return buildingFrames_; }
    RenderBackend& backend() { return *backend_; }

    // The frame built last (also when nothing new was drawn).
    const RenderFrame& lastFrame() const { return frame_; }
    // Builds a frame through `camera` (none: the main camera) without drawing it.
    void buildFrame(RenderFrame& out, const Camera* camera = nullptr) const;

    // Registration, by the components while they are enabled (in enabling order).
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addLight(Light& l);
    void removeLight(Light& l);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Enabled renderers in enabling order.
    std::vector<Renderer*> renderers() const;

private:
    std::unique_ptr<RenderBackend> backend_;
    RenderFrame frame_;
    bool buildingFrames_ = true;
    void compact();
    std::vector<Renderer*> renderers_;  // removed ones are null until the next frame
    size_t removed_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
};

}  // namespace engine
