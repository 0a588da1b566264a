#pragma once
// A localised text: the component holds a term and, whenever it is localised (when enabled, when
// its term changes, on Localization::localizeAll and when its parameters change), delivers the
// translation with its {NAME} parameters filled in.
//
// Delivery, so this module needs no UI code: the instance's `sink` when set; otherwise the
// process-wide text applier, which the UI module installs (it sets the text of the Text on the same
// object); otherwise the text is only kept (text()). A term that no table has leaves the shown text
// unchanged and logs a warning once.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class Localize : public Component {
public:
    std::string term;

    using Sink = std::function<void(const std::string&)>;
    Sink sink;

    // Answers whether it set the text of a control on `object`.
    using TextApplier = std::function<bool(GameObject& object, const std::string& text)>;
    static void setTextApplier(TextApplier applier);

    void visit(Fields& f) override;
    void OnEnable() override;

    void setTerm(const std::string& newTerm);
    // Translates and delivers now; answers false when the term has no translation.
    bool onLocalize();
    const std::string& text() const { return text_; }  // last delivered text

private:
    std::string text_;
};

}  // namespace engine
