/*
 * Turns the frame's typed text into edits of a UTF-8 string and shows the result in the text
 * component. Changes from code and from typing both go through set, which applies the limit,
 * refreshes the display and notifies listeners. Focus is kept in step with the event system's
 * selected object: activate claims the selection and deactivate gives it up.
 */
#include "engine/ui/InputField.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

FD_COMPONENT(InputField);

namespace {
// UTF-8 bytes of the form 10xxxxxx continue a character; any other byte starts one, which is what
// the counting and cutting here depend on.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t countChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += isContinuation(c) ? 0 : 1;
    return n;
}

// The first `limit` characters of `s` (never splitting one).
std::string clip(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t chars = 0, i = 0;
    // Stops at the start of the first character past the limit, so the last one kept has all its
    // bytes. With limit 2, "aéb" stops at byte 3 and keeps "aé".
    for (; i < s.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            if (chars == static_cast<size_t>(limit)) break;
            ++chars;
        }
    }
    return s.substr(0, i);
}

// Drops the trailing continuation bytes, then the byte that starts the character; an empty string
// stays empty.
void popChar(std::string& s) {
    while (!s.empty() && isContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::visit(Fields& f) {
    Selectable::visit(f);
    f("textComponent", textComponent);
    f("placeholder", placeholder);
    f("characterLimit", characterLimit);
    // Loading writes text_ directly, with no clipping or callback; OnEnable then brings the
    // display up to date.
    f("text", text_);
}

void InputField::OnEnable() { show(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) deactivate();
}

void InputField::setText(const std::string& value) { set(value, true); }
void InputField::setTextWithoutNotify(const std::string& value) { set(value, false); }

// Listeners hear only of real changes, judged after clipping, but the display is refreshed either
// way.
void InputField::set(const std::string& value, bool notify) {
    std::string v = clip(value, characterLimit);
    if (v == text_) {
        show();
        return;
    }
    text_ = std::move(v);
    show();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->setText(text_);
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    EventSystem::current().setSelectedGameObject(gameObject());
}

// focused_ is cleared before the selection is dropped and listeners run, so a call that comes back
// in here, as through onDeselect, returns at once and onEndEdit fires once per edit.
void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    auto& es = EventSystem::current();
    if (es.selectedGameObject() == gameObject()) es.setSelectedGameObject(nullptr);
    onEndEdit.invoke(text_);
}

void InputField::onPointerClick(PointerEventData&) { activate(); }
void InputField::onDeselect() { deactivate(); }

void InputField::Update() {
    if (!focused_) return;
    const std::string& typed = World::current().input.textTyped();
    if (!typed.empty()) type(typed);
}

// Edits a copy and stores it once, so several characters typed in one frame cause at most one
// onValueChanged. A line end stores the text, ends the edit and discards whatever follows it.
void InputField::type(const std::string& typed) {
    std::string next = text_;
    for (size_t i = 0; i < typed.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b') {
            popChar(next);
        } else if (c == '\n' || c == '\r') {
            set(next, true);
            deactivate();
            return;
        } else if (c >= 0x20 && c != 0x7F) {
            size_t len = 1;
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            // substr returns fewer bytes if the text ends early, so i advances by what was
            // actually taken.
            std::string ch = typed.substr(i, len);
            i += ch.size() - 1;
            // Characters over the limit are skipped one by one, so a later backspace still works:
            // with limit 3 and "abc", typing "d" then backspace leaves "ab".
            if (characterLimit <= 0 || countChars(next) < static_cast<size_t>(characterLimit)) next += ch;
        }
    }
    set(next, true);
}

}  // namespace engine
