// A scripted headless drive: the bus laps a small walled lot with parked cars, then reverses
// into a marked box between them, steered by a pure-pursuit controller on the rig's inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "app/packages/vehicle/vehicle.h"
#include "app/physics/physics.h"

namespace sky::vehicle {
namespace {

// Closes a control loop around a simulated bus: the rig's pose gives a target point on a path, the
// target gives steering, and the distance left gives a wanted speed that throttle and brake hold.
// The fixture builds the lot, advances rig and world together and counts contacts with obstacles,
// while Track turns a position into a look-ahead point and a remaining distance. The test follows
// one path forwards, stops, follows a second one backwards and then measures where the chassis
// stands. Plane coordinates are vec2 values whose y holds the world's z.
constexpr float kDt = 0.02f;
constexpr std::uint64_t kBus = 1, kObstacle = 2;

// The marked box: centre, half width (x) and half length (z).
constexpr glm::vec2 kBoxCentre{0.0f, -8.0f};
// The box spans x -1.8 to 1.8 and z -15 to -1. The parked cars' inner sides are at x -2.7 and 2.7,
// so 0.9 is left between the box and a car on either side.
constexpr glm::vec2 kBoxHalf{1.8f, 7.0f};

// Zero points along +z and the angle grows towards +x, hence x as the first argument.
float headingOf(glm::vec2 v) { return std::atan2(v.x, v.y); }
// Brings an angle into the range -pi to pi, so a difference of headings takes the short way round:
// 3.5 becomes about -2.78.
float wrap(float a) { return std::atan2(std::sin(a), std::cos(a)); }
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// The point on the polyline one look-ahead past the point closest to p, and the distance left
// to its end.
struct Track {
    std::vector<glm::vec2> points;
    std::size_t segment = 0;

    glm::vec2 lookAhead(glm::vec2 p, float ahead, float& remaining) {
        // Moves on once p has passed the next corner, measured along the segment that follows it.
        // Searching forward from the stored segment matters on the lap, whose first and last
        // stretches share the line x = 0: at {0, 20} the nearest point alone could not tell start
        // from finish.
        while (segment + 2 < points.size() &&
               glm::dot(p - points[segment + 1], points[segment + 2] - points[segment + 1]) > 0) {
            ++segment;
        }
        glm::vec2 a = points[segment], b = points[segment + 1];
        // Projects p onto the segment; the clamp keeps the result between its two ends when p lies
        // before or beyond them.
        float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        glm::vec2 at = a + t * (b - a);
        remaining = glm::distance(at, b);
        for (std::size_t i = segment + 2; i < points.size(); ++i) {
            remaining += glm::distance(points[i - 1], points[i]);
        }
        float left = ahead;
        glm::vec2 from = at;
        for (std::size_t i = segment + 1; i < points.size(); ++i) {
            float len = glm::distance(from, points[i]);
            // The target falls on this stretch, so go the unused part of the way along it. With 9
            // to go and the corner 4 away, 5 are left to spend on the next stretch.
            if (len >= left) return from + (points[i] - from) * (left / len);
            left -= len;
            from = points[i];
        }
        glm::vec2 dir = glm::normalize(points.back() - points[points.size() - 2]);
        return points.back() + dir * left;  // past the end, straight on
    }
};

// Angles are measured from +z towards +x, like headings. The start point is left out because the
// caller already has it as the end of a straight; repeating it would create a segment of length
// zero.
std::vector<glm::vec2> arc(glm::vec2 centre, float radius, float from, float to, int n) {
    std::vector<glm::vec2> out;
    for (int i = 1; i <= n; ++i) {
        float a = from + (to - from) * float(i) / float(n);
        out.push_back(centre + radius * glm::vec2(std::sin(a), std::cos(a)));
    }
    return out;
}

class ParkingDrive : public ::testing::Test {
protected:
    void SetUp() override {
        phys::ColliderDef ground;
        ground.halfExtents = {60, 0.5f, 70};
        // Half a metre thick on either side of its centre, so the driving surface is at y 0. It
        // does not carry the obstacle tag, which keeps contact with the ground out of the
        // collision count.
        ground.position = {0, -0.5f, 0};
        world.createCollider(ground);
        auto block = [&](glm::vec3 half, glm::vec3 pos) {
            phys::ColliderDef d;
            d.halfExtents = half;
            d.position = pos;
            d.userData = kObstacle;
            world.createCollider(d);
        };
        block({0.5f, 1.5f, 62}, {-12, 1.5f, 0});  // lot walls
        block({0.5f, 1.5f, 62}, {38, 1.5f, 0});
        block({26, 1.5f, 0.5f}, {13, 1.5f, 58});
        block({26, 1.5f, 0.5f}, {13, 1.5f, -58});
        block({0.9f, 0.75f, 2.2f}, {-3.6f, 0.75f, -8});  // parked cars beside the box
        block({0.9f, 0.75f, 2.2f}, {3.6f, 0.75f, -8});
    }

    // The order matters: the rig turns the controls into action before the world advances, and the
    // events are read straight after the step that produced them.
    void drive(VehicleRig& rig, const VehicleControls& c) {
        rig.setControls(c);
        rig.update(kDt);
        world.step(kDt);
        for (const auto& e : world.events()) {
            bool hit = e.type == phys::EventType::CollisionEnter &&
                       (e.a.userData == kObstacle || e.b.userData == kObstacle);
            collisions += hit;
        }
    }

    phys::World world;
    int collisions = 0;
};

TEST_F(ParkingDrive, BusLapsTheLotAndReversesIntoTheMarkedBox) {
    VehicleDef def = VehicleDef::bus();
    def.userData = kBus;
    VehicleRig rig(world, def, {{0, 0.05f, 12}, {1, 0, 0, 0}});
    const float wheelbase = def.wheels.frontAxleZ - def.wheels.rearAxleZ;
    // The rear axle is the point that is guided along the path, because the pure-pursuit formula
    // below describes the curve which that axle follows.
    auto rearAxle = [&] {
        Pose p = rig.chassisPose();
        return flat(p.position + p.rotation * glm::vec3(0, 0, def.wheels.rearAxleZ));
    };
    auto forward = [&] { return flat(rig.chassisPose().rotation * glm::vec3(0, 0, 1)); };
    // Pure pursuit: the steering angle whose circle passes through the target. With a wheelbase of
    // 6 and a target 9 away, 30 degrees to the right, it is atan(2 * 6 * 0.5 / 9), about 34
    // degrees. The result is scaled to the rig's -1 to 1 input, so anything past full lock is cut
    // off. The look-ahead distance keeps the divisor away from zero.
    auto steerFor = [&](glm::vec2 from, glm::vec2 facing, glm::vec2 target, float sign) {
        float alpha = wrap(headingOf(target - from) - headingOf(facing));
        float ld = glm::distance(target, from);
        float angle = std::atan(2.0f * wheelbase * std::sin(alpha) / ld);
        return glm::clamp(sign * angle / def.maxSteerAngle, -1.0f, 1.0f);
    };

    // Forward lap: north, a right-hand loop round to the east side, south, back west and
    // north again past the box, stopping well beyond it.
    Track lap;
    lap.points = {{0, 12}, {0, 30}};
    // Starts at {0, 30}, where the first straight ends, and comes out at {24, 30}; the second arc
    // leads from {24, -30} round to {0, -30}.
    for (glm::vec2 p : arc({12, 30}, 12, -glm::half_pi<float>(), glm::half_pi<float>(), 12)) {
        lap.points.push_back(p);
    }
    lap.points.push_back({24, -30});
    for (glm::vec2 p : arc({12, -30}, 12, glm::half_pi<float>(), 1.5f * glm::pi<float>(), 12)) {
        lap.points.push_back(p);
    }
    lap.points.push_back({0, 26});
    int steps = 0;
    glm::vec2 lowest{0.0f}, highest{0.0f};  // corners of the area the lap covered
    // The counter is declared outside the loop so that its value afterwards tells an arrival from
    // a timeout: 6000 steps are 120 s. The remaining distance is filled in by lookAhead() before
    // it is read.
    for (float remaining = 1e9f; steps < 6000; ++steps) {
        lowest = glm::min(lowest, flat(rig.chassisPose().position));
        highest = glm::max(highest, flat(rig.chassisPose().position));
        glm::vec2 target = lap.lookAhead(rearAxle(), 9.0f, remaining);
        // Full speed of 6 until 15 are left, then slower in proportion: at 5 left the target is 2.
        float wanted = glm::clamp(0.4f * remaining, 0.0f, 6.0f);
        if (remaining < 0.3f) break;
        float v = rig.speed();
        float throttle = glm::clamp(0.5f * (wanted - v), 0.0f, 1.0f);
        // Braking starts 0.5 above the wanted speed while throttle ends at it, so the two are not
        // applied together.
        float brake = glm::clamp(0.5f * (v - wanted - 0.5f), 0.0f, 1.0f);
        drive(rig, {.steer = steerFor(rearAxle(), forward(), target, 1.0f),
                    .throttle = throttle, .brake = brake});
    }
    ASSERT_LT(steps, 6000) << "the lap never ended";
    EXPECT_GT(highest.x, 22.0f);
    EXPECT_GT(highest.y, 40.0f);
    EXPECT_LT(lowest.y, -40.0f);
    // The rear axle is what reaches the path's end at z 26, so the chassis origin stands off from
    // there by the axle's offset.
    EXPECT_NEAR(rig.chassisPose().position.z, 26.0f - def.wheels.rearAxleZ, 1.5f);
    for (int i = 0; i < 150; ++i) drive(rig, {.brake = 1});
    EXPECT_NEAR(rig.speed(), 0.0f, 0.05f);

    // Reverse along the box's centre line; the rear axle leads, so steering flips sign.
    Track back;
    // The line runs on to z -38, 30 past the goal, so the target stays on it throughout. The loop
    // therefore stops on the chassis position and has no use for the track's remaining distance.
    back.points = {flat(rig.chassisPose().position), {0, kBoxCentre.y - 30}};
    const float goal = kBoxCentre.y;  // body centre on the box centre
    for (steps = 0; steps < 4000; ++steps) {
        float dummy;
        glm::vec2 target = back.lookAhead(rearAxle(), 7.0f, dummy);
        float left = rig.chassisPose().position.z - goal;
        if (left < 0.05f) break;
        // The lower bound keeps the bus creeping over the last stretch; a purely proportional
        // speed would fade out just before the goal.
        float wanted = glm::clamp(0.8f * left, 0.3f, 2.0f);
        // Backward speed counted as positive, so the same control rule applies; the throttle gets
        // its minus sign back for reverse.
        float v = -rig.speed();
        float throttle = -glm::clamp(0.6f * (wanted - v), 0.0f, 1.0f);
        float brake = glm::clamp(0.6f * (v - wanted - 0.3f), 0.0f, 1.0f);
        drive(rig, {.steer = steerFor(rearAxle(), -forward(), target, -1.0f),
                    .throttle = throttle, .brake = brake});
    }
    ASSERT_LT(steps, 4000) << "the bus never reached the box";
    for (int i = 0; i < 150; ++i) drive(rig, {.brake = 1, .handbrake = true});

    Pose p = rig.chassisPose();
    glm::vec3 half = def.chassisHalfExtents;
    // Testing the four corners catches a bus that is centred but stands at an angle. The height is
    // left out, as the box is a marking on the ground.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            glm::vec3 corner = p.position + p.rotation * (def.chassisCenter +
                                                          glm::vec3(sx * half.x, 0, sz * half.z));
            EXPECT_LE(std::abs(corner.x - kBoxCentre.x), kBoxHalf.x) << sx << " " << sz;
            EXPECT_LE(std::abs(corner.z - kBoxCentre.y), kBoxHalf.y) << sx << " " << sz;
        }
    }
    EXPECT_NEAR(rig.speed(), 0.0f, 0.05f);
    // Counted from the first step on, so it covers the pass between the parked cars during the lap
    // as well as the reversing.
    EXPECT_EQ(collisions, 0);
}

}  // namespace
}  // namespace sky::vehicle
