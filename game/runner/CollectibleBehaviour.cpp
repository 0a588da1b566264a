/*
 * Moves one item through its life: lying on the track, following in the stack, then knocked off or
 * handed to a judge. Trigger contacts enter through onContact, which picks one reaction by the
 * partner's tag and mostly starts a routine for it. Those routines and Update communicate through
 * shared fields: `target` says what to follow, `changeable` blocks gates while a change runs, and
 * `isCollected` and `destroyed` choose between following and flying off. The object's own tag
 * matters too, since other items join on touching something tagged inStack. The stack parent
 * learns of a join by event and of a departure through leaveStack.
 */
#include "game/runner/CollectibleBehaviour.h"

#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderFields.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollectedObjectsParent.h"
#include "game/runner/DressController.h"
#include "game/runner/GirlController.h"
#include "game/runner/RootController.h"
#include "game/runner/RunnerAnimation.h"
#include "game/runner/RunnerSound.h"

namespace game {

FD_COMPONENT(CollectibleBehaviour);

namespace {
// Constants, so that the tag checks of the follow rule (every item, every frame) need no call.
constexpr std::string_view kInStack = "inStack";
constexpr std::string_view kGirl = "girl";
}  // namespace

void CollectibleBehaviour::visit(engine::Fields& f) {
    f("rootController", rootController);
    f("objectIndex", objectIndex);
    f("target", target);
    f("isCollected", isCollected);
    f("collectiblesParent", collectiblesParent);
    f("followSpeed", followSpeed);
    f("joinFactor", joinFactor);
    f("destroySpeed", destroySpeed);
    f("changeable", changeable);
    f("firstChild", firstChild);
    f("isFinished", isFinished);
    f("destroyed", destroyed);
    f("isDrees", isDrees);
    f("clothAnimator", clothAnimator);
    f("patternName", patternName);
    f("fabricCollider", fabricCollider);
    f("DressCollider", DressCollider);
    f("girlController", girlController);
    f("dressMat", dressMat);
    f("dressController", dressController);
    f("destroyedPos", destroyedPos);
}

void CollectibleBehaviour::Awake() {
    collectibleBehaviour = this;
    clothAnimator = getComponent<engine::Animator>();
    // Content names shapes by object, which cannot tell two shapes of one object apart: unset
    // shapes are the item's own, the fabric one first, the dress one second.
    const std::vector<engine::Collider*> shapes = gameObject()->getComponents<engine::Collider>();
    if (!fabricCollider && !shapes.empty()) fabricCollider = shapes[0];
    if (!DressCollider && shapes.size() > 1) DressCollider = shapes[1];
    changeable = true;
    engine::GameObject* self = gameObject();
    // The item's children are its models in stage order, so the child index is the clothing stage
    // and only the current one is shown.
    for (int i = 0; i < self->childCount(); ++i) showModel(i, i == objectIndex);
    dressController = self->childCount() > 0 ? self->child(0)->getComponent<DressController>() : nullptr;
}

engine::GameObject* CollectibleBehaviour::stackParent() const {
    if (engine::GameObject* p = collectiblesParent.get()) return p;
    RootController* runner = rootController.get();
    return runner ? runner->CollectiblesParent.get() : nullptr;
}

// An index outside the children is ignored, so a stage without a model simply shows nothing.
void CollectibleBehaviour::showModel(int index, bool shown) {
    engine::GameObject* self = gameObject();
    if (index >= 0 && index < self->childCount()) self->child(index)->setActive(shown);
}

void CollectibleBehaviour::removeShape(engine::Collider* shape) {
    if (!shape) return;
    // Off at once, so no later contact of this physics step sees it; gone at the end of the frame.
    shape->setEnabled(false);
    engine::destroy(shape);
}

void CollectibleBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* g = other.gameObject()) onContact(*g);
}

void CollectibleBehaviour::onContact(engine::GameObject& other) {
    // A successful join sets isCollected, so the same contact goes on to the tests below; none of
    // them matches a partner tagged inStack.
    if (other.compareTag(kInStack) && !isCollected && !destroyed) joinToStack();
    // Items lying on the track react to nothing else.
    if (!isCollected) return;

    // The head of the stack keeps its look: a clothing gate never turns it into a dress that would
    // leave the stack for a judge.
    if (other.compareTag("Transformer") && changeable && !firstChild) {
        startRoutine(changeCloths());
    } else if (other.compareTag("PatternChanger") && changeable) {
        startRoutine(changePattern(&other));
    } else if (other.compareTag("Obstacle") && !firstChild && isCollected && !destroyed) {
        // Retagged before the routine starts, so that nothing joins the stack by touching a piece
        // that is leaving it.
        gameObject()->tag = "Destroyed";
        startRoutine(obstacleEffect());
    } else if (other.compareTag(kGirl) && !isFinished) {
        if (objectIndex < kFirstDressStage) {
            target = gameObject();
        } else {
            engine::Collider* shape = other.getComponent<engine::Collider>();
            // A judge whose shape was removed in this step has been taken by another dress.
            if (!shape || !shape->enabled() || shape->destroyPending()) return;
            removeShape(shape);
            startRoutine(goToGirls(&other));
        }
    } else if (other.compareTag("FinishLine")) {
        // Raised for each stacked item that crosses the line, whereas the runner's finish routine
        // starts only while finishTrigger is unset.
        EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::REACHED_FINISH, EventParam());
        engine::Log::info("FinishLine");
        RootController* runner = rootController.get();
        if (runner && !runner->finishTrigger) startRoutine(RootController::finishBehCRT(runner));
        // Stages 0 and 1 are still fabric and play the destroy animation at the line; dresses do
        // not.
        if (objectIndex <= 1) playAnimation(clothAnimator.get(), "DestroyCollectedAnimation");
    }
}

// Puts the item behind the current last child. Nothing happens without a stack parent or with an
// empty one, as there is no tail to follow; the item stays on the track and can try again at a
// later contact.
void CollectibleBehaviour::joinToStack() {
    engine::GameObject* parent = stackParent();
    if (!parent || parent->childCount() == 0) return;
    if (objectIndex > 0) joinFactor = kDressGap;
    // The tail must be read before the item is parented, or the item would find itself as the last
    // child.
    engine::GameObject* tail = parent->child(parent->childCount() - 1);
    target = tail;
    engine::GameObject* self = gameObject();
    self->setParent(parent, true);
    self->setAsLastSibling();
    // A tail at local z 4.5 puts a stage 0 item with the default gap of 1.5 at 6, and an item of a
    // later stage at 7.5.
    self->transform().setLocalPosition(tail->transform().localPosition() + engine::Vec3(0, 0, joinFactor));
    // Raised after the parenting because the stack's listener takes its last child as the
    // newcomer.
    EventManager::TriggerEvent(GameConstants::GameEvents::COLLECTIBLE_PICKED, EventParam());
    EventManager::TriggerEvent(GameConstants::GameEvents::COLLECTIBLE_PICKUP, EventParam());
    isCollected = true;
    changeable = true;
    self->tag = kInStack;
    RunnerSound::Play("pickup_item");
}

// Finds the stack through the current parent, so it must run before the item is detached. An item
// lying on the track has no such parent component and tells no one.
void CollectibleBehaviour::leaveStack() {
    engine::GameObject* parent = gameObject()->parent();
    if (auto* stack = parent ? parent->getComponent<CollectedObjectsParent>() : nullptr) stack->itemLeft(*gameObject());
}

// Covers items destroyed while still in the stack, such as a dress given to a judge. A knocked-off
// item has already been detached, so for it this does nothing.
void CollectibleBehaviour::OnDestroy() { leaveStack(); }

// Links to the sibling just before this one. The first child has none (0 - 1 is -1) and gets no
// target.
void CollectibleBehaviour::updateTarget() {
    engine::GameObject* self = gameObject();
    engine::GameObject* parent = self->parent();
    const int before = self->siblingIndex() - 1;
    target = parent && before >= 0 && before < parent->childCount() ? parent->child(before) : nullptr;
}

void CollectibleBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    if (destroyed) {
        engine::Transform& t = transform();
        // Eases toward the point chosen in obstacleEffect. At the default speed of 3 and 60 frames
        // a second, each frame covers 5% of the remaining way.
        t.setPosition(glm::mix(t.position(), destroyedPos, engine::math::clamp01(destroySpeed * dt)));
        return;
    }
    if (isCollected && !firstChild) SmoothMovement();
}

void CollectibleBehaviour::SmoothMovement() {
    if (destroyed) return;
    // At speed 12 and 60 frames a second this is 0.2, a fifth of the gap per frame. The clamp
    // makes a frame longer than 1/12 second land on the goal instead of overshooting it.
    const float t = engine::math::clamp01(followSpeed * engine::Time::deltaTime());
    engine::GameObject* to = target.get();
    // A target that no longer exists is replaced by the sibling before this item, which closes the
    // gap in the chain.
    if (!to) {
        updateTarget();
        to = target.get();
        if (!to) return;
    }
    engine::Transform& self = transform();
    // Behind a stacked item the work is done in the stack parent's local space, so the parent's
    // own forward motion adds no lag. Each item takes the sideways position of the one ahead a
    // little late, which makes steering ripple down the stack.
    if (to->compareTag(kInStack)) {
        engine::GameObject* parent = stackParent();
        engine::Vec3 targetLocal = to->parent() == parent || !parent
                                       ? to->transform().localPosition()
                                       : parent->transform().inverseTransformPoint(to->transform().position());
        engine::Vec3 local = self.localPosition();
        engine::Vec3 goal(targetLocal.x, local.y, targetLocal.z + joinFactor);
        self.setLocalPosition(local + (goal - local) * t);
        return;
    }
    // Other targets, such as a pattern gate or a judge, are approached in world space.
    engine::Vec3 pos = self.position();
    engine::Vec3 at = to->transform().position();
    engine::Vec3 goal;
    if (to->compareTag(kGirl)) {
        goal = engine::Vec3(at.x, pos.y + 1, at.z);  // climbs a little every frame on the way
    } else if (objectIndex == 0) {
        goal = engine::Vec3(at.x, pos.y, at.z);
    } else {
        // Later stages only go halfway sideways and one unit past the target: a target at x 4, z
        // 10 gives x 2, z 11.
        goal = engine::Vec3(at.x * 0.5f, pos.y, at.z + 1);
    }
    self.setPosition(pos + (goal - pos) * t);
}

engine::Routine CollectibleBehaviour::changeCloths() {
    engine::GameObject* self = gameObject();
    // The last stage is the child count minus one: with 4 models, an item at stage 3 stops here
    // unchanged.
    if (objectIndex + 1 >= self->childCount()) {
        engine::Log::warning(self->name + " has no model for clothing stage " + std::to_string(objectIndex + 1));
        co_return;
    }
    // Stays off until the routine ends a second later, so one gate cannot raise the stage twice
    // and a pattern gate is ignored meanwhile.
    changeable = false;
    showModel(objectIndex, false);
    objectIndex += 1;
    joinFactor = kDressGap;
    // The fabric shape goes at the first change and the dress shape takes over; on later changes
    // the reference is already empty.
    if (fabricCollider) removeShape(fabricCollider.get());
    if (engine::Collider* dress = DressCollider.get()) dress->setEnabled(true);
    // isDrees makes each item count once: reaching stage 2 raises the runner's dresscount, stage 3
    // does not raise it again.
    if (objectIndex > 1 && !isDrees) {
        isDrees = true;
        if (RootController* runner = rootController.get()) runner->dresscount += 1;
    }
    showModel(objectIndex, true);
    dressController = self->child(objectIndex)->getComponent<DressController>();
    playAnimation(clothAnimator.get(), "ChangePatternAnimation");
    co_await engine::WaitForSeconds(1.0f);
    changeable = true;
}

engine::Routine CollectibleBehaviour::changePattern(engine::Ref<engine::GameObject> gate) {
    engine::Ref<engine::GameObject> remembered = target;
    // With the gate as target, SmoothMovement draws the item toward it during the first wait.
    target = gate;
    changeable = false;
    co_await engine::WaitForSeconds(objectIndex == 0 ? 0.25f : 0.1f);
    // The pattern is the gate object's name. If the gate has gone during the wait, the former name
    // stays.
    if (engine::GameObject* g = gate.get()) patternName = g->name;
    // If the remembered object was destroyed meanwhile, this restores an empty target and
    // SmoothMovement links the item anew.
    target = remembered;
    // Gates stay blocked through this second wait as well, 0.5 seconds in all for stage 0 and 0.35
    // for later stages.
    co_await engine::WaitForSeconds(0.25f);
    changeable = true;
}

engine::Routine CollectibleBehaviour::obstacleEffect() {
    engine::GameObject* self = gameObject();
    engine::Log::info(self->name + "==>" + self->tag);
    if (engine::Collider* dress = DressCollider.get(); dress && dress->enabled()) removeShape(dress);
    if (fabricCollider) removeShape(fabricCollider.get());
    changeable = false;
    // Clearing isCollected ends all reactions to contacts, and setting `destroyed` keeps the item
    // from joining again and switches Update to the flight.
    isCollected = false;
    destroyed = true;
    target = nullptr;
    // Must come before the detaching below, since the stack is found through the parent.
    leaveStack();
    self->setParent(nullptr, true);
    // The piece flies off the track: a shadow on its model would rise with it.
    for (int i = 0; i < self->childCount(); ++i) {
        if (engine::GameObject* shadow = self->child(i)->find("Shadow")) shadow->setActive(false);
    }
    const engine::Vec3 at = transform().position();
    EventParam knocked;
    knocked.paramObj = self;
    EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::COLLECTIBLE_KNOCKED_OFF, knocked);
    // The goal lies 20 units up and some way ahead, with x drawn around the middle of the world
    // and not around the item's own x.
    destroyedPos = engine::Vec3(static_cast<float>(engine::Random::range(-6, 6)), at.y + 20,
                                at.z + static_cast<float>(engine::Random::range(5, 10)));
    playAnimation(clothAnimator.get(), "DestroyCollectedAnimation");
    // The time the flight is visible; at the default destroySpeed the piece covers about 95% of
    // the way before it is removed.
    co_await engine::WaitForSeconds(1.0f);
    destroyed = false;
    engine::destroy(gameObject());
}

engine::Routine CollectibleBehaviour::goToGirls(engine::Ref<engine::GameObject> girl) {
    engine::GameObject* judge = girl.get();
    if (!judge) co_return;
    girlController = judge->getComponent<GirlController>();
    // Set before the wait, so that touching a second judge on the way does not start another
    // handover.
    isFinished = true;
    target = girl;
    co_await engine::WaitForSeconds(0.15f);
    if (GirlController* g = girlController.get()) {
        // The judge gets its reference to this item before ChangeClothes is called, and the item
        // is destroyed right after that call.
        g->collectible = this;
        g->ChangeClothes();
    }
    engine::destroy(gameObject());
}

}  // namespace game
