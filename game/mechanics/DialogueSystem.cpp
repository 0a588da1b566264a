/*
 * Drives a speech bubble from direct calls or from content reactions. Start finds the text and
 * image among the children and remembers their colours; each fade then changes only the alpha of
 * those colours and tweens towards them. Update turns the bubble with the camera every frame.
 */
#include "game/mechanics/DialogueSystem.h"

#include "engine/anim/Tween.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/ReactionList.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/runner/MainCamera.h"
#include "game/ui/text/LocalizedText.h"

namespace game {

FD_COMPONENT(DialogueSystem);

namespace {
// The constant exists only so that its initialiser runs at start-up and defines both reactions by
// name. Each looks the component up on the object it is given and does nothing when there is none.
const bool dialogueOperations = [] {
    // args: [] or ["new text"]
    engine::ReactionList::define("DialogueSystem.StartDialogue", [](engine::GameObject& g, const engine::Json& a) {
        DialogueSystem* d = g.getComponent<DialogueSystem>();
        if (!d) return;
        // A first argument that isn't a string is ignored, and the bubble opens with the text it
        // already has.
        if (!a.empty() && a[0].is_string()) d->StartDialogue(a[0].get<std::string>());
        else d->StartDialogue();
    });
    engine::ReactionList::define("DialogueSystem.EndDialogue", [](engine::GameObject& g, const engine::Json&) {
        if (DialogueSystem* d = g.getComponent<DialogueSystem>()) d->EndDialogue();
    });
    return true;
}();
}  // namespace

namespace {
// A line is a localisation term when a table has it (the bubble then speaks the player's
// language), else shown as written.
std::string shown(const std::string& line) { return LocalizedText::TranslateOr(line, line); }
}  // namespace

void DialogueSystem::visit(engine::Fields& f) { f("text", text); }

// Until this has run, the colours and child references aren't filled in, so a fade has nothing to
// work on.
void DialogueSystem::Start() {
    txt = engine::Ref<engine::Text>(gameObject()->getComponentInChildren<engine::Text>(true));
    bubble = engine::Ref<engine::Image>(gameObject()->getComponentInChildren<engine::Image>(true));
    if (engine::Text* t = txt.get()) {
        t->text = shown(text);
        txtColor = t->color;
    }
    if (engine::Image* b = bubble.get()) bubbleColor = b->color;
}

void DialogueSystem::Update() {
    // Copies the camera's rotation rather than aiming at its position, so the bubble stays
    // parallel to the screen even off to the side.
    if (engine::Camera* camera = mainCamera()) transform().setRotation(camera->gameObject()->transform().rotation());
}

void DialogueSystem::StartDialogue() { fadeTo(1); }

void DialogueSystem::StartDialogue(const std::string& newText) {
    // The field keeps the raw line or term; only the label gets the translated form.
    text = newText;
    if (engine::Text* t = txt.get()) t->text = shown(text);
    StartDialogue();
}

void DialogueSystem::EndDialogue() { fadeTo(0); }

// Alpha 1 shows, 0 hides. The tween starts from the colour on screen, so a fade called half way
// through carries on from there without a jump.
void DialogueSystem::fadeTo(float alpha) {
    txtColor.a = alpha;
    bubbleColor.a = alpha;
    if (engine::Image* b = bubble.get()) {
        engine::Ref<engine::Image> ref(b);
        engine::Tween::color(
            ref, [ref] { return ref->color; }, [ref](engine::Color c) { ref->color = c; }, bubbleColor, kFadeSeconds);
    }
    if (engine::Text* t = txt.get()) {
        engine::Ref<engine::Text> ref(t);
        engine::Tween::color(
            ref, [ref] { return ref->color; }, [ref](engine::Color c) { ref->color = c; }, txtColor, kFadeSeconds);
    }
}

}  // namespace game
