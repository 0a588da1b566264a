#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/GameConstants.h"
#include "game/world/WorldLevelNode.h"
#include "game/world/WorldProgress.h"
#include "game/world/WorldProgressUpdater.h"

using game::WorldProgress;
using Look = WorldProgress::NodeLook;

// The place in the group is the level index modulo the group size: nodes up to that place are
// finished and the one after it is next. Level 13 in groups of 5 has place 3, so nodes 0 to 3 are
// finished and node 4 is next. Level 9 has place 4, the last, so no next node is left and the last
// node becomes the boss.
TEST(WorldProgress, NodeLooksFollowTheCurrentLevelsPlaceInItsGroup) {
    constexpr Look F{true, false, false};   // finished
    constexpr Look N{false, true, false};   // next
    constexpr Look D{false, false, false};  // not reached
    constexpr Look FB{true, false, true};   // finished, and the boss of a group about to end
    struct Case {
        int currentLevel;
        int groupSize;
        std::vector<Look> nodes;
    } cases[] = {
        {0, 5, {F, N, D, D, D}},    // the first level
        {2, 5, {F, F, F, N, D}},
        {4, 5, {F, F, F, F, FB}},   // the last of a group: nothing next, the boss fires
        {5, 5, {F, N, D, D, D}},    // the first of the next group
        {13, 5, {F, F, F, F, N}},
        {9, 5, {F, F, F, F, FB}},
        {0, 1, {FB}},               // one level per group: every level is a boss
        {7, 1, {FB}},
        {1, 3, {F, F, N}},
        {3, 0, {FB}},               // a size below one is taken as one
    };
    for (const Case& c : cases) {
        std::vector<Look> got;
        for (int i = 0; i < static_cast<int>(c.nodes.size()); ++i) got.push_back(WorldProgress::LookOf(i, c.currentLevel, c.groupSize));
        EXPECT_EQ(got, c.nodes) << "level " << c.currentLevel << ", groups of " << c.groupSize;
    }
}

namespace {

// A world row under the game core: a node template with an icon and an animated first child.
struct RowWorld {
    CoreWorld core{options()};
    engine::GameObject* templ = nullptr;
    engine::GameObject* row = nullptr;
    WorldProgress* progress = nullptr;
    // Three distinct sprites let a test tell from the icon alone which look a node was given.
    engine::SpritePtr plain = engine::Sprite::circle(40), done = engine::Sprite::ring(40, 6), next = engine::Sprite::roundedRect(40, 40, 8);

    static CoreOptions options() {
        CoreOptions o;
        o.levels = 12;
        return o;
    }
    RowWorld() {
        engine::GameObject* canvas = core.t.make("Canvas");
        canvas->addComponent<engine::Canvas>();
        templ = core.t.make("NodeTemplate", canvas);
        engine::RectTransform::of(*templ);
        auto* node = templ->addComponent<game::WorldLevelNode>();
        engine::GameObject* anim = core.t.make("Anim", templ);
        anim->addComponent<engine::Animator>()->setController("WorldNode");
        node->innerIcon = core.t.make("Icon", anim)->addComponent<engine::Image>();
        node->txtNumber = core.t.make("Number", anim)->addComponent<engine::Text>();
        templ->setActive(false);

        row = core.t.make("WorldRow", canvas);
        row->setActive(false);
        engine::RectTransform::of(*row).setSizeDelta({700, 140});
        row->addComponent<engine::GridLayoutGroup>()->cellSize = {120, 120};
        progress = row->addComponent<WorldProgress>();
        progress->gameController = core.controller;
        progress->levelNodeTemplate = node;
        progress->defaultIcon = plain;
        progress->finishedLevelIcon = done;
        progress->nextLevelIcon = next;
        row->setActive(true);
    }
    std::vector<engine::GameObject*> nodes() const {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < row->childCount(); ++i)
            if (!row->child(i)->destroyPending()) out.push_back(row->child(i));
        return out;
    }
    static engine::Image* icon(engine::GameObject* n) { return n->getComponent<game::WorldLevelNode>()->innerIcon.get(); }
    static std::string state(engine::GameObject* n) { return n->child(0)->getComponent<engine::Animator>()->currentStateName(); }
};

}  // namespace

TEST(WorldProgress, TheRowShowsFinishedNextAndBossNodesForLevelsOneFiveAndSix) {
    RowWorld w;
    w.core.frames(3);
    struct Case {
        int levelIndex;
        std::vector<const char*> looks;  // f finished, n next, d not reached, b finished boss
    } cases[] = {
        {0, {"f", "n", "d", "d", "d"}},
        {4, {"f", "f", "f", "f", "b"}},
        {5, {"f", "n", "d", "d", "d"}},
    };
    for (const Case& c : cases) {
        // Every level start redraws the row.
        w.core.controller->SetupGame(c.levelIndex);
        w.core.seconds(0.6);
        std::vector<engine::GameObject*> nodes = w.nodes();
        ASSERT_EQ(nodes.size(), 5u) << c.levelIndex;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::string look = c.looks[i];
            const std::string at = "level index " + std::to_string(c.levelIndex) + ", node " + std::to_string(i);
            EXPECT_EQ(nodes[i]->name, std::to_string(c.levelIndex)) << at;
            EXPECT_TRUE(nodes[i]->activeSelf()) << at;
            engine::Image* icon = RowWorld::icon(nodes[i]);
            if (look == "f" || look == "b") {
                EXPECT_EQ(icon->color, w.progress->finishedColor) << at;
                EXPECT_EQ(icon->sprite, w.done) << at;
            } else if (look == "n") {
                EXPECT_EQ(icon->color, w.progress->nextColor) << at;
                EXPECT_EQ(icon->sprite, w.next) << at;
            } else {
                EXPECT_EQ(icon->color, engine::Color::white()) << at;
                EXPECT_EQ(icon->sprite, w.plain) << at;
            }
            const char* expectedState = look == "n" ? "Next" : look == "b" ? "Boss" : "Idle";
            EXPECT_EQ(RowWorld::state(nodes[i]), expectedState) << at;
            // Each node shows the number of its level: 1 to 5 in the first group, 6 to 10 in the second.
            EXPECT_EQ(nodes[i]->getComponent<game::WorldLevelNode>()->txtNumber->text, std::to_string(c.levelIndex / 5 * 5 + static_cast<int>(i) + 1)) << at;
        }
        // The grid has placed the nodes side by side.
        EXPECT_LT(engine::RectTransform::of(*nodes[0]).anchoredPosition().x, engine::RectTransform::of(*nodes[1]).anchoredPosition().x);
    }
}

// The award arrives while an earlier drawing still has its separation pending. That leftover must
// not move the new last node as well: one separation adds 60 to its x, two would add 120.
TEST(WorldProgress, ARewardedAwardRedrawsAndTheSeparatedLastNodeMovesApartOnce) {
    RowWorld w;
    w.progress->separateLastNode = true;
    w.progress->separatedNodePositionOffset = 60;
    engine::SpritePtr boss = engine::Sprite::circle(60);
    w.progress->separatedNodeSpriteOverride = boss;
    w.progress->separatedNodeColorOverride = engine::Color(1, 0, 0, 1);
    // Drawn 0.05 s after it was switched on and again at the level start 0.2 s in; that
    // drawing's separation is still waiting when the award comes.
    w.core.seconds(0.25);
    std::vector<engine::GameObject*> before = w.nodes();
    ASSERT_EQ(before.size(), 5u);

    game::EventManager::TriggerEvent(game::GameConstants::GameEvents::REWARDED_AD_AWARDED, game::EventParam());
    w.core.frames(1);
    std::vector<engine::GameObject*> after = w.nodes();
    ASSERT_EQ(after.size(), 5u);
    // The old pointer is compared only as an address, as its node may already be destroyed.
    EXPECT_NE(after[0], before[0]) << "the row is rebuilt from new nodes";
    // Read one frame after the award, when the grid has placed the new node but the separation has
    // not moved it yet.
    const float laidOut = engine::RectTransform::of(*after[4]).anchoredPosition().x;
    w.core.seconds(0.3);
    // An enabled grid would put the last node back into its cell at the next layout, so the offset
    // needs the grid off.
    EXPECT_FALSE(w.progress->grid->enabled());
    EXPECT_FLOAT_EQ(engine::RectTransform::of(*after[4]).anchoredPosition().x, laidOut + 60);
    EXPECT_EQ(RowWorld::icon(after[4])->sprite, boss);
    EXPECT_EQ(RowWorld::icon(after[4])->color, engine::Color(1, 0, 0, 1));

    // Switched off, the row leaves its grid on for the next time.
    w.row->setActive(false);
    // A grid left off would not lay out the nodes of the next drawing.
    EXPECT_TRUE(w.progress->grid->enabled());
}

// The updater has to run the layout without leaving the grid enabled. Node 2 is pushed 300 units
// out of its cell with the grid off, and one frame later it must be back at its old position while
// the grid is still off.
TEST(WorldProgressUpdater, ARowWhoseGridIsOffIsLaidOutOnceMoreEveryFrame) {
    RowWorld w;
    // Lets the row finish drawing, so that the position read below is the settled one.
    w.core.seconds(0.3);
    auto* updater = w.core.t.make("Updater")->addComponent<game::WorldProgressUpdater>();
    updater->worldProgress = w.progress;
    std::vector<engine::GameObject*> nodes = w.nodes();
    ASSERT_EQ(nodes.size(), 5u);
    const engine::Vec2 placed = engine::RectTransform::of(*nodes[2]).anchoredPosition();
    w.progress->grid->setEnabled(false);
    engine::RectTransform::of(*nodes[2]).setAnchoredPosition(placed + engine::Vec2(300, 0));
    w.core.frames(1);
    EXPECT_FALSE(w.progress->grid->enabled());
    EXPECT_EQ(engine::RectTransform::of(*nodes[2]).anchoredPosition(), placed);
}
