// The mechanics one by one, in small worlds built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/mechanics/ActionMenuController.h"
#include "game/mechanics/AutoTransform.h"
#include "game/mechanics/Bomb.h"
#include "game/mechanics/CircleDrawer.h"
#include "game/mechanics/CursorManager.h"
#include "game/mechanics/DialogueSystem.h"
#include "game/mechanics/Flammable.h"
#include "game/mechanics/HeatSource.h"
#include "game/mechanics/InstructionButton.h"
#include "game/mechanics/ResetButton.h"
#include "game/mechanics/VideoModeTrigger.h"
#include "support/TestWorld.h"

using engine::Vec3;

namespace {

// A world with an event bus and a recorder of raises.
struct Bench {
    // Tests that loop over cases build a new Bench inside the loop, so neither objects nor
    // recorded raises carry over from one case to the next.
    TestWorld t;
    std::vector<std::pair<std::string, game::EventParam>> heard;
    // Only the address is used, as the identity the listeners are registered under; the number
    // itself is never read.
    int owner = 0;
    Bench() { t.make("EventManager")->addComponent<game::EventManager>(); }
    // Records from this call on, so a test calls it before the step that should raise. The
    // callback keeps `this`, so the Bench must stay where it was built while the listener can
    // still be called.
    void listen(const std::string& name) {
        game::EventManager::StartListening(name, game::EventListener(&owner, name, [this, name](game::EventParam& p) {
            heard.emplace_back(name, p);
        }));
    }
    // The comparison adds 1 or 0, so a name that was never heard, or never listened to, counts as
    // 0.
    int count(const std::string& name) const {
        int n = 0;
        for (auto& h : heard) n += h.first == name;
        return n;
    }
    // Steps whole frames at 60 a second. Adding 0.5 before the cast rounds to the nearest frame,
    // where a product just under a whole number would otherwise lose one: 0.15 s gives 9 frames,
    // 0.05 s gives 3.
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace

// ---------------------------------------------------------------- side action menus

struct Menu {
    game::ActionMenuController* controller;
    std::vector<engine::GameObject*> entries;
};

// Builds the menu but steps no frame: each caller runs one first, so that the controller has its
// items and has moved them out of sight before anything is checked. Entries stand in a column at y
// 0, -100, -200 and so on.
Menu makeMenu(Bench& b, game::MenuPosition where, int count) {
    engine::GameObject* root = b.t.make("Menu");
    Menu m{root->addComponent<game::ActionMenuController>(), {}};
    m.controller->menuPosition = where;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* e = b.t.make("Entry" + std::to_string(i), root);
        e->transform().setLocalPosition({0, -100.0f * i, 0});
        e->addComponent<game::ActionMenuItem>();
        m.entries.push_back(e);
    }
    return m;
}

TEST(ActionMenu, MenusStartOutOfSightOnTheirSide) {
    // A side menu hides by standing 300 to its side at full size; the top menu stays at x 0 and
    // hides by shrinking to nothing. That is why both position and scale are checked for each.
    struct Case {
        game::MenuPosition where;
        float x;
        float scale;
    } cases[] = {{game::MenuPosition::right, 300, 1}, {game::MenuPosition::left, -300, 1}, {game::MenuPosition::top, 0, 0}};
    for (const Case& c : cases) {
        Bench b;
        Menu m = makeMenu(b, c.where, 2);
        b.t.frames(1);
        for (engine::GameObject* e : m.entries) {
            EXPECT_EQ(e->transform().localPosition().x, c.x) << static_cast<int>(c.where);
            EXPECT_EQ(e->transform().localScale(), Vec3(c.scale)) << static_cast<int>(c.where);
        }
        // makeMenu never fills this list: the controller has found the two items among its
        // children by itself.
        EXPECT_EQ(m.controller->menuItems.size(), 2u);
    }
}

TEST(ActionMenu, ShowBringsEntriesInOneAfterAnotherAndHideTakesThemAllOutTogether) {
    // One menu that slides and one that scales, since the two kinds reach "in place" by different
    // values.
    for (game::MenuPosition where : {game::MenuPosition::right, game::MenuPosition::top}) {
        Bench b;
        Menu m = makeMenu(b, where, 3);
        b.t.frames(1);
        // For the top menu x says nothing, as it is 0 even when hidden, so the scale decides; for
        // the side menu it is the other way round.
        auto inPlace = [&](int i) {
            const engine::Transform& t = m.entries[static_cast<size_t>(i)]->transform();
            return where == game::MenuPosition::top ? t.localScale() == Vec3(1) : t.localPosition().x == 0;
        };
        m.controller->Show();
        // 36 frames, the time of two entries at 0.3 s each: the first two must have arrived and
        // the third has its whole way ahead.
        b.seconds(0.6);
        EXPECT_TRUE(inPlace(0) && inPlace(1));
        EXPECT_FALSE(inPlace(2)) << "the third entry is still on its way at 0.6 s";
        b.seconds(0.25);
        EXPECT_FALSE(inPlace(2));
        // 36 + 15 + 3 = 54 frames since Show, which is 0.9 s. The check three frames earlier makes
        // sure the third entry does not arrive too soon.
        b.seconds(0.05);
        EXPECT_TRUE(inPlace(2)) << "three entries of 0.3 s: all in place 0.9 s after Show";
        EXPECT_EQ(m.entries[1]->transform().localPosition().y, -100) << "entries keep their place in the column";

        m.controller->Hide();
        // Half of one entry's 0.3 s. If the entries left one after another as they came, some
        // would still be in place here.
        b.seconds(0.15);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(inPlace(i));
        b.seconds(0.15);
        for (engine::GameObject* e : m.entries) {
            if (where == game::MenuPosition::top) EXPECT_EQ(e->transform().localScale(), Vec3(0));
            else EXPECT_EQ(e->transform().localPosition().x, 300);
        }
    }
}

TEST(ActionMenu, TheNewestOfShowAndHideWins) {
    // A level start hides the menus and the home screen shows them again in the same frame; a hide
    // during a show must not leave entries out or half way either.
    for (game::MenuPosition where : {game::MenuPosition::left, game::MenuPosition::top}) {
        Bench b;
        Menu m = makeMenu(b, where, 3);
        b.t.frames(1);
        auto inPlace = [&](engine::GameObject* e) {
            return where == game::MenuPosition::top ? e->transform().localScale() == Vec3(1) : e->transform().localPosition().x == 0;
        };
        // The exact opposite of inPlace, not just its negation: an entry stuck half way is
        // neither, and fails both checks. The -300 fits only the left menu, the one side menu in
        // this loop.
        auto out = [&](engine::GameObject* e) {
            return where == game::MenuPosition::top ? e->transform().localScale() == Vec3(0) : e->transform().localPosition().x == -300;
        };
        // No frame runs between the two calls, so the show has to replace a hide that has not
        // moved anything yet. The second that follows is longer than the 0.9 s a full show takes.
        m.controller->Hide();
        m.controller->Show();
        b.seconds(1.0);
        for (engine::GameObject* e : m.entries) EXPECT_TRUE(inPlace(e)) << e->name << " after hide + show in one frame";
        // The entries are already in place here, and the hide follows 6 frames later, while the
        // sequence for three entries would still be running.
        m.controller->Show();
        b.seconds(0.1);
        m.controller->Hide();  // the running show sequence stops: no entry comes back in afterwards
        // Long enough for the rest of the show sequence to bring entries back, had it survived the
        // hide.
        b.seconds(1.0);
        for (engine::GameObject* e : m.entries) EXPECT_TRUE(out(e)) << e->name << " after a hide during a show";
    }
}

TEST(ActionMenu, EachEntryRaisesItsNameAndAnEntryWithoutAButtonRaisesNothing) {
    const std::pair<game::ActionMenuItemId, const char*> ids[] = {
        {game::ActionMenuItemId::shop, "shop"},           {game::ActionMenuItemId::daily_reward, "daily_reward"},
        {game::ActionMenuItemId::remove_ads, "remove_ads"}, {game::ActionMenuItemId::challenge, "challenge"},
        {game::ActionMenuItemId::settings, "settings"},   {game::ActionMenuItemId::trophy, "trophy"},
        {game::ActionMenuItemId::themes, "themes"},       {game::ActionMenuItemId::levels, "levels"}};
    // A new world for each id, so that exactly one raise is expected and heard[0] belongs to this
    // entry.
    for (auto [id, name] : ids) {
        Bench b;
        b.listen(game::GameConstants::MENU_EVENTS::ACTION_MENU_CLICKED);
        engine::GameObject* e = b.t.make("Entry");
        auto* button = e->addComponent<engine::Button>();
        auto* item = e->addComponent<game::ActionMenuItem>();
        item->itemId = id;
        item->btnSelect = engine::Ref<engine::Button>(button);
        // This object does carry a Button, but its item's btnSelect is left unset. The item must
        // not pick up the button on its own, so pressing it raises nothing.
        engine::GameObject* mute = b.t.make("Mute");
        auto* muteButton = mute->addComponent<engine::Button>();
        mute->addComponent<game::ActionMenuItem>();
        // The items get one frame to start before any press; btnSelect is set ahead of it.
        b.t.frames(1);
        muteButton->press();
        EXPECT_TRUE(b.heard.empty());
        button->press();
        ASSERT_EQ(b.heard.size(), 1u) << name;
        EXPECT_EQ(b.heard[0].second.str(), name);
    }
}

// ---------------------------------------------------------------- fire

struct FireCase {
    const char* name;
    // The torch's heat against what the crate needs.
    float heat, required;
    bool alreadyBurning;
    // The expected outcome: one ON_BURNING and one new heat source on the crate, or neither.
    bool ignites;
};

TEST(Fire, AHeatSourceIgnitesWhenItsHeatReachesTheObjectsOnce) {
    // Equal heat is enough, so the comparison includes the limit; 39.5 against 40 pins it from
    // just below. The burning crate gets far more heat than it needs, so only its state can hold
    // the second ignition back.
    const FireCase cases[] = {
        {"equal heat", 40, 40, false, true},
        {"more heat", 60, 40, false, true},
        {"too little heat", 39.5f, 40, false, false},
        {"already burning", 100, 40, true, false},
    };
    for (const FireCase& c : cases) {
        Bench b;
        b.listen(game::Flammable::ON_BURNING);
        engine::GameObject* crate = b.t.make("Crate");
        crate->addComponent<engine::BoxCollider>();
        auto* flammable = crate->addComponent<game::Flammable>();
        flammable->requiredHeat = c.required;
        // Written straight to the field, because setBurning(true) raises ON_BURNING and would
        // spoil the count of 0 expected for the crate that already burns.
        flammable->burning = c.alreadyBurning;
        // The crate stands at the origin, so this child's local offset is also its world position,
        // (0, 0.7, 0), where the new source is expected.
        engine::GameObject* origin = b.t.make("Top", crate);
        origin->transform().setLocalPosition({0, 0.7f, 0});
        flammable->heatSourceOrigin = engine::Ref<engine::GameObject>(origin);

        engine::GameObject* torch = b.t.make("Torch");
        torch->transform().setPosition({0.8f, 0, 0});
        torch->addComponent<engine::Rigidbody>()->isKinematic = true;
        torch->addComponent<engine::SphereCollider>()->isTrigger = true;
        torch->addComponent<game::HeatSource>()->heat = c.heat;
        // The torch stays in contact for all three frames, so a count of 1 also shows that lasting
        // contact does not light the crate again.
        b.t.frames(3);

        // Looks only at the crate's own children. The torch is a separate object, so it is not
        // counted as the copy it leaves behind.
        int sources = 0;
        for (int i = 0; i < crate->childCount(); ++i)
            if (crate->child(i)->getComponent<game::HeatSource>()) {
                ++sources;
                EXPECT_EQ(crate->child(i)->transform().position(), Vec3(0, 0.7f, 0)) << c.name;
                EXPECT_EQ(crate->child(i)->getComponent<game::HeatSource>()->heat, c.heat) << "a copy of the igniting source";
            }
        EXPECT_EQ(b.count("ON_BURNING"), c.ignites ? 1 : 0) << c.name;
        EXPECT_EQ(sources, c.ignites ? 1 : 0) << c.name;
        EXPECT_EQ(flammable->burning, c.ignites || c.alreadyBurning) << c.name;
        if (c.ignites) EXPECT_EQ(b.heard[0].second.paramObj.get(), crate);
    }
}

// The setter works one way: false is ignored both before and after ignition, and only the change
// to true raises the event. No frame is stepped, so all of this happens inside the calls.
TEST(Fire, SettingBurningToFalseChangesNothing) {
    Bench b;
    b.listen(game::Flammable::ON_BURNING);
    auto* f = b.t.make("Crate")->addComponent<game::Flammable>();
    f->setBurning(false);
    EXPECT_FALSE(f->Burning());
    f->setBurning(true);
    f->setBurning(false);
    EXPECT_TRUE(f->Burning());
    EXPECT_EQ(b.count("ON_BURNING"), 1);
}

// ---------------------------------------------------------------- bombs

TEST(Bombs, TouchingALayerOutsideTheDetonatingMaskDoesNothing) {
    Bench b;
    b.listen(game::Bomb::BOMB_EXPLODED);
    engine::GameObject* wall = b.t.make("Wall");
    // Layer 5 is in the damage mask but not in the detonating mask, so the wall would be reported
    // if the bomb went off. The silence therefore comes from the detonating mask alone.
    wall->setLayer(5);
    wall->addComponent<engine::BoxCollider>();
    engine::GameObject* bombObject = b.t.make("Bomb");
    bombObject->addComponent<engine::Rigidbody>()->isKinematic = true;
    bombObject->addComponent<engine::SphereCollider>();
    auto* bomb = bombObject->addComponent<game::Bomb>();
    bomb->detonateMask = 1 << 8;
    bomb->damageTriggerMask = 1 << 5;
    b.t.frames(3);
    EXPECT_EQ(b.count("BOMB_EXPLODED"), 0);
    EXPECT_FALSE(bombObject->destroyPending());

    wall->setLayer(8);  // now it detonates: the next contact is a new one
    // Switching the collider off and on makes the wall touch the bomb afresh; the bodies
    // themselves never move.
    wall->getComponent<engine::BoxCollider>()->setEnabled(false);
    wall->getComponent<engine::BoxCollider>()->setEnabled(true);
    // The reference turns false once the object is destroyed. The raw bombObject pointer cannot
    // tell, and must not be used after the next frames.
    engine::Ref<engine::GameObject> still(bombObject);
    b.t.frames(2);
    EXPECT_FALSE(still) << "a detonating layer sets it off";
    EXPECT_EQ(b.count("BOMB_EXPLODED"), 0) << "the wall is not on a damage layer any more";
}

// ---------------------------------------------------------------- scene helpers

TEST(CircleDrawer, FourSegmentsMakeAClosedRingOfFivePointsThatPulses) {
    Bench b;
    engine::GameObject* ring = b.t.make("Ring");
    // With a scale other than 1, the pulse shows as a factor (2 to 2.4 is 1.2 times) and the
    // points, still at radius 3, show that the ring is laid out in local space.
    ring->transform().setLocalScale(Vec3(2));
    auto* line = ring->addComponent<engine::LineRenderer>();
    auto* circle = ring->addComponent<game::CircleDrawer>();
    circle->radius = 3;
    circle->numSegments = 4;
    b.t.frames(1);
    // Four segments need a fifth point that repeats the first to close the ring. The check stops
    // the test here, as the lines below index into the points.
    ASSERT_EQ(line->points.size(), 5u);
    EXPECT_EQ(line->points.front(), Vec3(3, 0, 0));
    EXPECT_EQ(line->points.back(), Vec3(3, 0, 0));
    // One segment is a quarter turn, so the second point lies on z and the third on -x. Both come
    // from rounded trigonometry, hence the tolerance.
    EXPECT_NEAR(line->points[1].z, 3, 1e-5);
    EXPECT_NEAR(line->points[2].x, -3, 1e-5);
    b.t.frames(29);  // 0.5 s after the first frame
    EXPECT_NEAR(ring->transform().localScale().x, 2.4f, 1e-3);
    b.t.frames(30);
    EXPECT_NEAR(ring->transform().localScale().x, 2.0f, 1e-3);
    b.t.frames(30);
    EXPECT_NEAR(ring->transform().localScale().x, 2.4f, 1e-3) << "the pulse goes on";
    // Taken before the ring is destroyed, since the drawer that holds it goes as well. A pulse
    // left running would keep writing to a transform that no longer exists.
    auto pulse = circle->sequence;
    b.t.world.destroy(ring);
    b.t.frames(1);
    EXPECT_FALSE(pulse->isActive());
}

TEST(AutoTransform, CurvesAddToPositionTurnInQuartersAndMultiplyTheScale) {
    struct Case {
        const char* name;
        // Applied before the first frame. The values after it are final results, not offsets, from
        // the start position (1, 2, 3), angles (0, 30, 0) and scale (1, 1, 2).
        std::function<void(game::AutoTransform&)> curves;
        Vec3 position, angles, scale;
    } cases[] = {
        {"curves left out", [](game::AutoTransform&) {}, {1, 2, 3}, {0, 30, 0}, {1, 1, 2}},
        {"neutral curves",
         [](game::AutoTransform& a) {
             // Position and rotation curves are added, so 0 leaves them alone; scale curves
             // multiply, so their neutral value is 1. The result must equal that of leaving the
             // curves out.
             a.xPosition = a.yPosition = a.zPosition = engine::AnimationCurve::constant(0);
             a.xRotation = a.yRotation = a.zRotation = engine::AnimationCurve::constant(0);
             a.xScale = a.yScale = a.zScale = engine::AnimationCurve::constant(1);
         },
         {1, 2, 3}, {0, 30, 0}, {1, 1, 2}},
        {"moving curves",
         [](game::AutoTransform& a) {
             a.yPosition = engine::AnimationCurve::linear(0, 0, 1, 2);  // 1 at 0.5 s
             a.yRotation = engine::AnimationCurve::constant(0.5f);     // +45 degrees
             // z becomes 2 * 3 = 6. In the same way y moves from 2 to 2 + 1 = 3 and the angle from
             // 30 to 30 + 0.5 * 90 = 75, while axes without a curve keep their start values.
             a.zScale = engine::AnimationCurve::constant(3);
         },
         {1, 3, 3}, {0, 75, 0}, {1, 1, 6}},
    };
    for (const Case& c : cases) {
        Bench b;
        engine::GameObject* g = b.t.make("Mover");
        g->transform().setLocalPosition({1, 2, 3});
        g->transform().setLocalEulerAngles({0, 30, 0});
        g->transform().setLocalScale({1, 1, 2});
        c.curves(*g->addComponent<game::AutoTransform>());
        b.t.frames(31);  // the first frame, then 0.5 s
        const engine::Transform& t = g->transform();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(t.localPosition()[i], c.position[i], 1e-3) << c.name;
            EXPECT_NEAR(t.localEulerAngles()[i], c.angles[i], 1e-2) << c.name;
            EXPECT_NEAR(t.localScale()[i], c.scale[i], 1e-4) << c.name;
        }
    }
}

TEST(DialogueSystem, StartShowsTheNewTextAndFadesInOverASecondEndFadesOut) {
    Bench b;
    engine::GameObject* cam = b.t.make("Camera");
    cam->tag = "MainCamera";
    cam->addComponent<engine::Camera>();
    // A turned camera, so that a bubble left at its default rotation would fail the facing check.
    cam->transform().setLocalEulerAngles({40, 10, 0});
    engine::GameObject* bubble = b.t.make("Bubble");
    engine::GameObject* image = b.t.make("Image", bubble);
    image->addComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0);
    engine::GameObject* text = b.t.make("Text", bubble);
    auto* label = text->addComponent<engine::Text>();
    // Unequal red, green and blue, so a fade that touched more than the alpha would show.
    label->color = engine::Color(1, 0, 0.5f, 0);
    auto* dialogue = bubble->addComponent<game::DialogueSystem>();
    b.t.frames(1);
    // The test gives the label no text: the dialogue puts this default there by its first frame.
    EXPECT_EQ(label->text, "HELP!");
    // Two unit quaternions for the same rotation have a dot product of 1 when their signs agree.
    EXPECT_NEAR(glm::dot(bubble->transform().rotation(), cam->transform().rotation()), 1, 1e-5) << "faces the camera";

    auto* img = image->getComponent<engine::Image>();
    dialogue->StartDialogue("Over here");
    // The text is swapped inside the call, before the fade has run a single frame.
    EXPECT_EQ(label->text, "Over here");
    b.seconds(0.5);
    // Wide bounds: the fade must be under way at half time, but its easing is left open.
    EXPECT_GT(img->color.a, 0.05f);
    EXPECT_LT(img->color.a, 0.95f);
    b.seconds(0.5);
    // Compared exactly: the fade has to land on full alpha, not merely come close.
    EXPECT_EQ(img->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(label->color, engine::Color(1, 0, 0.5f, 1));
    dialogue->EndDialogue();
    b.seconds(1);
    EXPECT_EQ(img->color.a, 0);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0.5f, 0));
}

TEST(AttentionPulses, TheResetButtonPulsesUntilDisabledAndTheInstructionLabelBreathes) {
    Bench b;
    engine::GameObject* button = b.t.make("Reset");
    // Starting at 2 shows that the pulse is relative, peaking at 2 * 1.2 = 2.4, and that disabling
    // returns to the button's own scale and not to 1.
    button->transform().setLocalScale(Vec3(2));
    auto* reset = button->addComponent<game::ResetButton>();
    engine::GameObject* help = b.t.make("Help");
    engine::GameObject* labelObject = b.t.make("Label", help);
    auto* instruction = help->addComponent<game::InstructionButton>();
    instruction->txt = engine::Ref<engine::Text>(labelObject->addComponent<engine::Text>());
    b.t.frames(1);
    reset->Highlight();
    b.seconds(1);
    EXPECT_NEAR(button->transform().localScale().x, 2.4f, 1e-3);
    // The label breathes without any call to start it, while the button waits for Highlight. Its
    // cycle lasts 1 s, so it is back at full size here and at 0.8 half a second later.
    EXPECT_NEAR(labelObject->transform().localScale().x, 1.0f, 1e-3) << "0.5 s down, 0.5 s up";
    b.seconds(0.5);
    EXPECT_GT(button->transform().localScale().x, 2.01f) << "on its way back";
    EXPECT_LT(button->transform().localScale().x, 2.39f);
    EXPECT_NEAR(labelObject->transform().localScale().x, 0.8f, 1e-3);
    reset->setEnabled(false);
    // Checked with no frame in between: disabling restores the scale at once, from the middle of a
    // pulse. The half second that follows shows nothing moves it again.
    EXPECT_EQ(button->transform().localScale(), Vec3(2));
    EXPECT_FALSE(reset->mySequence->isActive());
    b.seconds(0.5);
    EXPECT_EQ(button->transform().localScale(), Vec3(2));
    instruction->setTitle("Tap");
    EXPECT_EQ(labelObject->getComponent<engine::Text>()->text, "Tap");
}

TEST(VideoModeTrigger, PicksTheListsOfTheGameStatesVideoMode) {
    for (bool video : {false, true}) {
        Bench b;
        b.t.make("GameManager")->addComponent<game::GameManager>()->videoMode = video;
        auto* trigger = b.t.make("Switch")->addComponent<game::VideoModeTrigger>();
        std::vector<std::string> ran;
        // All four lists are filled before the first frame, or the start events would be missed.
        // Each listener writes its own name, so a call from the wrong list shows up as well as a
        // missing one.
        trigger->onStart1.addListener([&] { ran.push_back("start1"); });
        trigger->onStart2.addListener([&] { ran.push_back("start2"); });
        trigger->onUpdate1.addListener([&] { ran.push_back("update1"); });
        trigger->onUpdate2.addListener([&] { ran.push_back("update2"); });
        // Two frames give one start and two updates, with the start ahead of the first update.
        b.t.frames(2);
        const std::vector<std::string> expected = video ? std::vector<std::string>{"start1", "update1", "update1"}
                                                        : std::vector<std::string>{"start2", "update2", "update2"};
        EXPECT_EQ(ran, expected);
    }
}

TEST(CursorManager, TheCursorFollowsThePointerAndClicksOnRelease) {
    Bench b;
    engine::GameObject* canvas = b.t.make("Canvas");
    engine::RectTransform::of(*canvas);
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* cursor = b.t.make("Cursor", canvas);
    engine::RectTransform::of(*cursor);
    cursor->addComponent<engine::Image>();
    cursor->addComponent<engine::Animator>()->setController("Cursor");
    auto* manager = cursor->addComponent<game::CursorManager>();
    EXPECT_TRUE(manager->IsRenderModeNotCamera());
    EXPECT_TRUE(manager->IsImageNotPresent());
    b.t.world.input.queuePointer(engine::PointerEvent::Kind::Down, {300, 500});
    b.t.frames(1);
    // Far from where the pointer went down, so a cursor that only jumped to the press would fail.
    // Each event gets its own frame.
    b.t.world.input.queuePointer(engine::PointerEvent::Kind::Move, {700, 1200});
    b.t.frames(1);
    // On this canvas the cursor's world position is compared directly with the pointer's pixels.
    const Vec3 p = cursor->transform().position();
    EXPECT_NEAR(p.x, 700, 1e-3);
    EXPECT_NEAR(p.y, 1200, 1e-3);
    b.t.world.input.queuePointer(engine::PointerEvent::Kind::Up, {700, 1200});
    b.t.frames(2);
    EXPECT_EQ(cursor->getComponent<engine::Animator>()->currentStateName(), "Click");
}
