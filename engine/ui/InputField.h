#pragma once
// A one-line text entry. A click focuses it; while focused it takes the frame's typed text
// (InputState::textTyped, where '\b' deletes the last character and '\n' or '\r' ends the edit);
// a press elsewhere ends the edit too. characterLimit counts characters (0: no limit). The
// placeholder graphic shows while the text is empty.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& value);
    void setTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    void onPointerClick(PointerEventData& e) override;
    void onDeselect() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void visit(Fields& f) override;

private:
    void set(const std::string& value, bool notify);
    void type(const std::string& typed);
    void show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
