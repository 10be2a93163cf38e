/*
 * Advances the player through a chain of rings and ends the level at the last one. Creation makes
 * a ring the current checkpoint; a player's entry plays the sound, activates the next ring and
 * passes the checkpoint to it, or requests completion when there is none. The entered ring is
 * destroyed last, after the check for the engine failure that one named ring causes.
 */
#include "flight/ring_collision_enabler.h"

#include "app/scenedata/registry.h"
#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_propeller_animator.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_script_handler.h"

namespace flight = sky::flight;

void RingCollisionEnabler::onCreated() { flight::setNextCheckpoint(&object()); }

void RingCollisionEnabler::onTriggerEnter(sky::Collider& other) {
    if (islast) other.object().setActive(false);
    // Looks at the root's tag because the collider may sit on a child of the aeroplane. Once temp
    // is set, further colliders of the same aeroplane change nothing.
    if (!other.object().root().compareTag("Player") || temp) return;
    temp = true;
    sky::log::info("entered");
    flight::playDing();
    if (nextRing) {
        nextRing->setActive(true);
        flight::setNextCheckpoint(nextRing.get());
    } else {
        flight::requestLevelComplete();
    }
    // Tests this ring's own name, not the next one's, so it must run while this object still
    // exists.
    if (flight::levelNumber() == kEngineFailureLevel && object().name() == kEngineFailureRing) {
        engineFailure();
    }
    world().destroy(object());
}

// An explosion, a smoke trail fixed to the aeroplane and a loss of thrust for the rest of
// the level; the propeller stops turning.
void RingCollisionEnabler::engineFailure() {
    auto* g = flight::level();
    sky::SceneObject* plane = flight::player();
    // Without a level or a player nothing is spawned and the engine keeps its power.
    if (!g || !plane) return;
    const sky::Transform& t = plane->transform();
    flight::spawn(world(), g->engineExplosion, t.position(), t.rotation());
    if (auto* smoke = flight::spawn(world(), g->engineSmoke, t.position(), t.rotation())) {
        smoke->setParent(plane);
        smoke->transform().setLocalPosition({-0.4f, 3.16f, 10.95f});
    }
    if (auto* model = plane->component<AeroplaneController>()) model->MaxEnginePower(15);
    if (auto* propeller = plane->component<AeroplanePropellerAnimator>()) {
        propeller->setEnabled(false);
    }
}

SKY_REGISTER_COMPONENT(RingCollisionEnabler, [](sky::data::TypeBuilder<RingCollisionEnabler>& t) {
    t.field("nextRing", &RingCollisionEnabler::nextRing);
    t.field("temp", &RingCollisionEnabler::temp);
    t.field("islast", &RingCollisionEnabler::islast);
});
