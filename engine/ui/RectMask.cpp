/*
 * Keeps the mask listed on its object's RectTransform from Awake until destruction; hasMask there
 * counts it only while it is enabled.
 */
#include "engine/ui/RectMask.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(RectMask);

void RectMask::Awake() { RectTransform::of(*gameObject()).attach(*this); }

void RectMask::OnDestroy() {
    if (auto* rt = gameObject()->getComponent<RectTransform>()) rt->detach(*this);
}

}  // namespace engine
