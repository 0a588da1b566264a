#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CanvasCameraUpdater.h"
#include "game/runner/InputManager.h"
#include "support/TestWorld.h"

using engine::PointerEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

// The main scene's input layer: a full-screen canvas with a see-through image and the receiver.
struct InputLayer : TestWorld {
    game::InputManager* input = nullptr;
    engine::Canvas* canvas = nullptr;
    // What the receiver showed during each frame's Update (read by a component, like the runner).
    struct Seen {
        bool begin, drag, end, down, up, click;
        float dx;
    };
    std::vector<Seen> seen;

    // Samples inside Update because some flags last a single frame; read after the frame has
    // ended, they could already be cleared.
    struct Reader : engine::Component {
        InputLayer* owner = nullptr;
        void Update() override {
            auto* in = owner->input;
            owner->seen.push_back({in->isBeginDrag(), in->isDrag(), in->isEndDrag(), in->isPointerDown(), in->isPointerUp(),
                                   in->isPointerClick(), in->deltaPos().x});
        }
    };

    InputLayer() {
        make("EventManager")->addComponent<game::EventManager>();
        engine::GameObject* layer = make("InputLayer");
        engine::RectTransform::of(*layer);
        canvas = layer->addComponent<engine::Canvas>();
        layer->addComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
        input = layer->addComponent<game::InputManager>();
        // The owner must be set before the first frame runs, since Update follows the pointer
        // without a check.
        make("Reader")->addComponent<Reader>()->owner = this;
    }
    // One event per frame keeps the entries of seen apart: each one shows the effect of a single
    // event.
    void step(PointerEvent::Kind kind, Vec2 at) {
        world.input.queuePointer(kind, at);
        frames(1);
    }
    // Needs at least one frame to have run, as back() on an empty vector is undefined.
    const Seen& last() const { return seen.back(); }
};

}  // namespace

TEST(InputManager, ATapIsDownUpAndClickWithoutADrag) {
    InputLayer t;
    t.step(PointerEvent::Kind::Down, {540, 500});
    EXPECT_TRUE(t.last().down);
    // The release comes at the very spot of the press, so no drag can begin, and the click arrives
    // in the same frame as the release.
    t.step(PointerEvent::Kind::Up, {540, 500});
    EXPECT_TRUE(t.last().up);
    EXPECT_TRUE(t.last().click);
    EXPECT_FALSE(t.last().begin);
    EXPECT_FALSE(t.last().drag);
    t.frames(1);
    EXPECT_FALSE(t.last().down || t.last().up || t.last().click);  // one-frame flags are gone
}

TEST(InputManager, DragKeepsItsFlagAndLastDeltaUntilItEnds) {
    InputLayer t;
    t.step(PointerEvent::Kind::Down, {540, 500});
    t.step(PointerEvent::Kind::Move, {540, 560});  // past the threshold: the drag begins
    EXPECT_TRUE(t.last().begin);
    EXPECT_TRUE(t.last().drag);
    // The delta is measured from the previous position: 565 - 540 = 25. The begin flag lasted one
    // frame, while the drag flag stays up.
    t.step(PointerEvent::Kind::Move, {565, 560});
    EXPECT_FALSE(t.last().begin);
    EXPECT_FLOAT_EQ(t.last().dx, 25);
    // Holding still: no drag event, yet the drag and its last delta stay.
    t.frames(5);
    EXPECT_TRUE(t.last().drag);
    EXPECT_FLOAT_EQ(t.last().dx, 25);
    // Released where the pointer already was, so this event brings no new movement and the old 25
    // is still there to read.
    t.step(PointerEvent::Kind::Up, {565, 560});
    EXPECT_TRUE(t.last().end);
    EXPECT_FALSE(t.last().drag);
    EXPECT_FLOAT_EQ(t.last().dx, 25);  // never cleared
    t.frames(1);
    EXPECT_FALSE(t.last().end);
    EXPECT_FALSE(t.last().click);  // a drag is no click
}

TEST(InputManager, DragMovementAddsUpUntilAStepTakesItAndNoneIsTakenTwice) {
    InputLayer t;
    t.step(PointerEvent::Kind::Down, {540, 500});
    t.step(PointerEvent::Kind::Move, {540, 560});  // the drag begins straight up: nothing sideways
    EXPECT_FLOAT_EQ(t.input->takeDragX(1000), 0);
    t.step(PointerEvent::Kind::Move, {565, 560});
    t.step(PointerEvent::Kind::Move, {570, 560});
    t.step(PointerEvent::Kind::Move, {562, 560});
    EXPECT_FLOAT_EQ(t.last().dx, -8);  // the delta is still the last event's
    // Taken in parts when a step may take only so much; then nothing is left.
    EXPECT_FLOAT_EQ(t.input->takeDragX(15), 15);
    EXPECT_FLOAT_EQ(t.input->takeDragX(15), 7);
    EXPECT_FLOAT_EQ(t.input->takeDragX(15), 0);
    // Holding still adds nothing; the movement of a drag's last frame is kept past its end.
    t.frames(3);
    EXPECT_FLOAT_EQ(t.input->pendingDragX(), 0);
    t.step(PointerEvent::Kind::Move, {520, 560});
    t.step(PointerEvent::Kind::Up, {520, 560});
    EXPECT_FLOAT_EQ(t.input->takeDragX(1000), -42);
}

TEST(InputManager, DragMovementIsInReferencePixelsOnEveryScreen) {
    for (engine::Vec2 screen : {engine::Vec2(1080, 1920), engine::Vec2(540, 960), engine::Vec2(608, 1080)}) {
        InputLayer t;
        t.world.input.screenSize = screen;
        const float s = screen.x / 1080;
        t.step(PointerEvent::Kind::Down, engine::Vec2(270, 250) * 2.0f * s);
        t.step(PointerEvent::Kind::Move, engine::Vec2(270, 300) * 2.0f * s);
        t.input->takeDragX(1000);
        for (int i = 0; i < 10; ++i) t.step(PointerEvent::Kind::Move, engine::Vec2(270 + i + 1, 300) * 2.0f * s);
        EXPECT_NEAR(t.input->takeDragX(1000), 20, 1e-3f) << screen.x << "x" << screen.y;
    }
}

TEST(InputManager, LevelStartBindsTheLayerToTheMainCamera) {
    InputLayer t;
    engine::GameObject* cam = t.make("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    // Raised between frames: the canvas must be bound by the time the call returns, since no frame
    // runs before the checks.
    game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED, game::EventParam());
    EXPECT_EQ(t.canvas->renderMode, engine::Canvas::RenderMode::Camera);
    EXPECT_EQ(t.canvas->worldCamera.get(), cam);

    // The next level is built in a frame: the old level (and its camera) is destroyed, which takes
    // effect at the end of that frame, and the new one raises the start. The new camera is bound.
    struct NextLevel : engine::Component {
        engine::GameObject* old = nullptr;
        engine::GameObject* made = nullptr;
        void Update() override {
            // Idle until the test sets old, and again after the swap, so the next level is built
            // only once.
            if (!old) return;
            engine::destroy(old);
            old = nullptr;
            // The old camera still exists and carries the same tag at this point. A lookup that
            // took the first tagged object could bind the canvas to a camera about to vanish.
            made = engine::World::current().createObject("Next Camera");
            made->tag = "MainCamera";
            made->addComponent<engine::Camera>();
            game::EventManager::TriggerEvent(game::GameConstants::LEVEL_EVENTS::LEVEL_STARTED, game::EventParam());
        }
    };
    auto* next = t.make("Controller")->addComponent<NextLevel>();
    next->old = cam;
    t.frames(1);
    ASSERT_NE(next->made, nullptr);
    EXPECT_EQ(t.canvas->worldCamera.get(), next->made);
}

TEST(InputManager, ClickIsOfferedToTheLevelLifecycle) {
    InputLayer t;
    // Press and release are queued together, so a whole tap falls into one frame and must still be
    // reported as a click.
    t.world.input.queuePointer(PointerEvent::Kind::Down, {100, 100});
    t.world.input.queuePointer(PointerEvent::Kind::Up, {100, 100});
    bool during = false;
    struct Probe : engine::Component {
        bool* out = nullptr;
        // Goes through Instance() and not the fixture's pointer, the way code without a reference
        // to the layer would reach the receiver.
        void Update() override { *out = game::InputManager::Instance()->isPointerClick(); }
    };
    t.make("Probe")->addComponent<Probe>()->out = &during;
    t.frames(1);
    EXPECT_TRUE(during);
}

TEST(CanvasCameraUpdater, FollowsTheCurrentMainCamera) {
    // A plain world without the input receiver or an EventManager, so the updater alone can bind
    // the camera.
    TestWorld t;
    engine::GameObject* layer = t.make("Layer");
    engine::RectTransform::of(*layer);
    auto* canvas = layer->addComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::Camera;
    layer->addComponent<game::CanvasCameraUpdater>();
    engine::GameObject* a = t.make("A");
    a->tag = "MainCamera";
    a->addComponent<engine::Camera>();
    t.frames(1);
    EXPECT_EQ(canvas->worldCamera.get(), a);
    engine::destroy(a);
    engine::GameObject* b = t.make("B");
    b->tag = "MainCamera";
    b->addComponent<engine::Camera>();
    // The first camera goes only at the end of a frame, so the updater may still find it in the
    // first of these two; by the second only the new one is left.
    t.frames(2);
    EXPECT_EQ(canvas->worldCamera.get(), b);
}
