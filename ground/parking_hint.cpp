/*
 * Turns the position of a parked vehicle into a short instruction in three steps. measureBayFit
 * reduces the bay, the vehicle and its two ends to a BayFit, parkingFault picks one fault from
 * those numbers, and parkingHintText gives the words for it. No state is kept between calls, so
 * the result depends on the arguments alone.
 */
#include "ground/parking_hint.h"

#include <cmath>

#include "app/engine/engine.h"
#include "app/physics/components.h"

ParkingFault parkingFault(const BayFit& fit) {
    if (fit.frontInside && fit.backInside) return ParkingFault::None;
    const bool frontOut = !fit.frontInside, backOut = !fit.backInside;
    // A side overhang counts only for an end that is out, because the inside flags come from the
    // caller and can disagree with the measured point.
    const bool beside = (frontOut && fit.frontBeside) || (backOut && fit.backBeside);
    // Must come before the Angle test, which would also match here. With both ends beside, a skew
    // of 8 gives Offset and 8.1 gives Angle.
    if (frontOut && backOut && fit.frontBeside && fit.backBeside && fit.skewDegrees <= kSkewLimitDegrees)
        return ParkingFault::Offset;
    // One end beside the bay is enough for Angle, even at a skew of 3.
    if (beside || fit.skewDegrees > kSkewLimitDegrees) return ParkingFault::Angle;
    if (frontOut && !backOut) return ParkingFault::TooFar;
    if (backOut && !frontOut) return ParkingFault::NotFarEnough;
    // Both ends out along the bay: the body is in the volume but the ends have not reached it
    // yet (the first moment of driving in) or the vehicle is longer than the bay.
    return fit.ahead > 0.f ? ParkingFault::TooFar : ParkingFault::NotFarEnough;
}

const char* parkingHintText(ParkingFault fault) {
    switch (fault) {
        case ParkingFault::None: return nullptr;
        case ParkingFault::Angle: return "STRAIGHTEN UP";
        case ParkingFault::Offset: return "MOVE INTO THE BAY";
        case ParkingFault::TooFar: return "BACK UP";
        case ParkingFault::NotFarEnough: return "MOVE FORWARD";
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

// Height is ignored and a tie counts as beside. For a 4 by 10 bay, x 3, z 4 gives across 1, along
// -1: beside. With x 2.5, z 7 it is 0.5 against 2: not beside.
bool outBesideBay(const glm::vec3& p, const glm::vec3& size) {
    const float across = std::abs(p.x) - 0.5f * size.x;
    const float along = std::abs(p.z) - 0.5f * size.z;
    return across > 0.f && across >= along;
}

BayFit measureBayFit(const sky::Collider& bay, const sky::SceneObject& vehicle,
                     const sky::SceneObject* frontEnd, bool frontInside,
                     const sky::SceneObject* backEnd, bool backInside) {
    BayFit fit;
    fit.frontInside = frontInside;
    fit.backInside = backInside;
    const sky::Transform& frame = bay.object().transform();
    auto beside = [&](const sky::SceneObject* end) {
        if (!end) return false;
        // Subtracting the centre makes the point relative to the middle of the box, as
        // outBesideBay expects.
        const glm::vec3 local = frame.inverseTransformPoint(end->transform().position()) - bay.center;
        return outBesideBay(local, bay.size);
    };
    fit.frontBeside = beside(frontEnd);
    fit.backBeside = beside(backEnd);
    // With either end missing, ahead stays 0, which parkingFault reads as not far enough.
    if (frontEnd && backEnd) {
        const glm::vec3 middle = 0.5f * (frontEnd->transform().position() + backEnd->transform().position());
        glm::vec3 gap = middle - frame.transformPoint(bay.center);
        glm::vec3 facing = vehicle.transform().forward();
        gap.y = facing.y = 0;
        // Projecting the level gap on a unit facing gives signed metres: a middle 2 m short of the
        // centre gives -2. A vehicle pointing straight up has no level facing to normalize.
        fit.ahead = glm::dot(gap, glm::length(facing) > 1e-4f ? glm::normalize(facing) : facing);
    }
    glm::vec3 heading = frame.inverseTransformDirection(vehicle.transform().forward());
    heading.y = 0;
    if (glm::length(heading) > 1e-4f) {
        // At unit length, the size of z is the cosine of the skew. The min stops rounding above 1
        // from making acos return NaN. A z of -1 gives 0 degrees, an x of 1 gives 90.
        heading = glm::normalize(heading);
        // Either way along the bay is straight: a bay can be entered nose or tail first.
        fit.skewDegrees = glm::degrees(std::acos(std::min(1.f, std::abs(heading.z))));
    }
    return fit;
}
