#pragma once
// The 3D pass: draws a RenderFrame through its camera with one directional light, ambient light
// and distance fog. Opaque items are grouped by mesh and texture and drawn instanced (colour,
// texture placement and the rest of the material travel per instance), so many copies of a
// piece cost one draw call; transparent items keep their back-to-front order and are instanced
// only where neighbours in that order share mesh and texture.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

struct FogSettings {
    bool enabled = true;
    float start = 60;   // world units from the camera where fog begins
    float end = 260;    // where it is as thick as it gets
    float density = 0.7f;  // at `end`: 0 none, 1 the fog colour alone
};

class GlSceneRenderer {
public:
    GlSceneRenderer() = default;
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    bool init();
    // Draws the frame into the bound framebuffer of this size.
    void draw(const RenderFrame& frame, int width, int height);

    FogSettings fog;
    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }
    const GlMeshCache& meshes() const { return meshes_; }

    // Per-instance data, as the vertex shader reads it.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float uvTransform[4];  // scale x, y, offset x, y
        float emission[4];     // rgb emission, a glossiness
    };

private:
    struct Batch {
        const GlMesh* mesh;
        const GlTexture* texture;
        size_t firstInstance, count;
        bool transparent;
    };
    void buildBatches(const RenderFrame& frame);
    void drawBatch(const Batch& b);
    void addLineInstances(const RenderFrame& frame);
    void drawLines(const RenderFrame& frame);
    void setCommonUniforms(const RenderFrame& frame);

    GlProgram program_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    unsigned instanceBuffer_ = 0;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    std::vector<size_t> order_;
    size_t lineBase_ = 0;  // first instance of the frame's lines
    long long frame_ = 0;
    int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace engine
