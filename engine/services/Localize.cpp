/*
 * Turns a term into finished text: Localization translates it, parameters are filled in, and the
 * result is stored before it goes to the sink or the shared applier. Without a translation, the
 * stored text stays as it was.
 */
#include "engine/services/Localize.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/Localization.h"
#include "engine/services/LocalizeParams.h"

namespace engine {
namespace {
Localize::TextApplier& applier() {
    static Localize::TextApplier a;
    return a;
}
}  // namespace

FD_COMPONENT(Localize);

void Localize::setTextApplier(TextApplier a) { applier() = std::move(a); }

void Localize::visit(Fields& f) { f("term", term); }

void Localize::OnEnable() { onLocalize(); }

void Localize::setTerm(const std::string& newTerm) {
    term = newTerm;
    onLocalize();
}

bool Localize::onLocalize() {
    if (term.empty()) return false;
    bool found = false;
    std::string translated = Localization::translate(term, found);
    if (!found) {
        // translate is silent, so the lookup is repeated through getTranslation just for its
        // warning.
        Localization::getTranslation(term);  // reports the missing term once
        return false;
    }
    // Without a LocalizeParams, only registered providers are asked.
    text_ = Localization::applyParameters(translated, getComponent<LocalizeParams>());
    if (sink) sink(text_);
    else if (applier() && gameObject()) applier()(*gameObject(), text_);
    return true;
}

}  // namespace engine
