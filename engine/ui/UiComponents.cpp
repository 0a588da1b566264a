/*
 * Registers the listed UI component types under their class names. Naming each type in a template
 * call makes a caller of this one function refer to them all, which is what brings their code into
 * the link; a type left off the list gets no such help.
 */
#include "engine/ui/UiComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Ui.h"

namespace engine {

void registerUiComponents() {
    ComponentRegistry::add<Button>("Button");
    ComponentRegistry::add<Canvas>("Canvas");
    ComponentRegistry::add<CanvasGroup>("CanvasGroup");
    ComponentRegistry::add<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::add<Image>("Image");
    ComponentRegistry::add<InputField>("InputField");
    ComponentRegistry::add<RectMask>("RectMask");
    ComponentRegistry::add<RectTransform>("RectTransform");
    ComponentRegistry::add<ScrollRect>("ScrollRect");
    ComponentRegistry::add<Selectable>("Selectable");
    ComponentRegistry::add<Slider>("Slider");
    ComponentRegistry::add<SoftMask>("SoftMask");
    ComponentRegistry::add<Text>("Text");
    ComponentRegistry::add<Toggle>("Toggle");
    ComponentRegistry::add<ToggleGroup>("ToggleGroup");
}

}  // namespace engine
