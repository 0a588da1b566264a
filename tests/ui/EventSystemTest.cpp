/*
 * Plays finger input on small canvases and checks which object is hit and which pointer events
 * reach which component. Finger queues presses, moves and releases, and the tests run a world
 * frame before they read the outcome; after a tap they read it at once. Recorder components keep
 * the names of their events in order, so a test can compare whole sequences. Other tests ask
 * EventSystem::current() directly for a raycast or the pointer's state, or watch a Button's clicks
 * and tint.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace engine;
using uitest::Finger;
using uitest::Recorder;

namespace {

using Events = std::vector<std::string>;

// A full-screen back layer and a 200x200 front box at (100, 100) above it, each recording events.
struct TwoLayers {
    // Members are initialised in the order of declaration, so the world must stay ahead of the
    // canvas, the layers and the finger that use it. Back must also be made before FrontParent:
    // the later sibling lies on top.
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* back = uitest::box(t, canvas->gameObject(), "Back", {0, 0}, {1080, 1920});
    GameObject* frontParent = t.make("FrontParent", canvas->gameObject());
    Image* front;
    Recorder* backRec;
    Recorder* frontRec;
    Finger finger{t};
    TwoLayers() {
        // Stretched over the canvas, the parent has its lower-left corner at the screen's, so
        // Front's (100, 100) is also its screen position.
        RectTransform::of(*frontParent).stretchToParent();
        front = uitest::box(t, frontParent, "Front", {100, 100}, {200, 200});
        backRec = back->gameObject()->addComponent<Recorder>();
        frontRec = front->gameObject()->addComponent<Recorder>();
    }
};

}  // namespace

TEST(EventSystem, HitsTheTopTargetThroughGroupOpacityAndBlocking) {
    struct Case {
        const char* name;
        std::function<void(TwoLayers&)> setup;
        // Says which layer gets the tap. The other one must record nothing at all, so an event
        // sent to both layers fails too.
        bool frontHit;
    };
    const Case cases[] = {
        {"plain", [](TwoLayers&) {}, true},
        {"group faded out still blocks", [](TwoLayers& s) { s.front->gameObject()->addComponent<CanvasGroup>()->alpha = 0; }, true},
        {"group not blocking lets hits through", [](TwoLayers& s) { s.front->gameObject()->addComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"parent group not blocking", [](TwoLayers& s) { s.frontParent->addComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"child group ignoring its parents blocks again",
         [](TwoLayers& s) {
             // The parent's setting alone would let the tap through, as in the case before.
             // Front's own group ends the search upwards, and its own blocking is still on.
             s.frontParent->addComponent<CanvasGroup>()->blocksRaycasts = false;
             s.front->gameObject()->addComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"disabled group changes nothing",
         [](TwoLayers& s) {
             auto* g = s.frontParent->addComponent<CanvasGroup>();
             // Set to false so that the case means something: were the disabled group still
             // counted, the tap would reach Back.
             g->blocksRaycasts = false;
             g->setEnabled(false);
         },
         true},
        {"not a pointer target", [](TwoLayers& s) { s.front->raycastTarget = false; }, false},
        {"inactive", [](TwoLayers& s) { s.front->gameObject()->setActive(false); }, false},
        {"earlier sibling is below", [](TwoLayers& s) { s.frontParent->setAsFirstSibling(); }, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps groups and recorded events from carrying over.
        TwoLayers s;
        c.setup(s);
        s.finger.tap({150, 150});
        EXPECT_EQ(s.frontRec->events, c.frontHit ? Events({"down", "up", "click"}) : Events{}) << c.name;
        EXPECT_EQ(s.backRec->events, c.frontHit ? Events{} : Events({"down", "up", "click"})) << c.name;
    }
}

TEST(EventSystem, CanvasSortingOrderDecidesAndQuietCanvasesAreSkipped) {
    TestWorld t;
    Canvas* low = uitest::makeCanvas(t, "Low");
    Canvas* high = uitest::makeCanvas(t, "High");
    Image* a = uitest::box(t, low->gameObject(), "A", {0, 0}, {500, 500});
    Image* b = uitest::box(t, high->gameObject(), "B", {0, 0}, {500, 500});
    auto& es = EventSystem::current();
    // Both canvases have the same sorting order here, and the one made later is on top.
    EXPECT_EQ(es.raycast({10, 10}), b->gameObject());
    // No frame runs between the changes and the raycasts in this test, so a raycast must see the
    // current settings by itself.
    low->sortingOrder = 5;
    EXPECT_EQ(es.raycast({10, 10}), a->gameObject());
    low->receivesPointerEvents = false;
    EXPECT_EQ(es.raycast({10, 10}), b->gameObject());
    // Low is still not receiving pointer events, so with High inactive nothing is left to hit.
    high->gameObject()->setActive(false);
    EXPECT_EQ(es.raycast({10, 10}), nullptr);
    EXPECT_EQ(es.raycast({600, 600}), nullptr);
}

TEST(EventSystem, NestedCanvasOverridingSortingDrawsAboveItsSiblings) {
    TestWorld t;
    Canvas* root = uitest::makeCanvas(t);
    GameObject* popupLayer = t.make("Popup", root->gameObject());
    RectTransform::of(*popupLayer).stretchToParent();
    Canvas* nested = popupLayer->addComponent<Canvas>();
    Image* inPopup = uitest::box(t, popupLayer, "InPopup", {0, 0}, {500, 500});
    Image* later = uitest::box(t, root->gameObject(), "Later", {0, 0}, {500, 500});
    auto& es = EventSystem::current();
    // Without overrideSorting the nested canvas keeps its place in the hierarchy, where the later
    // sibling covers it.
    EXPECT_EQ(es.raycast({10, 10}), later->gameObject());
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    EXPECT_EQ(es.raycast({10, 10}), inPopup->gameObject());
}

TEST(EventSystem, ClickNeedsPressAndReleaseOnTheSameTargetWithoutDrag) {
    {
        TwoLayers s;  // released just past the edge, onto the back layer, without dragging: no click
        // Front ends at x = 300. The move to 305 is 8 pixels, too short for a drag, so the changed
        // target alone prevents the click; the release still goes to the pressed object.
        s.finger.down({297, 150});
        s.t.frames(1);
        s.finger.up({305, 150});
        s.t.frames(1);
        EXPECT_EQ(s.frontRec->events, Events({"down", "up"}));
        EXPECT_EQ(s.backRec->events, Events{});
    }
    {
        TwoLayers s;  // a drag between press and release: no click
        s.finger.down({150, 150});
        s.t.frames(1);
        s.finger.move({180, 150});
        s.t.frames(1);
        // Released over the pressed box again, so the drag alone prevents the click. Going back
        // from 180 to 150 counts as a move and gives the second "drag"; "up" comes before "end".
        s.finger.up({150, 150});
        s.t.frames(1);
        EXPECT_EQ(s.frontRec->events, Events({"down", "begin", "drag", "drag", "up", "end"}));
    }
    {
        TwoLayers s;  // movement under the threshold is still a click
        s.finger.down({150, 150});
        // The distance is about 7.1 pixels, below the threshold of 10. All three inputs are queued
        // for one frame and must be handled in order.
        s.finger.move({155, 155});
        s.finger.up({155, 155});
        s.t.frames(1);
        EXPECT_EQ(s.frontRec->events, Events({"down", "up", "click"}));
    }
}

TEST(EventSystem, DragBeginsBeyondTenReferencePixels) {
    // The threshold grows with the screen: 10 pixels at 1080x1920, 20 at twice that size and 5 at
    // half of it. A move of exactly 10 does not start a drag yet.
    struct Case { Vec2 screen; float move; bool drags; };
    const Case cases[] = {
        {{1080, 1920}, 10.0f, false},
        {{1080, 1920}, 10.5f, true},
        {{2160, 3840}, 19.5f, false},  // twice the reference: 20 pixels
        {{2160, 3840}, 20.5f, true},
        {{540, 960}, 5.5f, true},
    };
    for (const Case& c : cases) {
        TestWorld t;
        uitest::setScreen(t, c.screen);
        Canvas* canvas = uitest::makeCanvas(t);
        Image* layer = uitest::box(t, canvas->gameObject(), "Layer", {0, 0}, {1080, 1920});
        // Replaces the fixed size, so that the layer covers the screen at each of the tested
        // resolutions.
        RectTransform::of(*layer->gameObject()).stretchToParent();
        auto* rec = layer->gameObject()->addComponent<Recorder>();
        Finger f{t};
        f.down({100, 100});
        f.move({100, 100 + c.move});
        t.frames(1);
        bool began = std::find(rec->events.begin(), rec->events.end(), "begin") != rec->events.end();
        EXPECT_EQ(began, c.drags) << c.screen.x << " move " << c.move;
    }
}

TEST(EventSystem, DragEventsCarryEachMovesDeltaInScreenPixels) {
    TwoLayers s;
    s.finger.down({150, 150});
    s.finger.move({170, 150});  // starts the drag: delta of this move
    s.t.frames(1);
    s.finger.move({175, 148});
    s.finger.move({175, 148});  // a move without movement still reports
    s.t.frames(1);
    s.t.frames(1);              // no event, no drag
    s.finger.up({160, 160});    // a release elsewhere moves there first
    s.t.frames(1);
    ASSERT_EQ(s.frontRec->dragDeltas.size(), 4u);
    // Each delta is measured from the previous position, not from the press: 170 - 150 = 20, then
    // 175 - 170 = 5, and for the release 160 - 175 = -15 and 160 - 148 = 12.
    EXPECT_EQ(s.frontRec->dragDeltas[0], Vec2(20, 0));
    EXPECT_EQ(s.frontRec->dragDeltas[1], Vec2(5, -2));
    EXPECT_EQ(s.frontRec->dragDeltas[2], Vec2(0, 0));
    EXPECT_EQ(s.frontRec->dragDeltas[3], Vec2(-15, 12));
    // The press position outlasts the moves and the release.
    EXPECT_EQ(EventSystem::current().pointer().pressPosition, Vec2(150, 150));
}

TEST(EventSystem, EventsGoToTheNearestHandlerUpTheHierarchy) {
    TwoLayers s;
    // A label on the front box handles nothing: its events reach the box.
    Image* label = uitest::box(s.t, s.front->gameObject(), "Label", {0, 0}, {50, 50});
    s.finger.tap({110, 110});
    EXPECT_EQ(s.frontRec->events, Events({"down", "up", "click"}));
    // The raycast result names the graphic that was hit, even though its parent handled the
    // events.
    EXPECT_EQ(EventSystem::current().pointer().pointerCurrentRaycast.get(), label->gameObject());
}

namespace {
// Takes drags only, like a scroll view around buttons.
struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    int begins = 0, drags = 0, ends = 0;
    void onBeginDrag(PointerEventData&) override { ++begins; }
    void onDrag(PointerEventData&) override { ++drags; }
    void onEndDrag(PointerEventData&) override { ++ends; }
};
}  // namespace

TEST(EventSystem, ADragTakenByAParentReleasesTheButtonWithoutAClick) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* list = uitest::box(t, canvas->gameObject(), "List", {0, 0}, {1000, 1000});
    // The list has no press or click handler, so the button keeps those events while drags pass up
    // to the list.
    auto* drag = list->gameObject()->addComponent<DragOnly>();
    Image* bg = uitest::box(t, list->gameObject(), "Button", {100, 100}, {300, 100});
    auto* button = bg->gameObject()->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    Finger f{t};
    f.down({150, 150});
    t.frames(1);
    EXPECT_TRUE(button->isPressed());
    f.move({150, 250});
    t.frames(1);
    // The button lets go as soon as the list takes the drag, while the finger is still down.
    EXPECT_FALSE(button->isPressed());
    // Back over the button, so the position would allow a click; the drag before it must rule that
    // out.
    f.up({150, 150});
    t.frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drag->begins, 1);
    EXPECT_EQ(drag->ends, 1);
    // The cancelled press must not linger: the next tap is an ordinary click.
    f.tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

namespace {
struct FlagReader : Component {
    // Must be set before the next frame, since Update reads through it without a check.
    Recorder* rec = nullptr;
    size_t seenInUpdate = 0;
    void Update() override { seenInUpdate = rec->events.size(); }
};
}  // namespace

TEST(EventSystem, EventsArriveBeforeTheFramesUpdates) {
    TwoLayers s;
    auto* reader = s.t.make("Reader")->addComponent<FlagReader>();
    reader->rec = s.frontRec;
    s.t.frames(1);
    s.finger.down({150, 150});
    s.t.frames(1);
    // The "down" queued before the frame was already recorded when Update ran. Had events come
    // after the updates, the count would be 0.
    EXPECT_EQ(reader->seenInUpdate, 1u);
}

TEST(EventSystem, BackKeyIsSeenForOneFrame) {
    TestWorld t;
    t.world.input.queueKey(Key::Escape, true);
    t.frames(1);
    bool during = false;
    struct Probe : Component {
        // Has no initial value, so it must be set before a frame calls Update. Update can turn the
        // flag on but not off; the test clears it.
        bool* out;
        void Update() override { *out = *out || EventSystem::backPressedThisFrame(); }
    };
    auto* p = t.make("Probe")->addComponent<Probe>();
    p->out = &during;
    // The key is still held from the first frame, so it needs a release before it can be pressed
    // again. Both changes fall into one frame, and the press must still be seen.
    t.world.input.queueKey(Key::Escape, false);
    t.world.input.queueKey(Key::Escape, true);
    t.frames(1);
    EXPECT_TRUE(during);
    during = false;
    // The key stays down during this frame, so holding it must not count as another press.
    t.frames(1);
    EXPECT_FALSE(during);
}

TEST(EventSystem, ButtonRespectsInteractableAndGroups) {
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    Image* bg = uitest::box(t, canvas->gameObject(), "Button", {0, 0}, {100, 100});
    auto* button = bg->gameObject()->addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    Finger f{t};
    f.tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    f.tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // The tint is read after a frame has run, whereas the click count is checked straight after
    // the tap.
    t.frames(1);
    EXPECT_EQ(bg->tint, button->disabledColor);
    button->interactable = true;
    // The group sits on the canvas, above the button, and blocks it although the button's own flag
    // is on again.
    auto* group = canvas->gameObject()->addComponent<CanvasGroup>();
    group->interactable = false;
    f.tap({50, 50});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    // Press and release are split here so that a frame shows the pressed colour in between.
    f.down({50, 50});
    t.frames(1);
    EXPECT_EQ(bg->tint, button->pressedColor);
    f.up({50, 50});
    t.frames(1);
    EXPECT_EQ(bg->tint, button->normalColor);
    // One click from the first tap and one from this press; the two blocked taps added none.
    EXPECT_EQ(clicks, 2);
}

TEST(EventSystem, AButtonFollowsEveryChangeOfTheGroupsAboveIt) {
    // The button keeps the groups above it between changes: each change below must reach its
    // state (and tint) the same frame, as a fresh walk of the hierarchy finds it.
    TestWorld t;
    Canvas* canvas = uitest::makeCanvas(t);
    GameObject* panelA = t.make("PanelA", canvas->gameObject());
    GameObject* panelB = t.make("PanelB", canvas->gameObject());
    GameObject* holder = t.make("Holder", panelA);
    Image* bg = uitest::box(t, holder, "Button", {0, 0}, {100, 100});
    auto* button = bg->gameObject()->addComponent<Button>();
    // Filled in by a later step. The steps capture these pointers by reference, so they see the
    // group once it exists.
    CanvasGroup* groupA = nullptr;
    CanvasGroup* groupB = panelB->addComponent<CanvasGroup>();
    groupB->interactable = false;
    CanvasGroup* own = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool interactable;
    };
    // The steps build on each other and must stay in this order. For example, ignoring the parents
    // gives true just because the group above is still off, and ending that gives false again. No
    // step may use groupA after the one that destroys it.
    const Step steps[] = {
        {"no group above", [] {}, true},
        {"a group added above", [&] { groupA = panelA->addComponent<CanvasGroup>(); }, true},
        {"that group switched off", [&] { groupA->interactable = false; }, false},
        {"that group disabled", [&] { groupA->setEnabled(false); }, true},
        {"enabled again", [&] { groupA->setEnabled(true); }, false},
        {"own group ignoring its parents", [&] { own = holder->addComponent<CanvasGroup>(); own->ignoreParentGroups = true; }, true},
        {"ignoring no more", [&] { own->ignoreParentGroups = false; }, false},
        {"the above group destroyed", [&] { t.world.destroy(groupA); }, true},
        {"moved under a switched-off panel", [&] { holder->setParent(panelB); }, false},
        {"that panel's group switched on", [&] { groupB->interactable = true; }, true},
        {"own group switched off", [&] { own->interactable = false; }, false},
    };
    for (const Step& s : steps) {
        s.change();
        t.frames(1);
        // Asks the hierarchy directly, while the next two checks read what the button itself holds
        // and shows. If the button missed a change, this check would pass and those would fail.
        EXPECT_EQ(CanvasGroup::allowsInteraction(*bg->gameObject()), s.interactable) << s.name;
        EXPECT_EQ(button->isInteractable(), s.interactable) << s.name;
        EXPECT_EQ(bg->tint, s.interactable ? button->normalColor : button->disabledColor) << s.name;
    }
}
