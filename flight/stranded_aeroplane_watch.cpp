/*
 * Fails the level when the aeroplane has been stuck for long enough. Each fixed step asks for a
 * reason; a reason adds the step to a running total and no reason clears it, so only an unbroken
 * spell counts. Once the limit is reached the controls are taken away, the aeroplane is
 * immobilized and the fail is requested, once.
 */
#include "flight/stranded_aeroplane_watch.h"

#include <cmath>

#include "app/scenedata/registry.h"
#include "flight/aeroplane_controller.h"
#include "flight/flight_math.h"
#include "flight/landing_rule.h"
#include "flight/level_link.h"

namespace flight = sky::flight;

bool StrandedAeroplaneWatch::standsOnRunway() const {
    auto* body = object().component<sky::Rigidbody>();
    sky::RaycastHit hit;
    // The ray starts 1 above the aeroplane's position and is 30 long, so it finds ground down to
    // 29 below that position. The marker must be on the very object that owns the collider hit.
    const glm::vec3 from = transform().position() + glm::vec3(0, 1, 0);
    if (!sky::raycast(world(), from, glm::vec3(0, -1, 0), 30.f, hit, body))
        return false;
    auto* collider = hit.collider.get();
    return collider && collider->object().component<RunwaySurface>() != nullptr;
}

// The checks run from cheap to costly, with the raycast last. Attitude is tested before altitude,
// so a slow aeroplane tipped past the limit counts at any height, while an upright one counts only
// at 15 or lower.
const char* StrandedAeroplaneWatch::strandedReason() const {
    auto* body = object().component<sky::Rigidbody>();
    auto* model = object().component<AeroplaneController>();
    // Still held at its start, or already on its way to a completion: nothing to watch.
    if (!body || !model || body->kinematic()) return nullptr;
    if (auto* zone = object().component<LandingRule>(); zone && zone->completionStarted) return nullptr;
    if (glm::length(body->velocity()) >= restingSpeed) return nullptr;
    // Converts to radians to match the model's angles: 60 degrees becomes about 1.047.
    const float limit = upsetDegrees * 3.14159265f / 180.f;
    if (std::abs(model->rollAngle()) > limit || std::abs(model->pitchAngle()) > limit) return "on its side or upside down";
    // An upright aeroplane standing in the air is at the top of a climb, not stranded.
    if (model->altitude() > 15.f) return nullptr;
    if (!standsOnRunway()) return "stopped off every runway";
    return nullptr;
}

void StrandedAeroplaneWatch::onFixedUpdate() {
    if (failed_) return;
    const char* reason = strandedReason();
    if (!reason) {
        // One step without a reason starts the count again from zero. A change from one reason to
        // another does not.
        stranded_ = 0;
        return;
    }
    stranded_ += static_cast<float>(sky::Time::kFixedStep);
    if (stranded_ < strandedSeconds) return;
    failed_ = true;
    sky::log::info(std::string("aeroplane stranded (") + reason + "): level failed");
    flight::hideGameplayButtons();
    flight::withdrawFlightAxes(world());
    flight::setThrottleBar(0);
    if (auto* model = object().component<AeroplaneController>()) model->immobilize();
    flight::requestLevelFail();
}

SKY_REGISTER_COMPONENT(RunwaySurface, [](sky::data::TypeBuilder<RunwaySurface>&) {});

SKY_REGISTER_COMPONENT(StrandedAeroplaneWatch, [](sky::data::TypeBuilder<StrandedAeroplaneWatch>& t) {
    t.field("strandedSeconds", &StrandedAeroplaneWatch::strandedSeconds);
    t.field("restingSpeed", &StrandedAeroplaneWatch::restingSpeed);
    t.field("upsetDegrees", &StrandedAeroplaneWatch::upsetDegrees);
});
