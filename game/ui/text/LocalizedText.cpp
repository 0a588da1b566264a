/*
 * Puts translated terms into texts. Show hands the term and values to the object's localisation
 * components when it has the ones needed, and otherwise sets the result of Translate directly;
 * TranslateOr serves names that may have no translation.
 */
#include "game/ui/text/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/services/Localization.h"
#include "engine/services/Localize.h"
#include "engine/services/LocalizeParams.h"
#include "engine/ui/Text.h"

namespace game {

std::string LocalizedText::Translate(const std::string& term, const Parameters& parameters) {
    std::string text = engine::Localization::getTranslation(term);
    for (const auto& [name, value] : parameters) {
        const std::string slot = "{" + name + "}";
        // The search goes on after the inserted value, so a value containing its own slot cannot
        // loop forever: N = "{N}!" goes in once.
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
            text.replace(at, slot.size(), value);
    }
    return text;
}

std::string LocalizedText::TranslateOr(const std::string& term, const std::string& fallback) {
    bool found = false;
    std::string text = engine::Localization::translate(term, found);
    return found ? text : fallback;
}

void LocalizedText::Show(engine::Text* text, const std::string& term, const Parameters& parameters) {
    if (!text) return;
    engine::GameObject* g = text->gameObject();
    auto* localize = g ? g->getComponent<engine::Localize>() : nullptr;
    auto* params = g ? g->getComponent<engine::LocalizeParams>() : nullptr;
    // Missing parameter values do not require a LocalizeParams, so a Localize alone is enough
    // then.
    if (!localize || (!parameters.empty() && !params)) {
        text->setText(Translate(term, parameters));
        return;
    }
    for (const auto& [name, value] : parameters) params->setParameterValue(name, value, false);
    // The values are set beforehand, and an unchanged term still needs localising again for new
    // ones to appear.
    if (localize->term != term) localize->setTerm(term);
    else localize->onLocalize();
}

}  // namespace game
