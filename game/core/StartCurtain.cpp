#include "game/core/StartCurtain.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"

namespace game {

FD_COMPONENT(StartCurtain);

void StartCurtain::visit(engine::Fields& f) {
    f("txtApp", txtApp);
    f("levelContainer", levelContainer);
}

void StartCurtain::Awake() {
    if (engine::Text* title = txtApp.get()) title->setText(engine::App::productName());
}

void StartCurtain::LateUpdate() {
    engine::GameObject* container = levelContainer.get();
    const bool level = container && container->childCount() > 0;
    // The frame a level is built its camera has not taken over yet: the next one shows it.
    if (level && levelSeen_) gameObject()->setActive(false);
    levelSeen_ = level;
}

}  // namespace game
