/*
 * Routes both visibility callbacks through setDrawn(), so that the component's enabled flag and
 * that of the object's MeshRenderer, if it has one, change together.
 */
#include "ambience/offscreen_hider.h"

#include "app/render/components.h"
#include "app/scenedata/registry.h"

void OffscreenHider::onBecameInvisible() {
    sky::log::info("calllllll");
    setDrawn(false);
}

void OffscreenHider::onBecameVisible() {
    sky::log::info("calllllll222");
    setDrawn(true);
}

void OffscreenHider::setDrawn(bool drawn) {
    setEnabled(drawn);
    if (auto* renderer = object().component<sky::MeshRenderer>()) renderer->setEnabled(drawn);
}

SKY_REGISTER_COMPONENT(OffscreenHider, [](sky::data::TypeBuilder<OffscreenHider>&) {});
