#pragma once
// The parameters of the localised text on the same object ("LEVEL_NUMBER" -> "5"). They are asked
// before any registered provider. With `isGlobal` set the component also serves every text while
// it is enabled, as a registered provider.
#include <map>
#include <string>

#include "engine/services/LocalizationParameterProvider.h"
#include "engine/scene/Component.h"

namespace engine {

class LocalizeParams : public Component, public LocalizationParameterProvider {
public:
    std::map<std::string, std::string> parameters;
    bool isGlobal = false;

    void visit(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets a parameter and, when `localize`, re-localises the text it serves (all texts when global).
    void setParameterValue(const std::string& name, const std::string& value, bool localize = true);
    std::optional<std::string> getParameterValue(const std::string& name) override;
};

}  // namespace engine
