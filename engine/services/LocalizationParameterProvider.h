#pragma once
// Something that feeds values into the named parameters of localised texts ("{LEVEL_NUMBER}").
// Screens and other components implement it and register with Localization while enabled; a
// provider that is destroyed unregisters itself, so the list never holds a dead one.
#include <optional>
#include <string>

namespace engine {

class LocalizationParameterProvider {
public:
    virtual ~LocalizationParameterProvider();
    // The value of parameter `name`, or none when this provider does not know it.
    virtual std::optional<std::string> getParameterValue(const std::string& name) = 0;
};

}  // namespace engine
