#include "game/ui/screens/AdjustPanelForSafeArea.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/services/MobileAdsManager.h"

namespace game {

FD_COMPONENT(AdjustPanelForSafeArea);

void AdjustPanelForSafeArea::visit(engine::Fields& f) { f("adjustForBannerAd", adjustForBannerAd); }

void AdjustPanelForSafeArea::Start() {
    AdjustForSafeArea();
    MobileAdsManager* ads = MobileAdsManager::InstanceIfExists();
    if (!ads) return;
    ads_ = ads;
    adsRemovedHandler_ = ads->OnAdsRemoved.add([this] { AdjustForSafeArea(); });
    if (!ads->IsInitialized())
        adsInitializedHandler_ = ads->OnInitialized.add([this] {
            if (MobileAdsManager* m = ads_.get()) m->OnInitialized.remove(adsInitializedHandler_);
            adsInitializedHandler_ = 0;
            AdjustForSafeArea();
        });
}

void AdjustPanelForSafeArea::OnDestroy() {
    MobileAdsManager* ads = ads_.get();
    if (!ads) return;
    if (adsRemovedHandler_) ads->OnAdsRemoved.remove(adsRemovedHandler_);
    if (adsInitializedHandler_) ads->OnInitialized.remove(adsInitializedHandler_);
}

void AdjustPanelForSafeArea::AdjustForSafeArea() {
    engine::RectTransform* rt = RectT();
    if (!rt) return;
    engine::Rect safe = engine::Screen::safeArea();
    float yMin = safe.y;
    float yMax = safe.y + safe.height;
    float h = engine::Screen::height();
    engine::Canvas* canvas = rt->canvas();
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    if (s <= 0) s = 1;
    const float top = (h - yMax) / s, bottom = yMin / s;
    if (rt->anchorMin().y == rt->anchorMax().y) {
        // Anchored to one height (a top bar, a corner counter, a button at the bottom): setting
        // both offsets would squash it, so it keeps its size and moves clear of the inset on its
        // side, from where it was placed.
        if (!placed_) placed_ = rt->anchoredPosition().y;
        rt->setAnchoredPosition({rt->anchoredPosition().x, *placed_ + (rt->anchorMin().y >= 0.5f ? -top : bottom)});
        return;
    }
    rt->setOffsetMax({rt->offsetMax().x, -top});
    rt->setOffsetMin({rt->offsetMin().x, bottom});
}

}  // namespace game
