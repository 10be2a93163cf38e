/*
 * Passes both visibility callbacks to setDrawn(), which switches this component and the
 * MeshRenderer of the same object together. On an object without that renderer, just the component
 * is switched.
 */
#include "ambience/object_visible_invisible.h"

#include "app/render/components.h"
#include "app/scenedata/registry.h"

void ObjectvisibleInvisible::onBecameInvisible() {
    sky::log::info("calllllll");
    setDrawn(false);
}

void ObjectvisibleInvisible::onBecameVisible() {
    sky::log::info("calllllll222");
    setDrawn(true);
}

void ObjectvisibleInvisible::setDrawn(bool drawn) {
    setEnabled(drawn);
    if (auto* renderer = object().component<sky::MeshRenderer>()) renderer->setEnabled(drawn);
}

SKY_REGISTER_COMPONENT(ObjectvisibleInvisible, [](sky::data::TypeBuilder<ObjectvisibleInvisible>&) {});
