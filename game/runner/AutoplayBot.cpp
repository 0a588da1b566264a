/*
 * Plays levels without a person and turns each into a report. Level events drive the phase: a
 * start resets the state and begins the pilot, an end files the report, and step() then works
 * towards the next level. play() calls step() until enough reports exist or a limit is reached,
 * and step() acts before it runs one frame. Knock-offs arrive by another path, as log lines caught
 * by a sink. Time limits are measured in the session's game time.
 */
#include "game/runner/AutoplayBot.h"

#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/HeadlessSession.h"
#include "game/runner/RootController.h"

namespace game {

namespace {
const char* const kKey = "autoplay";
// A knocked-off piece logs its name, "==>" and its new tag.
bool isKnockOffLine(const std::string& line) {
    const std::string tail = "==>Destroyed";
    // The strict comparison demands a name in front: "Cup==>Destroyed" matches, a bare
    // "==>Destroyed" does not.
    return line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

AutoplayBot::AutoplayBot(HeadlessSession& session) : session_(session), pilot_(session) {
    logSink_ = engine::Log::addSink([this](engine::LogLevel, const std::string& line) {
        // Lines logged between levels are not counted; for "Cup==>Destroyed" the pilot is given
        // "Cup".
        if (phase_ != Phase::Playing || !isKnockOffLine(line)) return;
        ++knocked_;
        pilot_.explainKnockOff(line.substr(0, line.find("==>")));
    });
}

AutoplayBot::~AutoplayBot() {
    unsubscribe();
    // The sink captures this, so it must not outlive the bot.
    engine::Log::removeSink(logSink_);
}

void AutoplayBot::subscribe() {
    // Without an event manager nothing is marked as subscribed, and step() tries again on its next
    // call.
    if (subscribed_ || !EventManager::instance()) return;
    using E = GameConstants::LEVEL_EVENTS;
    EventManager::StartListening(E::LEVEL_STARTED, EventListener(this, kKey, [this](EventParam& p) { onStarted(p); }));
    EventManager::StartListening(E::LEVEL_COMPLETED, EventListener(this, kKey, [this](EventParam& p) { onCompleted(p); }));
    EventManager::StartListening(E::LEVEL_FAILED, EventListener(this, kKey, [this](EventParam& p) { onFailed(p); }));
    subscribed_ = true;
}

void AutoplayBot::unsubscribe() {
    if (!subscribed_) return;
    using E = GameConstants::LEVEL_EVENTS;
    for (const char* name : {E::LEVEL_STARTED, E::LEVEL_COMPLETED, E::LEVEL_FAILED})
        EventManager::StopListening(name, EventListener(this, kKey, [](EventParam&) {}));
    subscribed_ = false;
}

void AutoplayBot::onStarted(EventParam&) {
    GameController* controller = session_.gameController();
    phase_ = Phase::Playing;
    current_ = LevelReport();
    if (controller) {
        current_.level = controller->currentLevel + 1;
        const int count = static_cast<int>(controller->levels.size());
        // Wraps a level number past the list or below zero: with 5 levels, 7 gives 2 and -1 gives
        // 4, as the added count undoes the negative remainder.
        current_.templateIndex = count > 0 ? ((controller->currentLevel % count) + count) % count : 0;
    }
    startedAt_ = session_.gameTime();
    sawFinish_ = false;
    knocked_ = 0;
    // Negative means that the next level has not been asked for yet; advanceAfterEnd() tests for
    // it.
    tappedAt_ = -1;
    engine::GameObject* level = session_.level();
    RootController* runner = session_.runner();
    if (level && runner) pilot_.begin(*level, *runner);
}

void AutoplayBot::onCompleted(EventParam&) {
    // The game's own verdict: the level completed, and the finish did not settle it as a soft fail.
    RootController* runner = session_.runner();
    finishLevel(runner && runner->softFail ? "soft_fail" : "success");
}

void AutoplayBot::onFailed(EventParam&) { finishLevel("failed"); }

void AutoplayBot::finishLevel(const std::string& result) {
    if (phase_ != Phase::Playing) return;  // one report per level, whatever else is raised
    // Takes the finish counts now if the finish was crossed since the last step, before the report
    // is copied.
    observe();
    RootController* runner = session_.runner();
    current_.result = result;
    current_.judges = runner ? runner->GirlCount : 0;
    current_.knockedOff = knocked_;
    current_.missed = pilot_.missed();
    if (engine::GameObject* level = session_.level())
        if (LevelScreen* screen = level->getComponent<LevelScreen>()) current_.coins = screen->coinsEarned;
    current_.seconds = session_.gameTime() - startedAt_;
    reports_.push_back(current_);
    pilot_.release();
    phase_ = Phase::Ended;
    endedAt_ = session_.gameTime();
}

void AutoplayBot::observe() {
    RootController* runner = session_.runner();
    // Counts once per level, at the first look after the finish trigger; later changes to the
    // stack do not alter the report.
    if (!runner || sawFinish_ || !runner->finishTrigger) return;
    sawFinish_ = true;
    engine::GameObject* stack = runner->CollectiblesParent.get();
    if (!stack) return;
    for (int i = 0; i < stack->childCount(); ++i) {
        CollectibleBehaviour* item = stack->child(i)->getComponent<CollectibleBehaviour>();
        if (!item || item->firstChild) continue;
        ++current_.stackAtFinish;
        // Dresses are counted within the stack, not beside it: 5 pieces with 2 at a dress stage
        // give 5 and 2.
        if (item->objectIndex >= CollectibleBehaviour::kFirstDressStage) ++current_.dressesAtFinish;
    }
}

bool AutoplayBot::tapNextButton() {
    GameController* controller = session_.gameController();
    engine::Button* button = controller ? controller->btnNextLevel.get() : nullptr;
    if (!button || !button->gameObject()->activeInHierarchy()) return false;
    engine::RectTransform* rect = button->gameObject()->getComponent<engine::RectTransform>();
    if (!rect) return false;
    auto corners = rect->worldCorners();
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec2 at = rect->worldToScreenPoint(centre);
    session_.pointerDown(at);
    session_.pointerUp(at);
    return true;
}

// For a level that ended at 100 s, the button is tried from 101 s on, and past 106 s the game is
// asked directly. If no level has started 3 s after the tap or request, the game is asked again,
// and so on at 3 s intervals.
void AutoplayBot::advanceAfterEnd() {
    const double now = session_.gameTime();
    if (tappedAt_ < 0) {
        if (now - endedAt_ < 1.0) return;
        // The next-level button, as a player presses it, once the level-complete panel offers it
        // (about 3 s after the end); without one the game is asked directly.
        if (tapNextButton()) {
            tappedAt_ = now;
        } else if (now - endedAt_ > 6.0) {
            if (GameManager* manager = GameManager::Instance()) manager->StartNextLevel();
            tappedAt_ = now;
        }
    } else if (now - tappedAt_ > 3.0) {
        if (GameManager* manager = GameManager::Instance()) manager->StartNextLevel();
        tappedAt_ = now;
    }
}

void AutoplayBot::step() {
    if (!subscribed_) subscribe();
    if (phase_ == Phase::Playing) {
        observe();
        pilot_.steer();
        if (session_.gameTime() - startedAt_ > maxLevelSeconds_) {
            // A level past its time is filed as failed and the next one requested at once; setting
            // tappedAt_ gives that request 3 s before advanceAfterEnd() repeats it.
            finishLevel("failed");
            if (GameManager* manager = GameManager::Instance()) manager->StartNextLevel();
            tappedAt_ = session_.gameTime();
        }
    } else if (phase_ == Phase::Ended) {
        advanceAfterEnd();
    }
    session_.frame();
}

std::vector<LevelReport> AutoplayBot::play(int levels, const std::function<void(const LevelReport&)>& onLevel,
                                           double maxLevelSeconds) {
    maxLevelSeconds_ = maxLevelSeconds;
    subscribe();
    const size_t first = reports_.size();
    const size_t target = first + static_cast<size_t>(std::max(0, levels));
    size_t told = first;
    // Limits the whole run in case levels do not start or end: 3 levels of 60 s give (60 + 10) * 3
    // + 10 = 220 s.
    const double giveUpAt = session_.gameTime() + (maxLevelSeconds + 10) * std::max(1, levels) + 10;
    while (reports_.size() < target && session_.gameTime() < giveUpAt && !session_.world().scenes.loadFailed() &&
           !engine::App::stopRequested()) {
        step();
        while (told < reports_.size()) {
            if (onLevel) onLevel(reports_[told]);
            ++told;
        }
    }
    // reports_ keeps the results of earlier calls, so the returned copy starts at first.
    return {reports_.begin() + static_cast<std::ptrdiff_t>(first), reports_.end()};
}

int AutoplayBot::runCommandLine(int levels, std::FILE* out, std::FILE* record, const std::string& scene, bool readable) {
    HeadlessSession session;
    session.recordTo(record);
    if (!session.start(scene)) return 1;
    // Declared after the session it refers to, so it is destroyed before it.
    AutoplayBot bot(session);
    int played = 0;
    bot.play(levels, [out, readable, &played](const LevelReport& r) {
        std::fprintf(out, "%s\n", r.json().c_str());
        if (readable) std::fprintf(out, "%s\n", r.summary().c_str());
        std::fflush(out);
        ++played;
    });
    // A stop signal ends the run as a quit does, whatever was played by then.
    if (played == 0 && !engine::App::stopRequested()) {
        engine::Log::error("Autoplay played no level");
        return 1;
    }
    // Also reached when fewer levels were played than asked for; one report is enough.
    return 0;
}

}  // namespace game
