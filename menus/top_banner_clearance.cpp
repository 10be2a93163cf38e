/*
 * Lowers its object just far enough to clear banner adverts along the top edge of the screen. The
 * resting height is stored at creation, and each late update works out the shift afresh from it,
 * so shifts never add up and the object returns when the banner goes.
 */
#include "menus/top_banner_clearance.h"

#include <algorithm>

#include "app/packages/ads/ads.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"

float TopBannerClearance::shiftFor(float bannerBottomPx, float pixelsPerUnit, float designTop, float gap) {
    if (bannerBottomPx <= 0.f || pixelsPerUnit <= 0.f) return 0.f;
    // With a banner bottom at 100 pixels, 2 pixels per unit, gap 10 and designTop 40, the shift is
    // 50 + 10 - 40 = 20 units. A negative result becomes 0, so the object is never raised.
    return std::max(bannerBottomPx / pixelsPerUnit + gap - designTop, 0.f);
}

void TopBannerClearance::onCreated() {
    if (auto* rect = object().component<sky::ui::RectTransform>()) baseY_ = rect->anchoredPosition.y;
}

void TopBannerClearance::onLateUpdate() {
    auto* rect = object().component<sky::ui::RectTransform>();
    auto* ui = world().service<sky::ui::UiSystem>();
    if (!rect || !ui) return;
    float bannerBottom = 0;
    if (auto* network = world().service<sky::ads::AdNetwork>()) {
        for (const sky::ads::ShowingAd& ad : network->showing()) {
            // Only a strip along the top edge pushes the title; full-screen adverts cover it all.
            if (ad.format == sky::ads::AdFormat::Banner && ad.y <= 0.5f) bannerBottom = std::max(bannerBottom, ad.y + ad.h);
        }
    }
    const sky::ui::Canvas* canvas = nullptr;
    // Finds the nearest canvas, starting with the object itself.
    for (sky::SceneObject* o = &object(); o && !canvas; o = o->parent()) canvas = o->component<sky::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor(glm::vec2(ui->screenSize())) : 1.f;
    rect->anchoredPosition.y = baseY_ - shiftFor(bannerBottom, scale, designTop, gap);
}

SKY_REGISTER_COMPONENT(TopBannerClearance, [](sky::data::TypeBuilder<TopBannerClearance>& t) {
    t.field("designTop", &TopBannerClearance::designTop);
    t.field("gap", &TopBannerClearance::gap);
});
