#include "game/ui/tutorial/TutorialManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/JsonRead.h"
#include "engine/services/Localization.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/persistence/SaveManager.h"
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
}

void TutorialManager::OnDisable() {
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::LEVEL_STARTED, this, &TutorialManager::onLevelStarted);
    EventManager::StopListening(GameConstants::LEVEL_EVENTS::TAPPED, this, &TutorialManager::onTapped);
}

// A player who has not seen the gameplay tutorial gets it over the level when play begins. The
// pointed-at steering area shows only while the tutorial does; the flag is saved once it closes,
// so it never comes back.
void TutorialManager::onLevelStarted(EventParam&) { gameplayDue_ = !gameplayCompleted; }

void TutorialManager::onTapped(EventParam&) {
    engine::GameObject* target = gameplayTarget.get();
    if (!gameplayDue_ || gameplayCompleted || gameplayShowing_ || !target) return;
    gameplayDue_ = false;
    target->setActive(true);
    gameplayShowing_ = true;
    engine::Ref<engine::GameObject> shown(target);
    engine::Ref<TutorialManager> self(this);
    PlaySingleTutorial(target, TutorialModel::TutorialName::gameplay, [shown, self] {
        if (engine::GameObject* t = shown.get()) t->setActive(false);
        if (TutorialManager* m = self.get()) m->gameplayShowing_ = false;
        if (SaveManager* save = SaveManager::Instance()) save->Save();
    });
}

// "Drag to steer": the player's first touch both closes the gameplay tutorial and, through the
// hole over the steering area, starts steering.
void TutorialManager::Update() {
    if (!gameplayShowing_ || !engine::Input::pointerWentDown()) return;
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
