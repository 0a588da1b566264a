#include "game/autoplay/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/InputManager.h"
#include "game/runner/RootController.h"

namespace game {

namespace {
constexpr float kPieceHalfWidth = 0.5f;
constexpr float kSafety = 0.35f;      // extra room kept from an obstacle's side
constexpr float kReaction = 0.6f;     // seconds of lead on top of the stack's own lag
constexpr float kStep = 0.1f;         // lanes are tried this far apart
const engine::Vec2 kGrip{540, 500};   // where the finger goes down
constexpr float kEdge = 70;           // lift and press again before the pointer leaves the screen
constexpr float kBotMostPixels = 6;
constexpr float kHumanSlack = 0.12f;  // world units: closer than this to its lane a hand holds still   // the bot's fastest sideways drag, reference pixels a frame

template <class F> void forEachTagged(engine::GameObject& root, const char* tag, F&& f) {
    root.forEachInHierarchy([&](engine::GameObject& g) {
        if (g.compareTag(tag)) f(g);
    });
}
}  // namespace

void BotPilot::begin(engine::GameObject& level, RootController& runner, double delay) {
    runner_ = &runner;
    obstacles_.clear();
    pieces_.clear();
    finishZ_ = 1e9f;
    forEachTagged(level, "Obstacle", [&](engine::GameObject& g) {
        for (engine::Collider* c : g.getComponents<engine::Collider>()) {
            engine::Aabb b = c->bounds();
            obstacles_.push_back({b.min.x, b.max.x, b.min.z, b.max.z, g.name});
        }
    });
    forEachTagged(level, "collectible", [&](engine::GameObject& g) { pieces_.emplace_back(&g); });
    passing_.assign(pieces_.size(), Passing());
    missed_ = 0;
    forEachTagged(level, "FinishLine", [&](engine::GameObject& g) { finishZ_ = std::min(finishZ_, g.transform().position().z); });
    startAt_ = session_.gameTime() + delay;
    held_ = dragging_ = false;
    goal_ = 0;
    seen_.clear();
}

void BotPilot::setHand(Hand hand, uint64_t seed) {
    hand_ = hand;
    slips_.seed(static_cast<std::minstd_rand::result_type>(seed % 2147483646u + 1));
}

void BotPilot::pressAt(engine::Vec2 at) {
    pointer_ = at;
    session_.pointerDown(at);
    held_ = true;
    dragging_ = false;
}

void BotPilot::release() {
    if (held_) session_.pointerUp(pointer_);
    held_ = dragging_ = false;
}

bool BotPilot::blocked(float x, float zLo, float zHi, float margin) const {
    for (const Box& b : obstacles_)
        if (b.z1 >= zLo && b.z0 <= zHi && x >= b.x0 - margin && x <= b.x1 + margin) return true;
    return false;
}

float BotPilot::chooseGoal(const RootController& runner, float headX, float headZ, float tailZ) const {
    const float speed = std::max(runner.forwardSpeed, 1.0f);
    // The stack trails behind the head and swings across behind it: an obstacle between the tail
    // and the head is still in the way of a lane change.
    const float zLo = tailZ - 1.2f;
    // The tail follows a move of the head after one follow lag per piece; obstacles the head will
    // reach within that time (and a little more) decide the lane now.
    const float zHi = headZ + speed * (lag_ + kReaction) + 2.0f;
    const float margin = kPieceHalfWidth + kSafety;
    const int count = static_cast<int>(std::floor(runner.xOffset * 2 / kStep)) + 1;
    std::vector<float>& xs = xs_;
    std::vector<char>& free = free_;
    xs.assign(static_cast<size_t>(count), 0.0f);
    free.assign(static_cast<size_t>(count), 0);
    int here = 0;
    for (int i = 0; i < count; ++i) {
        xs[i] = -runner.xOffset + i * kStep;
        free[i] = !blocked(xs[i], zLo, zHi, margin);
        if (std::fabs(xs[i] - headX) < std::fabs(xs[here] - headX)) here = i;
    }
    // Stay within the free stretch the stack is in: sweeping across an obstacle knocks pieces off.
    // A head still close to an obstacle's side (on its way out of the way) keeps to the nearest
    // free stretch: heading for the far side would swing the stack across the obstacle.
    int from = here;
    if (!free[here]) {
        int left = here, right = here;
        while (left >= 0 && !free[left]) --left;
        while (right < count && !free[right]) ++right;
        const bool leftOk = left >= 0, rightOk = right < count;
        if (leftOk && rightOk) {
            // The nearer side; on a tie the side it is heading for.
            const float toLeft = headX - xs[left], toRight = xs[right] - headX;
            if (std::fabs(toLeft - toRight) < 0.2f) from = goal_ < headX ? left : right;
            else from = toLeft < toRight ? left : right;
        } else if (leftOk || rightOk) {
            from = leftOk ? left : right;
        }
    }
    int lo = 0, hi = count - 1;
    if (free[from]) {
        lo = hi = from;
        while (lo > 0 && free[lo - 1]) --lo;
        while (hi < count - 1 && free[hi + 1]) ++hi;
    }
    const bool nearFinish = headZ > finishZ_ - 40;
    // Pieces still lying ahead, once per frame.
    std::vector<engine::Vec3>& ahead = ahead_;
    ahead.clear();
    for (const auto& ref : pieces_) {
        engine::GameObject* p = ref.get();
        if (!p || !p->compareTag("collectible")) continue;
        const engine::Vec3 at = p->transform().position();
        if (at.z >= headZ - 0.5f && at.z <= headZ + 28) ahead.push_back(at);
    }
    float best = headX, bestScore = -1e9f;
    for (int i = lo; i <= hi; ++i) {
        if (!free[i]) continue;
        const float x = xs[i];
        float score = -0.02f * std::fabs(x - headX) - 0.005f * std::fabs(x);
        if (nearFinish) score -= 0.5f * std::fabs(x);  // judges stand either side of the middle
        for (const engine::Vec3& at : ahead)
            if (std::fabs(at.x - x) < 1.0f) score += 1.0f / (1.0f + std::max(0.0f, at.z - headZ) / 12.0f);
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

void BotPilot::watchPieces(float headX, float headZ, float tailZ) {
    engine::GameObject* stack = runner_ ? runner_->CollectiblesParent.get() : nullptr;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        engine::GameObject* p = pieces_[i].get();
        Passing& w = passing_[i];
        if (!p || w.reported || !p->compareTag("collectible")) continue;
        const engine::Vec3 at = p->transform().position();
        if (!w.headPassed && headZ >= at.z) {
            w.headPassed = true;
            w.headX = headX;
        }
        if (tailZ < at.z + 1.0f) continue;  // some of the stack still to come by
        w.reported = true;
        ++missed_;
        // The stacked piece that went by closest to it along the track.
        float nearX = headX, nearDz = 1e9f;
        for (int k = 1; stack && k < stack->childCount(); ++k) {
            const engine::Vec3 q = stack->child(k)->transform().position();
            if (std::fabs(q.z - at.z) < nearDz) nearDz = std::fabs(q.z - at.z), nearX = q.x;
        }
        char line[200];
        std::snprintf(line, sizeof line, "Autoplay: %s missed at x %.2f z %.1f: the head passed at x %.2f, the stack at x %.2f",
                      p->name.c_str(), at.x, at.z, w.headX, nearX);
        engine::Log::info(line);
    }
}

void BotPilot::explainKnockOff(const std::string& name) const {
    RootController* r = runner_.get();
    engine::GameObject* stack = r ? r->CollectiblesParent.get() : nullptr;
    engine::GameObject* head = r ? r->rootObject.get() : nullptr;
    if (!stack || !head) return;
    for (int k = 1; k < stack->childCount(); ++k) {
        engine::GameObject* item = stack->child(k);
        if (item->name != name) continue;
        const engine::Vec3 at = item->transform().position();
        const Box* hit = nullptr;
        for (const Box& b : obstacles_)
            if (at.z >= b.z0 - 1 && at.z <= b.z1 + 1 && at.x >= b.x0 - 1 && at.x <= b.x1 + 1) hit = &b;
        const CollectibleBehaviour* c = item->getComponent<CollectibleBehaviour>();
        const engine::GameObject* t = c ? c->target.get() : nullptr;
        char line[240];
        std::snprintf(line, sizeof line,
                      "Autoplay: %s knocked off by %s at x %.2f z %.1f, place %d of %d, following %s, head at x %.2f (goal %.2f)",
                      name.c_str(), hit ? hit->name.c_str() : "?", at.x, at.z, k, stack->childCount() - 1,
                      t ? (t->name + (t->compareTag("inStack") ? "" : " (" + t->tag + ")")).c_str() : "nothing",
                      head->transform().position().x, goal_);
        engine::Log::info(line);
        return;
    }
}

void BotPilot::steer() {
    RootController* r = runner_.get();
    if (!r) return;
    if (r->finishTrigger) {
        release();
        return;
    }
    if (session_.gameTime() < startAt_) return;
    if (!held_) {
        pressAt(kGrip);
        return;
    }
    if (!dragging_) {
        // Up the screen, past the drag threshold: the drag begins with no sideways delta.
        pointer_ += engine::Vec2(0, 40);
        session_.pointerMove(pointer_);
        dragging_ = true;
        dragAt_ = session_.gameTime();
        return;
    }
    if (!r->gameStarted) {
        // A drag that started nothing (pressed while the level was still coming in, or on
        // something over it): lift and press again, as a player does.
        if (session_.gameTime() - dragAt_ > 1.0) release();
        return;
    }
    engine::GameObject* head = r->rootObject.get();
    engine::GameObject* stack = r->CollectiblesParent.get();
    if (!head || !stack) return;
    const engine::Vec3 at = head->transform().position();
    float tailZ = at.z;
    for (int i = 0; i < stack->childCount(); ++i) tailZ = std::min(tailZ, stack->child(i)->transform().position().z);
    watchPieces(at.x, at.z, tailZ);
    lag_ = 0;
    for (int i = 0; i < stack->childCount(); ++i)
        if (const CollectibleBehaviour* item = stack->child(i)->getComponent<CollectibleBehaviour>())
            if (!item->firstChild && item->followSpeed > 0) lag_ += 1.0f / item->followSpeed;
    goal_ = chooseGoal(*r, at.x, at.z, tailZ);

    const float d = hand_ == Hand::Human ? humanMove(*r, at.x) : botMove(*r, at.x);
    if (d == 0) return;
    if (pointer_.x + d < kEdge || pointer_.x + d > 1080 - kEdge) {
        release();  // press again at the middle on the next frames
        return;
    }
    pointer_.x += d;
    session_.pointerMove(pointer_);
    if (!seen_.empty()) seen_.back().moved += d;
}

float BotPilot::botMove(const RootController& r, float headX) const {
    if (r.horizontalSpeed <= 0) return 0;
    // The head slides horizontalSpeed per pixel the finger moves, at the next physics step: what
    // the finger moved since the last step is on its way already.
    const InputManager* input = r.inputManager.get();
    const float coming = input ? input->pendingDragX() * r.horizontalSpeed : 0;
    const float dx = goal_ - (headX + coming);
    if (std::fabs(dx) < 0.03f) return 0;
    return std::clamp(dx / r.horizontalSpeed, -kBotMostPixels, kBotMostPixels);
}

float BotPilot::humanMove(const RootController& r, float headX) {
    // What the eye sees now is the level of a reaction time ago: the lane chosen then, the head
    // where it was then (with the finger's last move, which the head follows within a physics
    // step, too quick for an eye to tell apart). The hand adds what it moved since.
    const InputManager* input = r.inputManager.get();
    const float following = input ? input->pendingDragX() * r.horizontalSpeed : 0;
    seen_.push_back({goal_, headX + following, 0});
    const size_t delay = static_cast<size_t>(std::lround(kHumanReaction / HeadlessSession::kFrameTime));
    while (seen_.size() > delay + 1) seen_.pop_front();
    if (r.horizontalSpeed <= 0 || seen_.size() <= delay) return 0;
    const Seen& then = seen_.front();
    float moved = 0;
    for (const Seen& s : seen_) moved += s.moved;
    const float expected = std::clamp(then.headX + moved * r.horizontalSpeed, -r.xOffset, r.xOffset);
    // A hand does not chase the last tenth of a lane, and moves by whole mouse pixels only.
    if (std::fabs(then.goal - expected) < kHumanSlack) return 0;
    const float wanted = (then.goal - expected) / r.horizontalSpeed / kHumanPixel;
    if (std::fabs(wanted) < 1) return 0;
    int pixels = static_cast<int>(std::lround(wanted));
    pixels += static_cast<int>(slips_() % 3) - 1;
    pixels = std::clamp(pixels, -kHumanMostPixels, kHumanMostPixels);
    return static_cast<float>(pixels) * kHumanPixel;
}

}  // namespace game
