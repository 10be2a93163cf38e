// What the parking bar tells a driver whose vehicle stands in a bay but not wholly in it (the
// fill waits): the fault is read from where the vehicle's two ends lie against the bay, the
// text is what to do about it.
#pragma once

#include <glm/glm.hpp>

namespace sky {
class Collider;
class SceneObject;
}  // namespace sky

enum class ParkingFault {
    None,          ///< both ends in the bay: the bar fills
    Angle,         ///< the vehicle stands askew: an end sticks out beside the bay
    Offset,        ///< straight but to one side: both ends out beside the bay
    TooFar,        ///< the front end is out past the bay's end
    NotFarEnough,  ///< the back end is still out behind the bay
};

/// Where the vehicle's ends are, against the bay.
struct BayFit {
    bool frontInside = false;
    bool backInside = false;
    bool frontBeside = false;  ///< the front end, when out, is out over a side line
    bool backBeside = false;
    float skewDegrees = 0.f;   ///< angle between the vehicle and the bay's axis, 0 to 90
    /// How far (m) the middle between the ends lies ahead of the bay's centre, along the way
    /// the vehicle faces: below 0 it has not come far enough.
    float ahead = 0.f;
};

/// Vehicles askew by more than this are told to straighten up even with both ends at the lines.
inline constexpr float kSkewLimitDegrees = 8.f;

ParkingFault parkingFault(const BayFit& fit);
/// The text shown for a fault; nullptr for ParkingFault::None.
const char* parkingHintText(ParkingFault fault);

/// An end point out of a bay box (size in the bay's frame, x across, z along) is "beside" when
/// it lies further out across the bay than along it.
bool outBesideBay(const glm::vec3& localPoint, const glm::vec3& baySize);

/// Measures the fit of a vehicle in the bay volume from the two ends' objects; the inside flags
/// are the end triggers' own (touching the volume).
BayFit measureBayFit(const sky::Collider& bay, const sky::SceneObject& vehicle,
                     const sky::SceneObject* frontEnd, bool frontInside,
                     const sky::SceneObject* backEnd, bool backInside);
