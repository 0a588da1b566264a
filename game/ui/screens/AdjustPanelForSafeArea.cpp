/*
 * Turns the screen's safe rectangle into top and bottom offsets of the element's rect transform,
 * once at Start and again whenever AdjustForSafeArea is called.
 */
#include "game/ui/screens/AdjustPanelForSafeArea.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game {

FD_COMPONENT(AdjustPanelForSafeArea);

void AdjustPanelForSafeArea::visit(engine::Fields& f) { f("adjustForBannerAd", adjustForBannerAd); }

void AdjustPanelForSafeArea::Start() { AdjustForSafeArea(); }

void AdjustPanelForSafeArea::AdjustForSafeArea() {
    engine::RectTransform* rt = RectT();
    if (!rt) return;
    engine::Rect safe = engine::Screen::safeArea();
    float yMin = safe.y;
    float yMax = safe.y + safe.height;
    float h = engine::Screen::height();
    engine::Canvas* canvas = rt->canvas();
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    // Keeps the divisions below valid when the canvas reports no usable scale.
    if (s <= 0) s = 1;
    // With height 2400, a safe area from 100 to 2300 and scale 2, the top offset is -(2400 - 2300)
    // / 2 = -50 and the bottom one 100 / 2 = 50.
    rt->setOffsetMax({rt->offsetMax().x, -(h - yMax) / s});
    rt->setOffsetMin({rt->offsetMin().x, yMin / s});
}

}  // namespace game
