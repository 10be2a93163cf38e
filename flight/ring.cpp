/*
 * Moves a ring course along one ring at a time. A ring reports itself as the checkpoint when
 * created; when the player enters, it hands over to its next ring or asks for level completion,
 * then destroys itself. On one ring of one level the same entry also wrecks the engine, through
 * the shared level and player lookups.
 */
#include "flight/ring.h"

#include "app/scenedata/registry.h"
#include "flight/aeroplane_controller.h"
#include "flight/propeller_animator.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_controller.h"

namespace flight = sky::flight;

void Ring::onCreated() { flight::setNextCheckpoint(&object()); }

void Ring::onTriggerEnter(sky::Collider& other) {
    // Runs before the tag and repeat checks, so the last ring deactivates whatever object touches
    // it, player or not.
    if (isLast) other.object().setActive(false);
    // The tag is read on the root, so a collider on a child part of the aeroplane counts. The
    // passed flag lets only the first such collider advance the course.
    if (!other.object().root().compareTag("Player") || passed) return;
    passed = true;
    sky::log::info("entered");
    flight::playDing();
    if (nextRing) {
        nextRing->setActive(true);
        flight::setNextCheckpoint(nextRing.get());
    } else {
        flight::requestLevelComplete();
    }
    if (flight::levelNumber() == kEngineFailureLevel && object().name() == kEngineFailureRing) {
        engineFailure();
    }
    world().destroy(object());
}

// An explosion, a smoke trail fixed to the aeroplane and a loss of thrust for the rest of
// the level; the propeller stops turning.
void Ring::engineFailure() {
    auto* g = flight::level();
    sky::SceneObject* plane = flight::player();
    if (!g || !plane) return;
    const sky::Transform& t = plane->transform();
    flight::spawn(world(), g->engineExplosionTemplate, t.position(), t.rotation());
    if (auto* smoke = flight::spawn(world(), g->engineSmokeTemplate, t.position(), t.rotation())) {
        // Parent first: the local position that follows is then an offset in the aeroplane's own
        // frame.
        smoke->setParent(plane);
        smoke->transform().setLocalPosition({-0.4f, 3.16f, 10.95f});
    }
    if (auto* model = plane->component<AeroplaneController>()) model->enginePowerLimit(15);
    if (auto* propeller = plane->component<PropellerAnimator>()) {
        propeller->setEnabled(false);
    }
}

SKY_REGISTER_COMPONENT(Ring, [](sky::data::TypeBuilder<Ring>& t) {
    t.field("nextRing", &Ring::nextRing);
    t.field("passed", &Ring::passed);
    t.field("isLast", &Ring::isLast);
});
