/*
 * Two ways to lose the aeroplane, which share the step that takes the controls away. A collision
 * swaps the aeroplane for an explosion and a wreck and leaves the level fail to the wreck, while
 * water keeps the aeroplane in place and requests the fail directly.
 */
#include "flight/crash_detector.h"

#include "flight/aeroplane_controller.h"
#include "flight/level_link.h"
#include "gameplay/gameplay_controller.h"

namespace flight = sky::flight;

namespace {

// The controls go away the same way for a crash and for water.
void takeControlsAway(sky::World& world, sky::SceneObject& plane) {
    flight::hideGameplayButtons();
    flight::withdrawFlightAxes(world);
    flight::setThrottleBar(0);
    if (auto* model = plane.component<AeroplaneController>()) model->immobilize();
}

}  // namespace

void CrashDetector::onStart() {
    // Runs at start, so a level's template replaces whatever was set on the component; without a
    // level the set one stays.
    if (auto* g = flight::level()) explosionTemplate = g->explosionTemplate;
}

void CrashDetector::onCollisionEnter(sky::Collider& other) {
    sky::log::info("entered");
    if (!other.object().root().compareTag("Environment")) return;
    sky::log::info("collided");
    sky::log::info("destroyed");
    crash();
}

void CrashDetector::crash() {
    sky::SceneObject* plane = flight::player();
    if (!plane) plane = &object();
    // The pose is this object's own, read once so that the wreck appears exactly where the hit
    // happened and the explosion 2 m above it.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    flight::spawn(world(), explosionTemplate, position + glm::vec3(0, 2, 0), rotation);
    for (auto& part : disabledOnCrash) {
        if (part) part->setActive(false);
    }
    takeControlsAway(world(), *plane);
    flight::spawn(world(), wreckTemplate, position, rotation);
    // Comes last because this object may be the aeroplane itself or part of it.
    plane->setActive(false);
}

void WaterHazard::onTriggerEnter(sky::Collider& other) {
    // Tests the collider's own object, not its root, so other parts of the aeroplane touching the
    // water do nothing.
    if (!other.object().compareTag("Body")) return;
    sky::SceneObject* plane = flight::player();
    if (!plane) plane = &other.object().root();
    takeControlsAway(world(), *plane);
    flight::requestLevelFail();
}

SKY_REGISTER_COMPONENT(CrashDetector,
                       [](sky::data::TypeBuilder<CrashDetector>& t) {
                           using A = CrashDetector;
                           t.field("explosionTemplate", &A::explosionTemplate);
                           t.field("wreckTemplate", &A::wreckTemplate);
                           t.field("disabledOnCrash", &A::disabledOnCrash);
                       });

SKY_REGISTER_COMPONENT(WaterHazard, [](sky::data::TypeBuilder<WaterHazard>&) {});
