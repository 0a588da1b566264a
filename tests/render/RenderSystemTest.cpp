/*
 * Checks the frame that RenderSystem builds on each tick: which renderers turn into draw items, in
 * what order, and with which camera, material, tint and mesh. A test sets up a world, runs a frame
 * and reads the result back through lastFrame(), so changes to the scene show only after the next
 * step. The fixture hides that step inside its helpers and supplies a main camera; tests about a
 * missing camera build a bare world instead. The Renderer tests at the end cover what feeds the
 * frame: shared and own materials, content loading, and scaled skinned meshes.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/render/Render.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// The camera stands at z = -10 and looks towards positive z, so a box at z = 0 is 10 units deep
// and one at z = -20 lies behind it. Expected depths and draw orders below are worked out from
// that position.
struct Scene3D : TestWorld {
    Camera* cam;
    Scene3D() {
        GameObject* g = make("Main Camera");
        g->tag = "MainCamera";
        g->transform().setPosition({0, 0, -10});
        cam = g->addComponent<Camera>();
    }
    // Gives the box no material, so it is drawn with the default one unless the test sets another.
    // The renderer is returned rather than its object because most callers change the renderer
    // next; gameObject() leads back.
    MeshRenderer* box(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject* g = make(name);
        g->transform().setPosition(pos);
        g->setLayer(layer);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = Mesh::box();
        return r;
    }
    // Each call advances the world by one frame before it reads, which is how changes made since
    // the previous call get picked up. Calling it twice compares two successive frames, not the
    // same one.
    const RenderFrame& frame() {
        frames(1);
        return world.system<RenderSystem>().lastFrame();
    }
    // Lists the items in draw order, so comparing with a vector checks both the selection and the
    // sorting. An item without a renderer appears as "?", which makes the comparison fail instead
    // of dereferencing null.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& i : frame().items) out.push_back(i.renderer ? i.renderer->gameObject()->name : "?");
        return out;
    }
};

// The render system takes ownership of its backend, so the counters stay in the test and are
// reached through raw pointers. They have to live at least until the last frame is drawn.
struct CountingBackend : RenderBackend {
    int* frames;
    size_t* items;
    CountingBackend(int* f, size_t* i) : frames(f), items(i) {}
    const char* name() const override { return "counting"; }
    // The frame count adds up, while the item count is overwritten and so describes just the
    // latest frame.
    void draw(const RenderFrame& f) override {
        ++*frames;
        *items = f.items.size();
    }
};
}  // namespace

TEST(RenderSystem, DrawsWhatTheMainCameraSees) {
    Scene3D s;
    s.box("Visible", {0, 0, 0});
    // This box is in view and differs from "Visible" in its layer, so the mask change further down
    // can affect it alone.
    s.box("OtherLayer", {1, 0, 0}, 8);
    s.box("Behind", {0, 0, -20});
    s.box("Disabled", {0, 1, 0})->setEnabled(false);
    s.box("Inactive", {0, 2, 0})->gameObject()->setActive(false);
    // At a depth of 10, a box 500 units to the side is far outside the view. It is active, enabled
    // and on layer 0, so its position is the one reason to drop it.
    s.box("FarAside", {500, 0, 0});
    auto* empty = s.make("NoMesh")->addComponent<MeshRenderer>();
    (void)empty;
    EXPECT_EQ(s.names(), (std::vector<std::string>{"Visible", "OtherLayer"}));

    // Clears bit 8 and leaves all others set: layer 8 goes and layer 0 stays.
    s.cam->cullingMask = ~(1 << 8);
    EXPECT_EQ(s.names(), std::vector<std::string>{"Visible"});

    const RenderFrame& f = s.frame();
    // A fatal check, since the camera values that follow mean nothing in a frame that has no
    // camera.
    ASSERT_TRUE(f.camera.valid);
    EXPECT_EQ(f.camera.viewport, Vec4(0, 0, 1080, 1920));
    // Depth is the distance from the camera: 0 - (-10) = 10.
    EXPECT_NEAR(f.items[0].depth, 10, 1e-4f);
    EXPECT_EQ(f.items[0].material, Material::defaultMaterial());
    // Index 3 picks the matrix column that holds the translation, here the origin with w = 1.
    EXPECT_EQ(f.items[0].world[3], Vec4(0, 0, 0, 1));
}

TEST(RenderSystem, NoMainCameraDrawsNothing) {
    TestWorld t;
    GameObject* g = t.make("Box");
    g->addComponent<MeshRenderer>()->mesh = Mesh::box();
    t.frames(1);
    // With no camera in the world there is still a frame to read; it is marked invalid and its
    // item list is empty although a drawable box exists.
    const RenderFrame& f = t.world.system<RenderSystem>().lastFrame();
    EXPECT_FALSE(f.camera.valid);
    EXPECT_TRUE(f.items.empty());
}

// An untagged camera serves as the fallback, and the tagged one replaces it once it exists. The
// box stands in view of both, so the difference in item count comes from their culling masks.
TEST(RenderSystem, WithoutAMainCameraAnotherCameraKeepsTheBackdrop) {
    TestWorld t;
    GameObject* box = t.make("Box");
    box->addComponent<MeshRenderer>()->mesh = Mesh::box();
    Camera* backdrop = t.make("Backdrop")->addComponent<Camera>();
    // A mask of 0 matches no layer, while the camera still supplies its clear colour.
    backdrop->cullingMask = 0;
    backdrop->backgroundColor = Color(0.75f, 0.9f, 1, 1);
    backdrop->transform().setPosition({0, 0, -10});
    t.frames(1);
    const RenderFrame& f = t.world.system<RenderSystem>().lastFrame();
    ASSERT_TRUE(f.camera.valid);
    EXPECT_EQ(f.camera.clearColor, backdrop->backgroundColor);
    EXPECT_TRUE(f.items.empty());  // it draws no layer, only its colour

    // A main camera takes over as soon as there is one.
    GameObject* main = t.make("Main Camera");
    main->tag = "MainCamera";
    main->transform().setPosition({0, 0, -10});
    main->addComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    // The camera is chosen while a frame is built, so the new one needs a step before it can show
    // in the result.
    t.frames(1);
    const RenderFrame& g = t.world.system<RenderSystem>().lastFrame();
    EXPECT_EQ(g.camera.clearColor, Color(0, 0, 0, 1));
    // The new camera keeps its default mask, which lets through the box that the backdrop's mask
    // held back.
    EXPECT_EQ(g.items.size(), 1u);
}

// From the camera at z = -10 the depths are NearGlass 10, Solid 15, FarGlass 20 and the sprite 30.
// Solid goes first because it is opaque, then the glass from far to near. By distance alone the
// sprite would lead the transparent group, but its sorting order outranks depth.
TEST(RenderSystem, TransparentItemsFollowOpaqueOnesBackToFront) {
    Scene3D s;
    // An alpha of 0.5 is what puts the two glass boxes in the transparent group; Solid keeps the
    // opaque default material.
    auto glass = std::make_shared<Material>(Color(1, 1, 1, 0.5f));
    s.box("NearGlass", {0, 0, 0})->setSharedMaterial(glass);
    s.box("Solid", {0, 0, 5});
    s.box("FarGlass", {0, 0, 10})->setSharedMaterial(glass);
    GameObject* sp = s.make("RenderSprite");
    sp->transform().setPosition({0, 0, 20});
    auto* sr = sp->addComponent<SpriteRenderer>();
    sr->sprite = RenderSprite::builtin("circle");
    sr->color = Color(1, 0, 0, 1);
    sr->sortingOrder = 1;  // drawn after every order-0 thing however far it is
    EXPECT_EQ(s.names(), (std::vector<std::string>{"Solid", "FarGlass", "NearGlass", "RenderSprite"}));
    const DrawItem& spriteItem = s.frame().items.back();
    // The sprite counts as transparent even though its own colour has an alpha of 1.
    EXPECT_TRUE(spriteItem.transparent);
    EXPECT_EQ(spriteItem.tint, Color(1, 0, 0, 1));
    EXPECT_EQ(spriteItem.material->texture, RenderSprite::builtin("circle")->texture);
}

// With useWorldSpace off, the points are moved by the object's transform: (1, 0, 1) plus the
// position (0, 1, 0) gives (1, 1, 1). The frame has to carry the converted points, because a
// DrawItem's world matrix does not apply to its lines.
TEST(RenderSystem, LinesCarryWorldPointsWidthAndColour) {
    Scene3D s;
    GameObject* g = s.make("Path");
    g->transform().setPosition({0, 1, 0});
    auto* line = g->addComponent<LineRenderer>();
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    line->width = 0.25f;
    line->color = Color(0, 1, 0, 1);
    line->useWorldSpace = false;
    const RenderFrame& f = s.frame();
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points[2], Vec3(1, 1, 1));
    EXPECT_EQ(f.lines[0].width, 0.25f);
    EXPECT_EQ(f.lines[0].color, Color(0, 1, 0, 1));
    line->points.resize(1);  // one point is no line
    EXPECT_TRUE(s.frame().lines.empty());

    // Three points give two vertices each, so 6, and two segments give two triangles each, so 4.
    // Seen from (1, 0, -5), a line along x widens along y, which makes the height equal to the
    // width of 0.5.
    auto ribbon = buildLineRibbon({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.5f, {1, 0, -5});
    EXPECT_EQ(ribbon->vertexCount(), 6);
    EXPECT_EQ(ribbon->triangleCount(), 4);
    EXPECT_NEAR(ribbon->bounds().size().y, 0.5f, 1e-5f);
}

// Drawing happens once per world frame without the test asking for it. Three steps give three draw
// calls, and the item count stays at 1 because it is not summed.
TEST(RenderSystem, BackendReceivesEveryFrame) {
    Scene3D s;
    s.box("A", {0, 0, 0});
    int frames = 0;
    size_t items = 0;
    s.world.system<RenderSystem>().setBackend(std::make_unique<CountingBackend>(&frames, &items));
    s.frames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(items, 1u);
    EXPECT_STREQ(s.world.system<RenderSystem>().backend().name(), "counting");
}

// material() gives the renderer a private copy on first use, while sharedMaterial() exposes what
// several renderers point to. The comparisons are between pointers, so they test identity and not
// equal colours.
TEST(Renderer, OwnMaterialIsACopyMadeOnceOnFirstUse) {
    Scene3D s;
    auto shared = std::make_shared<Material>(Color(1, 0, 0, 1));
    MeshRenderer* a = s.box("A", {0, 0, 0});
    MeshRenderer* b = s.box("B", {1, 0, 0});
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    const auto& own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own);  // made once
    // A write through the private copy must reach neither the shared material nor the other
    // renderer that uses it.
    own->color = Color(0, 0, 1, 1);
    EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), shared);
    const RenderFrame& f = s.frame();
    // The frame has to use the private copy for A and the shared object for B. The indices rely on
    // A being listed before B.
    EXPECT_EQ(f.items[0].material->color, Color(0, 0, 1, 1));
    EXPECT_EQ(f.items[1].material, shared);
    a->setSharedMaterial(shared);  // given a material again: it no longer owns one
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial(), shared);
    // Without any material the copy starts from the default one and leaves it alone.
    MeshRenderer* c = s.box("C", {2, 0, 0});
    // Renderers without a material all draw with the default one, so blackening it here would
    // recolour them everywhere.
    c->material()->color = Color::black();
    EXPECT_EQ(Material::defaultMaterial()->color, Color::white());
}

TEST(Renderer, ContentFieldsReadMeshesMaterialsAndSprites) {
    // Drops assets loaded by earlier tests, so the names below are resolved afresh.
    RenderAssets::clear();
    // The roots come back in document order, and the checks below index them that way. Dress and
    // Twin name the same material, while Gate describes its own inline, so both ways of giving one
    // are covered.
    Json doc = Json::parse(R"({"objects": [
        {"name": "Dress", "components": [{"type": "SkinnedMeshRenderer", "mesh": "meshes/dress",
            "material": "materials/blue_dots", "meshScale": [1, 2, 1]}]},
        {"name": "Gate", "components": [{"type": "MeshRenderer", "mesh": "box",
            "material": {"color": "#FF88AA", "pattern": "stripes"}}]},
        {"name": "Twin", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/blue_dots"}]},
        {"name": "Splat", "components": [{"type": "SpriteRenderer", "sprite": "splat", "color": "#00FFFF", "sortingOrder": -2}]},
        {"name": "Ring", "components": [{"type": "LineRenderer", "points": [[0,0,0],[1,0,0]], "width": 0.2}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40, "cullingMask": 256}]}
    ]})");
    auto roots = ContentLoader::buildObjects(doc, "render.json");
    ASSERT_EQ(roots.size(), 6u);
    auto* dress = roots[0]->getComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(dress && dress->mesh);
    EXPECT_EQ(dress->mesh->name, "meshes/dress");
    EXPECT_EQ(dress->meshScale, Vec3(1, 2, 1));
    EXPECT_EQ(dress->sharedMaterial(), roots[2]->getComponent<MeshRenderer>()->sharedMaterial());  // named: shared
    auto* gate = roots[1]->getComponent<MeshRenderer>();
    EXPECT_EQ(gate->sharedMaterial()->texture->name, "stripes");
    auto* splat = roots[3]->getComponent<SpriteRenderer>();
    EXPECT_EQ(splat->sprite, RenderSprite::builtin("splat"));
    EXPECT_EQ(splat->sortingOrder, -2);
    EXPECT_EQ(roots[4]->getComponent<LineRenderer>()->points.size(), 2u);
    // 256 is 1 << 8, so this camera sees layer 8 alone.
    EXPECT_EQ(roots[5]->getComponent<Camera>()->cullingMask, 256);

    // A copy shares the resources of its original.
    auto copy = ContentLoader::copyHierarchy(*roots[1]);
    // Gate's material was written inline and has no name to look up, so equal pointers show that
    // the copy took over the reference.
    EXPECT_EQ(copy->getComponent<MeshRenderer>()->sharedMaterial(), gate->sharedMaterial());
    EXPECT_EQ(copy->getComponent<MeshRenderer>()->mesh, gate->mesh);

    // Pairs a component's JSON with a part of the error it must cause. The expected text includes
    // the field name, so an error about some other field does not pass.
    struct Case {
        const char* component;
        const char* expected;
    } bad[] = {
        {R"({"type": "MeshRenderer", "mesh": "meshes/missing"})", "field \"mesh\": cannot open"},
        {R"({"type": "MeshRenderer", "mesh": 3})", "field \"mesh\": expected a mesh name"},
        {R"({"type": "MeshRenderer", "material": {"colour": "#FFF"}})", "field \"material\": unknown material member"},
        {R"({"type": "SpriteRenderer", "sprite": "sprites/none"})", "field \"sprite\": cannot read image"},
    };
    // Each fragment is wrapped in a minimal document and must make buildObjects throw a
    // ContentError. Loading without an exception is recorded as a failure, and the loop goes on to
    // the next case.
    for (const Case& c : bad) {
        Json d = Json::parse(std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        try {
            ContentLoader::buildObjects(d, "bad.json");
            ADD_FAILURE() << c.component << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// The box is 1 high and the y scale is 3, so the bounds and the baked mesh are both 3 high. The
// scale belongs to the renderer; other users of the same mesh must not see it.
TEST(Renderer, SkinnedMeshScaleStretchesTheDrawnShape) {
    Scene3D s;
    GameObject* g = s.make("Judge");
    auto* r = g->addComponent<SkinnedMeshRenderer>();
    r->mesh = Mesh::box();
    r->meshScale = {1, 3, 1};
    EXPECT_NEAR(r->worldBounds().size().y, 3, 1e-5f);
    EXPECT_NEAR(r->bakeMesh()->bounds().size().y, 3, 1e-5f);
    EXPECT_NEAR(r->mesh->bounds().size().y, 1, 1e-5f);  // the shared mesh is untouched
    r->setSharedMesh(Mesh::sphere(1));
    // The frame refers to the shared mesh itself even with a scale set, and not to a baked copy.
    // The call to at(0) throws if nothing was drawn.
    EXPECT_EQ(s.frame().items.at(0).mesh, r->sharedMesh());
}
