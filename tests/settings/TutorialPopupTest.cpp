/*
 * Checks the tutorial popup in an empty world stepped by hand, without the game's real scene. A
 * test builds a TutorialWorld, passes TutorialModel steps to the PopupManager through show(), or
 * asks the TutorialManager for a named tutorial, and then reads the scene: parents, sibling
 * places, world positions, active flags and texts. Showing a highlight step moves the target out
 * of its row, so a test that needs its resting place reads it first. The fixture's list of clicked
 * texts tells a run tapped to its end from one that was closed early.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/tutorial/TutorialManager.h"
#include "game/ui/tutorial/TutorialPopup.h"
#include "support/TestWorld.h"

using game::TutorialModel;
using game::TutorialPopup;
using Position = TutorialModel::TextPosition;

namespace {

// A canvas with a row of three buttons (the middle one is the target) and the tutorial popup:
// the dark layer, the full-screen tap button, the message bubble, the arrow, the explain panel.
struct TutorialWorld {
    // Declared before the world, so it is built first and destroyed last: the world and its
    // managers start and go while the data folder object exists.
    TempDataDir data;
    TestWorld t;
    game::PopupManager* popups;
    TutorialPopup* popup;
    engine::GameObject* row;
    engine::GameObject* target;
    engine::GameObject* bubble;
    // The text of each model handed to tutorialClickedDelegate, in order of the calls.
    std::vector<std::string> clicked;

    // The position is the anchored one, relative to the parent: the buttons' offsets count from
    // the row, not from the canvas.
    engine::GameObject* element(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size) {
        auto* g = t.make(name, parent);
        auto& rt = engine::RectTransform::of(*g);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(pos);
        return g;
    }

    TutorialWorld() {
        t.make("EventManager")->addComponent<game::EventManager>();
        t.make("SaveManager")->addComponent<game::SaveManager>();
        auto* root = t.make("UI");
        // The tree stays inactive until the popup's references and the manager's container are
        // set; activating it earlier would expose half-filled components.
        root->setActive(false);
        root->addComponent<engine::Canvas>();
        row = element("Row", root, {0, -600}, {900, 200});
        for (int i = 0; i < 3; ++i) {
            // Offsets of -300, 0 and 300 with a width of 200 leave a gap of 100 between
            // neighbours.
            auto* b = element("Button" + std::to_string(i), row, {-300.0f + i * 300, 0}, {200, 200});
            b->addComponent<engine::Image>();
            b->addComponent<engine::Button>();
        }
        // The middle child has a neighbour on both sides, so a target put back first or last in
        // the row would be noticed.
        target = row->child(1);

        auto* container = t.make("Popups", root);
        engine::RectTransform::of(*container).stretchToParent();
        auto* g = t.make("tutorial", container);
        engine::RectTransform::of(*g).stretchToParent();
        auto* layer = t.make("Mask", g);
        engine::RectTransform::of(*layer).stretchToParent();
        auto* mask = layer->addComponent<engine::SoftMask>();
        auto* over = t.make("OverBtn", g);
        engine::RectTransform::of(*over).stretchToParent();
        // Fully transparent: the button covers the whole screen without hiding what is under it.
        over->addComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
        auto* box = element("Box", g, {0, 0}, {10, 10});
        bubble = element("Message", g, {0, 300}, {600, 200});  // placed in world space: not under the scaling box
        auto* txt = t.make("Text", bubble)->addComponent<engine::Text>();
        auto* arrow = element("Arrow", g, {0, 0}, {100, 100})->addComponent<engine::Image>();
        auto* explanation = element("Explanation", g, {0, 0}, {800, 600});
        auto* txtExplanation = t.make("Text", explanation)->addComponent<engine::Text>();
        auto* zero = element("Zero", g, {0, 0}, {0, 0});

        popup = g->addComponent<TutorialPopup>();
        // Six frames at 60 a second, so the ten frames the first test waits after its last tap are
        // enough for the popup to go inactive.
        popup->animDuration = 0.1f;
        popup->animContainer = &engine::RectTransform::of(*box);
        popup->mask = mask;
        popup->overBtn = over->addComponent<engine::Button>();
        popup->messageContainer = bubble;
        popup->txt = txt;
        popup->arrow = arrow;
        popup->explanationContainer = explanation;
        popup->txtExplanation = txtExplanation;
        popup->zeroCanvas = zero;
        // Two separate objects with no picture: the tests compare pointers to see which one the
        // popup chose.
        arrowRight = std::make_shared<engine::Sprite>();
        arrowLeft = std::make_shared<engine::Sprite>();
        popup->arrowSpriteRight = arrowRight;
        popup->arrowSpriteLeft = arrowLeft;

        auto* manager = t.make("PopupManager", root);
        popups = manager->addComponent<game::PopupManager>();
        popups->popupContainer = container;
        tutorials = t.make("TutorialManager", root)->addComponent<game::TutorialManager>();
        root->setActive(true);
        t.frames(2);
        // The callback keeps this fixture's address, so a TutorialWorld must not be copied or
        // moved once built.
        popup->tutorialClickedDelegate = [this](const TutorialModel& m) { clicked.push_back(m.text); };
    }
    engine::SpritePtr arrowRight, arrowLeft;
    game::TutorialManager* tutorials;

    // Each model becomes its own entry in the popup's data, so the number of entries is the length
    // of the run. The one frame stepped here lets a test read the shown step straight after the
    // call.
    void show(std::vector<TutorialModel> steps) {
        game::PopupData data;
        for (auto& s : steps) data.push_back(s);
        popups->Show("tutorial", data);
        t.frames(1);
    }
    // A highlight step on the middle button. Type, position and distances keep the model's
    // defaults; tests change the copy they get.
    TutorialModel step(const std::string& text) {
        TutorialModel m;
        m.target = target;
        m.text = text;
        m.clickableObject = true;
        return m;
    }
    // Presses the button component directly, so pointer input and hit testing take no part.
    void tap() {
        popup->overBtn->press();
        t.frames(1);
    }
    engine::Vec3 worldOf(engine::GameObject* g) { return g->transform().position(); }
};

}  // namespace

TEST(TutorialPopup, AHighlightStepLiftsTheTargetCutsItsHoleAndAOneStepRunEndsOnTheFirstTap) {
    TutorialWorld w;
    const engine::Vec3 before = w.worldOf(w.target);
    // Corner 0 has the smallest x and y and corner 2 the largest, so their difference is the size.
    // The hole's corners below are read in the same order.
    const engine::Rect targetOnScreen = [&] {
        auto c = engine::RectTransform::of(*w.target).worldCorners();
        return engine::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }();
    w.show({w.step("Drag to steer")});

    // The target is drawn above the dark layer, where it was; a copy keeps its place in the row.
    EXPECT_EQ(w.target->parent(), w.popup->gameObject());
    EXPECT_EQ(w.target->siblingIndex(), w.popup->gameObject()->childCount() - 1);
    EXPECT_NEAR(w.worldOf(w.target).x, before.x, 1e-3);
    EXPECT_NEAR(w.worldOf(w.target).y, before.y, 1e-3);
    ASSERT_NE(w.popup->cloneObject.get(), nullptr);
    EXPECT_EQ(w.popup->cloneObject->parent(), w.row);
    EXPECT_EQ(w.popup->cloneObject->siblingIndex(), 1);
    // The target left and its copy came in: 3 - 1 + 1 = 3, so the row keeps its layout.
    EXPECT_EQ(w.row->childCount(), 3);

    // The hole is the target's rectangle; the message is in the bubble.
    ASSERT_TRUE(w.popup->mask->hasHole());
    auto hole = w.popup->mask->holeWorldCorners();
    EXPECT_NEAR(hole[0].x, targetOnScreen.x, 1e-2);
    EXPECT_NEAR(hole[0].y, targetOnScreen.y, 1e-2);
    EXPECT_NEAR(hole[2].x, targetOnScreen.xMax(), 1e-2);
    EXPECT_EQ(w.popup->txt->text, "Drag to steer");
    EXPECT_FALSE(w.popup->explanationContainer->activeSelf());

    w.tap();
    EXPECT_EQ(w.target->parent(), w.row);
    EXPECT_EQ(w.target->siblingIndex(), 1);
    EXPECT_EQ(w.popup->cloneObject.get(), nullptr);
    // The popup has already dropped its reference to the copy; the row's count is read a frame
    // later, when the object itself must be gone.
    w.t.frames(1);
    EXPECT_EQ(w.row->childCount(), 3) << "the copy is gone";
    EXPECT_EQ(w.clicked, std::vector<std::string>{"Drag to steer"});
    // Right after the last tap the state only has to have left Shown; the object must be inactive
    // once the hide animation has had its time.
    EXPECT_NE(w.popup->state, game::Popup::State::Shown);
    w.t.frames(10);
    EXPECT_FALSE(w.popup->gameObject()->activeSelf());
}

// Highlight, explain, highlight: the middle step must undo what the first did to the target, and
// the last must lift it again.
TEST(TutorialPopup, StepsFollowOneAnotherAndAnExplainStepHasNoHoleAndNoArrow) {
    TutorialWorld w;
    TutorialModel explain;
    explain.type = TutorialModel::Type::explain;
    explain.text = "Dresses win judges";
    w.show({w.step("first"), explain, w.step("third")});
    // The index runs one ahead of the step on screen: 1 while the first shows, 2 while the second
    // does.
    EXPECT_EQ(w.popup->currentIndex, 1);
    w.tap();
    EXPECT_EQ(w.popup->currentIndex, 2);
    EXPECT_EQ(w.target->parent(), w.row);
    EXPECT_FALSE(w.popup->mask->hasHole());
    EXPECT_FALSE(w.popup->arrow->gameObject()->activeSelf());
    EXPECT_TRUE(w.popup->explanationContainer->activeSelf());
    EXPECT_FALSE(w.popup->messageContainer->activeSelf());
    EXPECT_EQ(w.popup->txtExplanation->text, "Dresses win judges");
    EXPECT_TRUE(w.popup->txt->text.empty());
    w.tap();
    EXPECT_EQ(w.target->parent(), w.popup->gameObject());
    // Two taps have passed without a callback: it comes with the tap on the last step and carries
    // that step's model.
    EXPECT_TRUE(w.clicked.empty());
    w.tap();
    EXPECT_EQ(w.clicked, std::vector<std::string>{"third"});
    EXPECT_EQ(w.target->parent(), w.row);
}

TEST(TutorialPopup, HidingInTheMiddleOfARunPutsTheTargetBack) {
    TutorialWorld w;
    w.show({w.step("one"), w.step("two")});
    // Without this the parent check after closing would pass even if the target had never been
    // lifted.
    ASSERT_EQ(w.target->parent(), w.popup->gameObject());
    EXPECT_TRUE(w.popups->CloseActivePopup());
    // No frame is stepped after the close, so the target must be back at once and not at the end
    // of the hide animation.
    EXPECT_EQ(w.target->parent(), w.row);
    EXPECT_EQ(w.target->siblingIndex(), 1);
    EXPECT_FALSE(w.popup->tutorialModels.has_value());
    EXPECT_EQ(w.popup->currentIndex, 0);
    EXPECT_TRUE(w.clicked.empty());
}

TEST(TutorialPopup, TheMessageOrArrowGoesBesideTheTargetAndADistanceOf1_3OnTheCrossAxisCountsAsNone) {
    // The side sets the sign on its own axis: top adds dy, bottom subtracts it, right adds dx,
    // left subtracts it. On the other axis the distance is used as given, sign included, except
    // that exactly 1.3 becomes 0: 1.31, 0.5 and -3 are kept.
    struct Case {
        Position position;
        bool arrow;
        float dx, dy;
        float expectX, expectY;  // offsets from the target's centre
    } cases[] = {
        {Position::top, false, 1.3f, 4, 0, 4},
        {Position::top, false, 1.31f, 4, 1.31f, 4},
        {Position::bottom, false, 1.3f, 2, 0, -2},
        {Position::bottom, true, 0.5f, 2, 0.5f, -2},
        {Position::left, true, 2.2f, 1.3f, -2.2f, 0},
        {Position::left, false, 2.2f, 1.31f, -2.2f, 1.31f},
        {Position::right, true, 1.6f, 1.3f, 1.6f, 0},
        {Position::right, false, 1.6f, -3, 1.6f, -3},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no lifted target or moved bubble carries over to the next.
        TutorialWorld w;
        TutorialModel m = w.step("x");
        m.clickableObject = false;
        m.position = c.position;
        m.showArrow = c.arrow;
        (c.arrow ? m.arrowDistanceX : m.textDistanceX) = c.dx;
        (c.arrow ? m.arrowDistanceY : m.textDistanceY) = c.dy;
        const engine::Vec3 at = w.worldOf(w.target);
        w.show({m});
        engine::GameObject* moved = c.arrow ? w.popup->arrow->gameObject() : w.popup->messageContainer.get();
        // Names the failing row; for the first one it ends in "1.300000,4.000000", as to_string
        // writes six decimals.
        const std::string where = std::to_string(static_cast<int>(c.position)) + (c.arrow ? " arrow " : " text ") +
                                  std::to_string(c.dx) + "," + std::to_string(c.dy);
        EXPECT_NEAR(w.worldOf(moved).x, at.x + c.expectX, 1e-3) << where;
        EXPECT_NEAR(w.worldOf(moved).y, at.y + c.expectY, 1e-3) << where;
        EXPECT_EQ(w.popup->arrow->gameObject()->activeSelf(), c.arrow) << where;
        // Only the right side takes the right sprite; the arrow below the target uses the left
        // one, like the arrow on the left.
        if (c.arrow)
            EXPECT_EQ(w.popup->arrow->sprite, c.position == Position::right ? w.arrowRight : w.arrowLeft) << where;
    }
}

TEST(TutorialPopup, TheGameplayTutorialPutsItsMessageFourUnitsAboveTheTargetWithoutAnArrow) {
    TutorialWorld w;
    const engine::Vec3 at = w.worldOf(w.target);
    // Here the manager builds the step itself, so the distance and text checked below are its own
    // and not the fixture's.
    w.tutorials->PlaySingleTutorial(w.target, TutorialModel::TutorialName::gameplay);
    w.t.frames(1);
    EXPECT_TRUE(w.tutorials->gameplayCompleted) << "set when shown";
    EXPECT_EQ(w.target->parent(), w.popup->gameObject());
    EXPECT_NEAR(w.worldOf(w.bubble).y, at.y + 4, 1e-3);
    EXPECT_NEAR(w.worldOf(w.bubble).x, at.x, 1e-3);
    EXPECT_FALSE(w.popup->arrow->gameObject()->activeSelf());
    // Only asks that there is a text, so a new wording does not break the test.
    EXPECT_FALSE(w.popup->txt->text.empty());
}
