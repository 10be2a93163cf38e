/*
 * Ends the flight when the aeroplane hits an obstacle or enters water. Both handlers find the
 * player's aeroplane, falling back to an object at hand when none is known, and share one helper
 * that removes the controls. They then differ: a crash spawns an explosion and a wreck and
 * deactivates the aeroplane, while water leaves it active and requests the level fail directly.
 */
#include "flight/airplane_collision_force_detector.h"

#include "flight/aeroplane_controller.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_script_handler.h"

namespace flight = sky::flight;

namespace {

// The controls go away the same way for a crash and for water.
void takeControlsAway(sky::World& world, sky::SceneObject& plane) {
    flight::hideGameplayButtons();
    flight::withdrawFlightAxes(world);
    flight::setThrottleBar(0);
    if (auto* model = plane.component<AeroplaneController>()) model->Immobilize();
}

}  // namespace

void AirplaneCollisionForce_Detector::onStart() {
    // With no level controller the value set through the registered field stays in use.
    if (auto* g = flight::level()) explosionParticles = g->explosionPrefab;
}

void AirplaneCollisionForce_Detector::onCollisionEnter(sky::Collider& other) {
    sky::log::info("entered");
    // The tag is tested on the root, so a hit on a child collider of an obstacle counts too.
    if (!other.object().root().compareTag("Environment")) return;
    sky::log::info("collided");
    sky::log::info("destroyed");
    crash();
}

void AirplaneCollisionForce_Detector::crash() {
    sky::SceneObject* plane = flight::player();
    if (!plane) plane = &object();
    // The pose comes from this component's own object and places both the explosion and the wreck.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    flight::spawn(world(), explosionParticles, position + glm::vec3(0, 2, 0), rotation);
    for (auto& part : toDisable_PlaneStuff) {
        if (part) part->setActive(false);
    }
    takeControlsAway(world(), *plane);
    flight::spawn(world(), damagedPlane, position, rotation);
    plane->setActive(false);
}

void WaterCollider_Handler::onTriggerEnter(sky::Collider& other) {
    // Here the tag is tested on the collider's own object, not its root, so other parts touching
    // the water don't fail the level.
    if (!other.object().compareTag("Body")) return;
    sky::SceneObject* plane = flight::player();
    if (!plane) plane = &other.object().root();
    takeControlsAway(world(), *plane);
    flight::requestLevelFail();
}

SKY_REGISTER_COMPONENT(AirplaneCollisionForce_Detector,
                       [](sky::data::TypeBuilder<AirplaneCollisionForce_Detector>& t) {
                           using A = AirplaneCollisionForce_Detector;
                           t.field("explosionParticles", &A::explosionParticles);
                           t.field("damagedPlane", &A::damagedPlane);
                           t.field("toDisable_PlaneStuff", &A::toDisable_PlaneStuff);
                       });

SKY_REGISTER_COMPONENT(WaterCollider_Handler, [](sky::data::TypeBuilder<WaterCollider_Handler>&) {});
