#include "game/ui/tutorial/TutorialManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Localization.h"
#include "game/core/Links.h"
#include "game/persistence/SaveManager.h"

namespace game {

FD_COMPONENT(TutorialManager);

namespace {
const bool linked = [] {
    Links::SetGameplayCompleted = [](bool completed) {
        if (TutorialManager* m = TutorialManager::InstanceIfExists()) m->gameplayCompleted = completed;
    };
    return true;
}();
}  // namespace

void TutorialManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("gameplayTarget", gameplayTarget);
}

void TutorialManager::Awake() {
    SingletonComponent::Awake();
    if (SaveManager* save = SaveManager::InstanceIfExists()) save->Register(*this);
    LoadSave();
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
