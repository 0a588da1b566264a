#include "game/autoplay/AutoplayBot.h"

#include <algorithm>

#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/HeadlessSession.h"
#include "game/core/GameController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelScreen.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/runner/CollectibleBehaviour.h"
#include "game/runner/RootController.h"

namespace game {

namespace {
const char* const kKey = "autoplay";
// A knocked-off piece logs its name, "==>" and its new tag.
bool isKnockOffLine(const std::string& line) {
    const std::string tail = "==>Destroyed";
    return line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

AutoplayBot::AutoplayBot(HeadlessSession& session) : session_(session), pilot_(session), popups_(session) {
    logSink_ = engine::Log::addSink([this](engine::LogLevel, const std::string& line) {
        if (phase_ != Phase::Playing || !isKnockOffLine(line)) return;
        ++knocked_;
        pilot_.explainKnockOff(line.substr(0, line.find("==>")));
    });
}

AutoplayBot::~AutoplayBot() {
    unsubscribe();
    engine::Log::removeSink(logSink_);
}

void AutoplayBot::subscribe() {
    // Asked every frame: during the splash the main scene and its bus do not exist yet, which is no
    // error, so the bus is looked up without the error line instance() writes.
    if (subscribed_ || !EventManager::exists()) return;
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
        current_.templateIndex = count > 0 ? ((controller->currentLevel % count) + count) % count : 0;
    }
    startedAt_ = session_.gameTime();
    sawFinish_ = false;
    knocked_ = 0;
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
    if (!runner || sawFinish_ || !runner->finishTrigger) return;
    sawFinish_ = true;
    engine::GameObject* stack = runner->CollectiblesParent.get();
    if (!stack) return;
    for (int i = 0; i < stack->childCount(); ++i) {
        CollectibleBehaviour* item = stack->child(i)->getComponent<CollectibleBehaviour>();
        if (!item || item->firstChild) continue;
        ++current_.stackAtFinish;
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

void AutoplayBot::advanceAfterEnd() {
    const double now = session_.gameTime();
    if (now - endedAt_ < 1.0) return;
    // The next-level button, as a player presses it, once the level-complete panel offers it
    // (about 3 s after the end); pressed again when a press did not lead on (it landed on
    // something coming in over the panel). Only when no button is offered at all, for long and
    // with no popup in the way, is the game asked directly.
    const double quietSince = std::max({endedAt_, tappedAt_, popupAt_});
    if (tappedAt_ >= 0 && now - tappedAt_ < 3.0) return;
    if (tapNextButton()) {
        tappedAt_ = now;
    } else if (now - quietSince > 8.0) {
        if (GameManager* manager = GameManager::Instance()) manager->StartNextLevel();
        tappedAt_ = now;
    }
}

void AutoplayBot::step() {
    if (!subscribed_) subscribe();
    // Popups are dealt with before the run and between levels; once the runner is off, the drag
    // that steers it is the player's one gesture (a tutorial over the run closes with it).
    RootController* runner = session_.runner();
    const bool running = phase_ == Phase::Playing && runner && runner->gameStarted && !runner->finishTrigger;
    if (!running && stopReason_.empty() && popups_.handle()) {
        pilot_.release();
        popupAt_ = session_.gameTime();
        if (!popups_.stuck().empty()) stopReason_ = popups_.stuck();
    } else if (phase_ == Phase::Playing) {
        observe();
        pilot_.steer();
    } else if (phase_ == Phase::Ended) {
        advanceAfterEnd();
    }
    if (phase_ == Phase::Playing && session_.gameTime() - startedAt_ > maxLevelSeconds_) {
        // Not a failure the game declared: the level did not end. Play stops here.
        finishLevel("timeout");
        char why[160];
        std::snprintf(why, sizeof why, "level %d did not end within %.0f s of game time", current_.level, maxLevelSeconds_);
        stopReason_ = why;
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
    const double giveUpAt = session_.gameTime() + (maxLevelSeconds + 10) * std::max(1, levels) + 10;
    while (reports_.size() < target && stopReason_.empty() && !session_.world().scenes.loadFailed() &&
           !engine::App::stopRequested()) {
        if (session_.gameTime() >= giveUpAt) {
            stopReason_ = "no level ended for too long (" + std::to_string(static_cast<long long>(giveUpAt)) + " s of game time)";
            break;
        }
        step();
        while (told < reports_.size()) {
            if (onLevel) onLevel(reports_[told]);
            ++told;
        }
    }
    return {reports_.begin() + static_cast<std::ptrdiff_t>(first), reports_.end()};
}

int AutoplayBot::runCommandLine(int levels, std::FILE* out, std::FILE* record, const std::string& scene, bool readable,
                                BotPilot::Hand hand, uint64_t seed, double maxLevelSeconds) {
    HeadlessSession session;
    session.recordTo(record);
    if (!session.start(scene)) return 1;
    AutoplayBot bot(session);
    bot.setHand(hand, seed);
    int played = 0;
    bot.play(levels, [out, readable, &played](const LevelReport& r) {
        std::fprintf(out, "%s\n", r.json().c_str());
        if (readable) std::fprintf(out, "%s\n", r.summary().c_str());
        std::fflush(out);
        ++played;
    }, maxLevelSeconds);
    if (!bot.stopReason().empty()) {
        engine::Log::error("Autoplay stopped: " + bot.stopReason());
        return 1;
    }
    // A stop signal ends the run as a quit does, whatever was played by then.
    if (played < levels && !engine::App::stopRequested()) {
        engine::Log::error("Autoplay played " + std::to_string(played) + " of " + std::to_string(levels) + " levels");
        return 1;
    }
    return 0;
}

}  // namespace game
