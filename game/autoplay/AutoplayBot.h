#pragma once
// Plays levels one after the other from the saved progress, as a player would: steering only by
// dragging (BotPilot), getting past the popups that open (AutoplayPopups), then pressing the
// next-level button. After each level it reports what the level came to (LevelReport).
// `fabricdash --headless --autoplay --levels N` runs it.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/AutoplayPopups.h"
#include "game/autoplay/BotPilot.h"
#include "game/runner/LevelReport.h"

namespace game {

class HeadlessSession;
class EventParam;

class AutoplayBot {
public:
    explicit AutoplayBot(HeadlessSession& session);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Which hand steers (the bot's own by default); `seed` makes a person's slips repeatable.
    void setHand(BotPilot::Hand hand, uint64_t seed = 1) { pilot_.setHand(hand, seed); }

    // Plays `levels` levels; `onLevel` hears each report as it is made. A level that has not ended
    // after `maxLevelSeconds` of game time is reported as a time-out and play stops there, as it
    // does at a popup the bot cannot get past (stopReason() says why).
    std::vector<LevelReport> play(int levels, const std::function<void(const LevelReport&)>& onLevel = {},
                                  double maxLevelSeconds = 240);
    // Why play stopped before its levels were played; empty when nothing stopped it.
    const std::string& stopReason() const { return stopReason_; }
    const AutoplayPopups& popups() const { return popups_; }

    // One frame: the bot's pointer input for it (steering, or the next-level button), then the frame.
    void step();
    bool playing() const { return phase_ == Phase::Playing; }
    // The level has ended and the bot has pressed for the next one (which then loads).
    bool pressedNext() const { return phase_ == Phase::Ended && tappedAt_ >= 0; }
    const std::vector<LevelReport>& reports() const { return reports_; }

    // `fabricdash --headless --autoplay --levels N`: starts the game on `scene` (the splash scene
    // loads the main scene), plays, prints one JSON line per level on `out`; with `record` also
    // writes the bot's pointer input there as an input script; with `readable` a summary line for
    // a person follows each JSON line. Answers the process exit code.
    // A level that timed out, a popup the bot cannot get past or fewer levels played than asked
    // give a non-zero code with the reason in the log.
    static int runCommandLine(int levels, std::FILE* out, std::FILE* record = nullptr, const std::string& scene = "Splash",
                              bool readable = false, BotPilot::Hand hand = BotPilot::Hand::Bot, uint64_t seed = 1,
                              double maxLevelSeconds = 240);

private:
    enum class Phase { Waiting, Playing, Ended };
    void subscribe();
    void unsubscribe();
    void onStarted(EventParam& p);
    void onCompleted(EventParam& p);
    void onFailed(EventParam& p);
    void finishLevel(const std::string& result);
    void observe();
    void advanceAfterEnd();
    bool tapNextButton();

    HeadlessSession& session_;
    BotPilot pilot_;
    AutoplayPopups popups_;
    std::string stopReason_;
    Phase phase_ = Phase::Waiting;
    LevelReport current_;
    std::vector<LevelReport> reports_;
    double startedAt_ = 0, endedAt_ = 0, tappedAt_ = -1;
    double popupAt_ = -1;  // the last time a popup was in the way
    bool sawFinish_ = false;
    bool tapHeld_ = false;
    int logSink_ = 0;
    int knocked_ = 0;
    bool subscribed_ = false;
    double maxLevelSeconds_ = 240;
};

}  // namespace game
