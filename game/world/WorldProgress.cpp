/*
 * Draws a row of level nodes for the group the current level falls in, and redraws it from scratch
 * on each trigger. Enabling schedules a draw after a short delay, while a level start or an ad
 * award draws at once; each way ends in DrawNodes, which clears the row, copies the template once
 * per node and asks LookOf how that node looks. With separateLastNode set, a routine later
 * switches the grid off and shifts the last node. The grid is therefore shared state: it has to be
 * on again before a new row is laid out.
 */
#include "game/world/WorldProgress.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/time/Routine.h"
#include "engine/time/World.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

FD_COMPONENT(WorldProgress);

void WorldProgress::visit(engine::Fields& f) {
    f("gameController", gameController);
    f.within("groupSize", groupSize, 1, 100);
    f("levelNodeTemplate", levelNodeTemplate);
    f("defaultIcon", defaultIcon);
    f("finishedLevelIcon", finishedLevelIcon);
    f("nextLevelIcon", nextLevelIcon);
    f("finishedColor", finishedColor);
    f("nextColor", nextColor);
    f("separateLastNode", separateLastNode);
    f("separatedNodePositionOffset", separatedNodePositionOffset);
    f("separatedNodeSpriteOverride", separatedNodeSpriteOverride);
    f("separatedNodeColorOverride", separatedNodeColorOverride);
}

// Works on places within the group, and the current level itself counts as finished. With
// groupSize 5, level index 6 gives p 1 and n 2: nodes 0 and 1 are finished and node 2 is next.
// Index 4 gives p 4 and n 0: all five are finished, none is next because the next level opens
// another group, and node 4 is the boss.
WorldProgress::NodeLook WorldProgress::LookOf(int i, int currentLevel, int groupSize) {
    if (groupSize < 1) groupSize = 1;
    if (currentLevel < 0) currentLevel = 0;
    const int p = currentLevel % groupSize;
    const int n = (currentLevel + 1) % groupSize;
    NodeLook look;
    look.finished = i <= p;
    look.next = i == n && i != 0;
    look.boss = i == groupSize - 1 && n == 0;
    return look;
}

void WorldProgress::OnEnable() {
    EventManager::StartListening(GameConstants::GameEvents::REWARDED_AD_AWARDED, this, &WorldProgress::OnAwarded);
    // The current level changes with every start; the row follows it.
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &WorldProgress::onLevelStarted);
    grid = gameObject()->getComponent<engine::GridLayoutGroup>();
    startRoutine(drawAfter(0.05f));
}

void WorldProgress::OnDisable() {
    // SeparateLastNode may have left the grid off; this way the next enabling starts with it on.
    setGrid(true);
    EventManager::StopListening(GameConstants::GameEvents::REWARDED_AD_AWARDED, this, &WorldProgress::OnAwarded);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &WorldProgress::onLevelStarted);
}

void WorldProgress::OnAwarded(EventParam&) {
    setGrid(true);
    DrawNodes();
}

void WorldProgress::onLevelStarted(EventParam&) {
    setGrid(true);
    DrawNodes();
}

void WorldProgress::setGrid(bool on) {
    if (engine::GridLayoutGroup* g = grid.get()) g->setEnabled(on);
}

engine::Routine WorldProgress::drawAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    DrawNodes();
}

// Everything under the row goes, so a template kept among its children would be destroyed too.
void WorldProgress::DestroyAllChildren() {
    engine::GameObject* row = gameObject();
    for (int i = row->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = row->child(i);
        // Off at once, so the grid lays out only the new nodes; gone at the end of the frame.
        child->setActive(false);
        engine::World::current().destroy(child);
    }
}

void WorldProgress::DrawNodes() {
    // A separation still waiting belongs to the old row; it must not shift the new one too.
    if (separating_) stopRoutine(separating_);
    DestroyAllChildren();
    setGrid(true);
    WorldLevelNode* templ = levelNodeTemplate.get();
    // A row placed from its own content file cannot point at the scene's controller: use the game's.
    const GameController* controller = gameController.get();
    if (!controller)
        if (GameManager* gm = GameManager::InstanceIfExists()) controller = gm->gameController.get();
    if (!templ || !controller) return;
    const int c = controller->currentLevel;
    // The same lower bound as in LookOf; the node numbers below divide by size, so it must not be
    // 0.
    const int size = groupSize < 1 ? 1 : groupSize;
    // With c 7 and size 5 the numbers shown run from 7 - 2 + 0 + 1 = 6 up to 10.
    for (int i = 0; i < size; ++i) {
        engine::GameObject* copy = engine::World::current().instantiate(*templ->gameObject(), gameObject());
        // All nodes of a row share this name, the index of the current level and not their own
        // place.
        copy->name = std::to_string(c);
        copy->setActive(true);
        WorldLevelNode* node = copy->getComponent<WorldLevelNode>();
        engine::Image* icon = node ? node->innerIcon.get() : nullptr;
        if (icon) icon->sprite = defaultIcon;
        // The number a player knows the level by: the group's first level plus the node's place.
        if (engine::Text* number = node ? node->txtNumber.get() : nullptr) number->text = std::to_string(c - c % size + i + 1);
        engine::Animator* animator = copy->childCount() ? copy->child(0)->getComponent<engine::Animator>() : nullptr;
        const NodeLook look = LookOf(i, c, size);
        if (look.finished && icon) {
            icon->color = finishedColor;
            if (finishedLevelIcon) icon->sprite = finishedLevelIcon;
        }
        if (look.next) {
            if (icon) {
                icon->color = nextColor;
                icon->sprite = nextLevelIcon;
            }
            if (animator) {
                animator->setEnabled(true);
                animator->setTrigger("next");
            }
        }
        // Boss needs n to be 0 and next needs it not to be, so an animator gets at most one of the
        // two triggers per draw.
        if (look.boss && animator) {
            animator->setEnabled(true);
            animator->setTrigger("boss");
        }
    }
    // The handle is kept so that the next DrawNodes can stop this routine if it is still waiting.
    if (separateLastNode) separating_ = startRoutine(SeparateLastNode());
}

engine::Routine WorldProgress::SeparateLastNode() {
    // The pause gives the grid time to place the new nodes. It is switched off only then, because
    // an active grid would put the shifted node back in line.
    co_await engine::WaitForSeconds(0.1f);
    setGrid(false);
    engine::GameObject* row = gameObject();
    // The last live node: children being destroyed are already off.
    engine::GameObject* last = nullptr;
    for (int i = row->childCount() - 1; i >= 0 && !last; --i)
        if (!row->child(i)->destroyPending()) last = row->child(i);
    if (last) {
        engine::RectTransform& rt = engine::RectTransform::of(*last);
        rt.setAnchoredPosition(rt.anchoredPosition() + engine::Vec2(separatedNodePositionOffset, 0));
        if (engine::Image* image = last->getComponentInChildren<engine::Image>()) {
            image->color = separatedNodeColorOverride;
            image->sprite = separatedNodeSpriteOverride;
        }
    }
    engine::RectTransform& own = engine::RectTransform::of(*row);
    own.setAnchoredPosition(engine::Vec2(0, own.anchoredPosition().y));
}

}  // namespace game
