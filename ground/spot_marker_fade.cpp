/*
 * Fades a marker by its distance to the vehicle and bobs its first child on a sine wave. onStart
 * records each renderer's alpha and the child's rest height; each update then works from those
 * records, so neither the fade nor the bob accumulates.
 */
#include "ground/spot_marker_fade.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "gameplay/gameplay_controller.h"

namespace {

// The marker's own renderer and its children's, in a fixed order.
std::vector<sky::MeshRenderer*> renderersOf(sky::SceneObject& marker) {
    std::vector<sky::MeshRenderer*> out;
    if (auto* r = marker.component<sky::MeshRenderer>()) out.push_back(r);
    for (sky::SceneObject* c : marker.children())
        if (auto* r = c->component<sky::MeshRenderer>()) out.push_back(r);
    return out;
}

}  // namespace

float SpotMarkerFade::opacityAt(float distance) const {
    // The 0.01 floor keeps the division finite if the two distances are equal or reversed. With 22
    // and 45 the span is 23, so a vehicle at 33.5 m gives 11.5 / 23 = 0.5.
    const float span = std::max(shownBeyond - hiddenWithin, 0.01f);
    return std::clamp((distance - hiddenWithin) / span, 0.f, 1.f);
}

void SpotMarkerFade::onStart() {
    for (sky::MeshRenderer* r : renderersOf(object())) baseAlpha_.push_back(r->color.a);
    if (object().childCount() > 0) arrowRestY_ = object().child(0).transform().localPosition().y;
}

void SpotMarkerFade::apply(float opacity) {
    opacity_ = opacity;
    const auto renderers = renderersOf(object());
    // Alphas pair with renderers by position, so the children must keep the order they had in
    // onStart.
    for (std::size_t i = 0; i < renderers.size() && i < baseAlpha_.size(); ++i) {
        renderers[i]->color.a = baseAlpha_[i] * opacity;
        renderers[i]->setEnabled(opacity > 0.01f);
    }
}

void SpotMarkerFade::onUpdate() {
    // With no controller or vehicle the distance stays here, which the default settings show at
    // full opacity.
    float distance = shownBeyond;
    const GameplayController* gsh = GameplayController::instance.get();
    if (const sky::SceneObject* vehicle = gsh ? gsh->playerVehicle.get() : nullptr) {
        glm::vec3 gap = vehicle->transform().position() - transform().position();
        gap.y = 0;
        distance = glm::length(gap);
    }
    apply(opacityAt(distance));
    if (object().childCount() > 0 && bobSeconds > 0) {
        // One sine cycle per bobSeconds: at 1.6 s the arrow peaks 0.6 above rest after 0.4 s.
        const double phase = world().time().time * 2.0 * std::numbers::pi / bobSeconds;
        sky::Transform& arrow = object().child(0).transform();
        glm::vec3 p = arrow.localPosition();
        p.y = arrowRestY_ + bobHeight * static_cast<float>(std::sin(phase));
        arrow.setLocalPosition(p);
    }
}

SKY_REGISTER_COMPONENT(SpotMarkerFade, [](sky::data::TypeBuilder<SpotMarkerFade>& t) {
    t.field("hiddenWithin", &SpotMarkerFade::hiddenWithin);
    t.field("shownBeyond", &SpotMarkerFade::shownBeyond);
    t.field("bobHeight", &SpotMarkerFade::bobHeight);
    t.field("bobSeconds", &SpotMarkerFade::bobSeconds);
});
