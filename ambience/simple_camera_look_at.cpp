/*
 * Turns the object towards the target's current position on each update; without a target its
 * rotation is left alone.
 */
#include "ambience/simple_camera_look_at.h"

#include "app/scenedata/registry.h"

void SimpleCameraLookAt::onUpdate() {
    if (sky::SceneObject* t = target.get()) transform().lookAt(t->transform().position());
}

SKY_REGISTER_COMPONENT(SimpleCameraLookAt, [](sky::data::TypeBuilder<SimpleCameraLookAt>& t) {
    t.field("target", &SimpleCameraLookAt::target);
});
