/*
 * Loads an image's settings and works out which part of the element's rectangle its sprite covers.
 */
#include "engine/ui/Image.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

FD_COMPONENT(Image);

void Image::visit(Fields& f) {
    Graphic::visit(f);
    f("sprite", sprite);
    // "type" names the component in content, so the image type goes by another key.
    f.enumeration("imageType", type, {"Simple", "Sliced", "Filled"});
    f.enumeration("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
    f("fillAmount", fillAmount);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
}

Rect Image::drawRect() const { return drawRect(rectTransform().rect(), rectTransform().pivot()); }

// Shrinks one side to match the sprite's aspect and shares the spare space by the pivot. The early
// return also keeps zero sizes out of the divisions below.
Rect Image::drawRect(const Rect& rect, Vec2 pivot) const {
    Rect r = rect;
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.empty()) return r;
    float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    float rectAspect = r.width / r.height;
    // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so h is 50, and a pivot.y of
    // 0.5 moves the bottom up by 25.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Goes through the current anchors, so the size comes out right on a stretched element too.
void Image::setNativeSize() {
    if (!sprite) return;
    rectTransform().setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size().x);
    rectTransform().setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size().y);
}

}  // namespace engine
