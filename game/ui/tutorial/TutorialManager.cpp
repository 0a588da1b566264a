#include "game/ui/tutorial/TutorialManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "engine/ui/Screen.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"
#include "game/persistence/SaveManager.h"
#include "game/runner/InputManager.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"

namespace game {

FD_COMPONENT(TutorialManager);

void TutorialManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("gameplayTarget", gameplayTarget);
}

void TutorialManager::Awake() {
    SingletonComponent::Awake();
    if (SaveManager* save = SaveManager::InstanceIfExists()) save->Register(*this);
    LoadSave();
}

void TutorialManager::OnEnable() {
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &TutorialManager::onLevelStarted);
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::TAPPED, this, &TutorialManager::onTapped);
    EventManager::StartListening(GameConstants::LEVEL_EVENTS::REACHED_FINISH, this, &TutorialManager::onReachedFinish);
}

void TutorialManager::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &TutorialManager::onLevelStarted);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::TAPPED, this, &TutorialManager::onTapped);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::REACHED_FINISH, this, &TutorialManager::onReachedFinish);
}

// A player who has not seen the gameplay tutorial gets it over the level when play begins. The
// pointed-at steering area shows only while the tutorial does; the flag is saved once it closes,
// so it never comes back.
void TutorialManager::onLevelStarted(EventParam&) { gameplayDue_ = !gameplayCompleted; }

void TutorialManager::onTapped(EventParam&) { showGameplayTutorial(); }

// Play begins with a tap on the home screen or, more often, with a drag that starts the run at
// once: the tutorial opens on whichever comes first.
void TutorialManager::showGameplayTutorial() {
    engine::GameObject* target = gameplayTarget.get();
    if (!gameplayDue_ || gameplayCompleted || gameplayShowing_ || !target) return;
    // A question still open over the level (the first start's consent card) is answered first; the
    // tutorial stays due for the next tap or drag.
    // The popups due at start-up (still waiting their turn) come first as well.
    if (PopupManager* popups = PopupManager::InstanceIfExists()) {
        if (Popup* open = popups->ActivePopup(); open && open->state != Popup::State::Hidden) return;
        if (popups->TurnsWaiting()) return;
    }
    gameplayDue_ = false;
    target->setActive(true);
    gameplayShowing_ = true;
    pointerAtShow_ = engine::Input::pointerPosition();
    engine::Ref<engine::GameObject> shown(target);
    engine::Ref<TutorialManager> self(this);
    PlaySingleTutorial(target, TutorialModel::TutorialName::gameplay, [shown, self] {
        if (engine::GameObject* t = shown.get()) t->setActive(false);
        if (TutorialManager* m = self.get()) m->gameplayShowing_ = false;
        if (SaveManager* save = SaveManager::Instance()) save->Save();
    });
}

// "Drag to steer": the tutorial opens under the finger that started the level. From the next frame
// on it closes once the player has shown they got it: a new touch (through the hole over the
// steering area it also steers) or a drag of a steering size (a twentieth of the screen's height).
// A player who holds on without steering still sees it gone at the finish, before the result.
void TutorialManager::Update() {
    if (!gameplayShowing_) {
        if (!gameplayDue_) return;
        InputManager* input = InputManager::InstanceIfExists();
        if (input && input->isBeginDrag()) showGameplayTutorial();
        return;
    }
    const engine::Vec2 moved = engine::Input::pointerPosition() - pointerAtShow_;
    const float steer = engine::Screen::height() / 20.0f;
    if (engine::Input::pointerWentDown() ||
        (engine::Input::pointerPressed() && moved.x * moved.x + moved.y * moved.y > steer * steer))
        hideGameplayTutorial();
}

void TutorialManager::onReachedFinish(EventParam&) {
    if (gameplayShowing_) hideGameplayTutorial();
}

void TutorialManager::hideGameplayTutorial() {
    if (PopupManager* popups = PopupManager::InstanceIfExists())
        if (Popup* popup = popups->GetPopupById("tutorial")) popup->Hide(true);
}

void TutorialManager::PlaySingleTutorial(engine::GameObject* target, TutorialModel::TutorialName name, std::function<void()> closed) {
    TutorialModel step = MakeSingleTutorial(target, name);
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    PopupData data{std::any(step)};
    popups->Show("tutorial", data, [closed](bool, const std::optional<PopupData>&) {
        if (closed) closed();
    });
}

bool TutorialManager::LoadSave() {
    SaveManager* save = SaveManager::InstanceIfExists();
    std::optional<engine::Json> record = save ? save->LoadSaveObject(SaveId()) : std::nullopt;
    const engine::Json none = engine::Json::object();
    const engine::Json& r = record ? *record : none;
    gameplayCompleted = engine::json::getBool(r, "gameplayCompleted");
    letterHintCompleted = engine::json::getBool(r, "letterHintCompleted");
    shuffleHintCompleted = engine::json::getBool(r, "shuffleHintCompleted");
    tileHintCompleted = engine::json::getBool(r, "tileHintCompleted");
    extraWordsCompleted = engine::json::getBool(r, "extraWordsCompleted");
    return record.has_value();
}

engine::Json TutorialManager::Save() {
    engine::Json record = engine::Json::object();
    record["gameplayCompleted"] = gameplayCompleted;
    record["letterHintCompleted"] = letterHintCompleted;
    record["shuffleHintCompleted"] = shuffleHintCompleted;
    record["tileHintCompleted"] = tileHintCompleted;
    record["extraWordsCompleted"] = extraWordsCompleted;
    return record;
}

TutorialModel TutorialManager::MakeSingleTutorial(engine::GameObject* target, TutorialModel::TutorialName name) {
    using Name = TutorialModel::TutorialName;
    using Position = TutorialModel::TextPosition;
    TutorialModel step;
    step.target = target;
    step.type = TutorialModel::Type::highlight;
    step.clickableObject = true;

    struct Row {
        Name name;
        Position position;
        bool showArrow;
        float arrowDistanceX;
        const char* term;
        bool TutorialManager::*flag;
    };
    static const Row rows[] = {
        {Name::gameplay, Position::top, false, 1.3f, "tutorial_gameplay", &TutorialManager::gameplayCompleted},
        {Name::tile, Position::right, true, 1.3f, "tutorial_tile", &TutorialManager::tileHintCompleted},
        {Name::shuffle, Position::left, true, 2.2f, "tutorial_shuffle", &TutorialManager::shuffleHintCompleted},
        {Name::letter, Position::left, true, 2.2f, "tutorial_letter", &TutorialManager::letterHintCompleted},
        {Name::extra_words, Position::right, true, 1.6f, "tutorial_extraword", &TutorialManager::extraWordsCompleted},
    };
    for (const Row& row : rows) {
        if (row.name != name) continue;
        step.position = row.position;
        step.showArrow = row.showArrow;
        step.arrowDistanceX = row.arrowDistanceX;
        if (name == Name::gameplay) step.textDistanceY = 4;
        step.text = engine::Localization::getTranslation(row.term);
        this->*row.flag = true;
    }
    return step;
}

}  // namespace game
