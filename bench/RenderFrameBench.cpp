// CPU cost of drawing one frame of a level-sized scene with OpenGL ES (offscreen, 1080x1920):
// the world's frame, building the frame and the UI draw list, and issuing the GL commands. The
// GPU's own work (glFinish) is measured separately.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Ui.h"
#include "engine/window/OffscreenSurface.h"

using namespace engine;

namespace {

// buildLevel fills a world with a camera, a light, a floor, patterned pieces, two rows of
// capsules, cones along both sides and a HUD of six labels. BM_RenderLevelFrame attaches a
// GlRenderer to that world and draws it repeatedly, each frame running beginFrame, world.frame and
// endFrame in that order. The offscreen surface comes first because the renderer's GL calls need a
// context. The finish flag decides whether waiting for the GPU is part of the timed frame.
void buildLevel(World& world, int pieces) {
    GameObject* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 7, -9});
    cam->transform().setEulerAngles({28, 0, 0});
    cam->addComponent<Camera>();
    world.createObject("Sun")->addComponent<Light>();
    auto add = [&](std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at, Vec3 scale) {
        GameObject* g = world.createObject("Piece");
        g->transform().setPosition(at);
        g->transform().setLocalScale(scale);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->setSharedMaterial(std::move(m));
    };
    add(Mesh::box(), std::make_shared<Material>(Color(0.95f, 0.85f, 0.9f)), {0, -0.1f, 50}, {6, 0.2f, 120});
    auto fabric = Mesh::plane(1, 1, 4);
    std::shared_ptr<Material> patterns[] = {
        Material::withPattern(Texture::Pattern::Stripes, Color(1, 0.5f, 0.7f)),
        Material::withPattern(Texture::Pattern::Dots, Color(0.3f, 0.5f, 1)),
        Material::withPattern(Texture::Pattern::Check, Color(0.3f, 0.8f, 0.3f))};
    // Pieces cycle through five lanes and three patterns, half a unit apart in z. Piece 7 lands at
    // x = 7 % 5 - 2 = 0 and z = 2 + 3.5 = 5.5, with pattern 7 % 3 = 1.
    for (int i = 0; i < pieces; ++i) {
        // Every piece has its own material copy, as the pattern blend gives them.
        add(fabric, patterns[i % 3]->clone(), {float(i % 5) - 2, 0.2f, 2 + i * 0.5f}, {0.6f, 0.6f, 0.6f});
    }
    auto capsule = Mesh::capsule(0.4f, 1.8f);
    // Two rows of six: j = 7 gives x = 1 * 1.2 - 3 = -1.8 and z = 95 + 2 = 97.
    for (int j = 0; j < 12; ++j)
        add(capsule, std::make_shared<Material>(Color(1, 0.8f, 0.6f)), {(j % 6) * 1.2f - 3, 1, 95.0f + (j / 6) * 2}, {1, 1, 1});
    auto cone = Mesh::cone(0.6f, 2);
    for (int t = 0; t < 40; ++t)
        add(cone, std::make_shared<Material>(Color(0.2f, 0.6f, 0.3f)), {t % 2 ? -6.0f : 6.0f, 1, t * 3.0f}, {1, 1, 1});

    GameObject* hud = world.createObject("HUD");
    hud->addComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject* label = world.createObject("Label", hud);
        auto& rt = RectTransform::of(*label);
        rt.setAnchors({0.5f, 1}, {0.5f, 1});
        rt.setSizeDelta({700, 100});
        // The anchor is the top centre, so offsets are negative: -100 for the first label, -700
        // for the last. A 120 step with a height of 100 leaves gaps of 20.
        rt.setAnchoredPosition({0, -100.0f - i * 120});
        label->addComponent<Image>()->color = Color(0, 0, 0, 0.3f);
        GameObject* text = world.createObject("Text", label);
        RectTransform::of(*text).stretchToParent();
        text->addComponent<Text>()->text = "LEVEL " + std::to_string(i + 1);
    }
}

void BM_RenderLevelFrame(benchmark::State& state, bool finish) {
    std::string why;
    auto surface = OffscreenSurface::create({1080, 1920}, why);
    if (!surface) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    World world;
    world.scenes.createScene("Bench");
    GlRenderer renderer;
    if (!renderer.init()) {
        state.SkipWithError("shaders do not build");
        return;
    }
    renderer.attach(world);
    buildLevel(world, static_cast<int>(state.range(0)));
    auto frame = [&] {
        renderer.beginFrame(surface->framebuffer(), 1080, 1920);
        world.frame(1.0f / 60);
        renderer.endFrame();
        if (finish) glFinish();
    };
    for (int i = 0; i < 3; ++i) frame();  // uploads and glyphs happen once
    // Waits for the warm-up's GPU work, which would otherwise run on into the timed loop.
    glFinish();
    for (auto _ : state) frame();
    glFinish();
    // Read once after the loop, so these are not averages over the iterations.
    state.counters["draw_calls"] = renderer.drawCalls();
    state.counters["triangles"] = renderer.triangles();
    // Detached while both the world and the renderer are still alive; the renderer, declared
    // later, is destroyed first.
    renderer.detach(world);
}

}  // namespace

BENCHMARK_CAPTURE(BM_RenderLevelFrame, cpu, false)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderLevelFrame, with_gpu, true)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
