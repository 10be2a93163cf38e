/*
 * Destroys its own object, not the collider that entered, a short delay after touching an
 * "EnterPoint" collider.
 */
#include "ground/boarding_point.h"

#include "app/physics/components.h"
#include "app/scenedata/registry.h"

void BoardingPoint::onTriggerEnter(sky::Collider& other) {
    if (other.object().compareTag("EnterPoint")) world().destroy(object(), kVanishDelay);
}

SKY_REGISTER_COMPONENT(BoardingPoint, [](sky::data::TypeBuilder<BoardingPoint>&) {});
