/*
 * Holds named values for localised texts. A global instance registers as a provider while enabled;
 * otherwise the Localize on the same object passes it in as the local source.
 */
#include "engine/services/LocalizeParams.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/services/Localization.h"
#include "engine/services/Localize.h"

namespace engine {

FD_COMPONENT(LocalizeParams);

void LocalizeParams::visit(Fields& f) {
    f("parameters", parameters);
    f("isGlobal", isGlobal);
}

void LocalizeParams::OnEnable() {
    if (isGlobal) Localization::registerProvider(this);
}

// Done whatever isGlobal says now, since it may have changed since enabling; removing an
// unregistered provider does nothing.
void LocalizeParams::OnDisable() { Localization::unregisterProvider(this); }

void LocalizeParams::setParameterValue(const std::string& name, const std::string& value, bool localize) {
    parameters[name] = value;
    if (!localize) return;
    if (isGlobal) Localization::localizeAll();
    else if (auto* text = getComponent<Localize>()) text->onLocalize();
}

std::optional<std::string> LocalizeParams::getParameterValue(const std::string& name) {
    auto it = parameters.find(name);
    if (it == parameters.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
