#pragma once
// The autoplay bot's steering: looks at the level ahead (pieces, obstacles, the finish) and moves
// the head of the stack only the way a player does, by dragging the pointer. Each frame it picks
// the lane to hold (clear of every obstacle between the tail and what the head will meet soon, toward the pieces still on
// the track, the middle before the finish) and drags by the pixels that move the head there.
//
// Two hands: the bot's own (sees the level as it is, drags by any fraction of a pixel) and a
// person's (sees the level as it was a reaction time ago, moves the mouse of a 540-wide window by
// whole pixels only, at most a dozen a frame, a pixel off now and then). Both steer through the
// same pointer drags a player makes.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class HeadlessSession;
class RootController;

class BotPilot {
public:
    enum class Hand { Bot, Human };
    // The person's hand: what it sees is this old; its mouse pixel is this many reference pixels
    // (a 540-wide window); it moves at most this many of them a frame, each move off by up to one.
    static constexpr double kHumanReaction = 0.25;
    static constexpr float kHumanPixel = 2;
    static constexpr int kHumanMostPixels = 12;

    explicit BotPilot(HeadlessSession& session) : session_(session) {}

    // Which hand steers from the next level on; `seed` makes the person's slips repeatable.
    void setHand(Hand hand, uint64_t seed = 1);
    Hand hand() const { return hand_; }

    // A new level: reads its obstacles and pieces; the first steering press comes after `delay` s.
    void begin(engine::GameObject& level, RootController& runner, double delay = 0.3);
    // Queues this frame's pointer input (call once before each frame while a level is played).
    void steer();
    // Lets go of the pointer (at the finish, or when the level ends).
    void release();

    // Where the pilot wants the head (world x), for tests.
    float goalX() const { return goal_; }

    // Pieces the whole stack has passed without taking them, so far in this level. Each one is
    // logged once with where the head and the stack were as they passed it.
    int missed() const { return missed_; }
    // Logs why the stacked piece `name` was knocked off (call as it happens, before it leaves).
    void explainKnockOff(const std::string& name) const;

    struct Box {
        float x0, x1, z0, z1;
        std::string name;
    };

private:
    void pressAt(engine::Vec2 at);
    float chooseGoal(const RootController& runner, float headX, float headZ, float tailZ) const;
    bool blocked(float x, float zLo, float zHi, float margin) const;
    void watchPieces(float headX, float headZ, float tailZ);
    // This frame's sideways finger move (reference pixels) toward goal_ from the head at headX.
    float botMove(const RootController& runner, float headX) const;
    float humanMove(const RootController& runner, float headX);

    HeadlessSession& session_;
    engine::Ref<RootController> runner_;
    std::vector<Box> obstacles_;
    std::vector<engine::Ref<engine::GameObject>> pieces_;
    struct Passing {
        bool headPassed = false, reported = false;
        float headX = 0;  // where the head was as it passed the piece
    };
    std::vector<Passing> passing_;
    int missed_ = 0;
    float finishZ_ = 1e9f;
    double startAt_ = 0;
    double dragAt_ = 0;  // when the current drag began
    bool held_ = false;
    bool dragging_ = false;
    int regrip_ = 0;  // frames left of lifting and pressing again at the middle
    engine::Vec2 pointer_{540, 500};
    float goal_ = 0;
    float lag_ = 0;  // seconds the tail of the stack lags a move of the head
    Hand hand_ = Hand::Bot;
    // The person's view: what each recent frame looked like, oldest first, and the finger's own
    // moves since (a hand knows where it went before the eye sees the effect).
    struct Seen {
        float goal, headX, moved;
    };
    std::deque<Seen> seen_;
    std::minstd_rand slips_{1};
    // chooseGoal's working lists, kept so that a frame allocates nothing.
    mutable std::vector<float> xs_;
    mutable std::vector<char> free_;
    mutable std::vector<engine::Vec3> ahead_;
};

}  // namespace game
