// The vehicle rig: standing, accelerating, top speed, steering, braking, reversing, freezing
// and the trailer, for the bus and the car on flat ground.
#include <gtest/gtest.h>

#include <cmath>

#include "app/packages/vehicle/vehicle.h"
#include "app/physics/physics.h"

namespace sky::vehicle {
namespace {

// Drives vehicle rigs on a large flat plane and compares speeds, times, distances and poses with
// accepted ranges. Lot owns the physics world and advances a rig and that world in lockstep,
// either for a given time or until a speed is reached. The Presets tests run once for each row of
// the table at the end of the suite, while the tests after it look at freezing, teleporting,
// trigger volumes and the trailer. Controls stay in force until they are set again, so a test sets
// them when it wants a change.
constexpr float kDt = 0.02f;
constexpr float kKmh = 1.0f / 3.6f;

float heading(const Pose& p) {
    glm::vec3 f = p.rotation * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);  // grows when turning right, towards +x
}

// Keeps a difference of headings between -pi and pi, so a turn across the backward direction does
// not show up as nearly a full circle.
float wrap(float a) { return std::atan2(std::sin(a), std::cos(a)); }

class Lot {
public:
    Lot() {
        phys::ColliderDef ground;
        // Large enough for the longest run: a minute at 110 km/h covers about 1.8 km, and the
        // plane reaches 3 km from the start. Its top is at y 0.
        ground.halfExtents = {3000, 0.5f, 3000};
        ground.position = {0, -0.5f, 0};
        world.createCollider(ground);
    }
    void run(VehicleRig& rig, const VehicleControls& c, float seconds) {
        rig.setControls(c);
        // Rounds to the nearest whole number of steps. Plain truncation could lose one when the
        // division comes out just under a whole number.
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) step(rig);
    }
    // Uses whatever controls were set last. The rig acts first, so its effect goes into the same
    // world step.
    void step(VehicleRig& rig) {
        rig.update(kDt);
        world.step(kDt);
    }
    // Full throttle until the speed is reached; false if it takes longer than the limit.
    bool reach(VehicleRig& rig, float speed, float limit, float* seconds = nullptr) {
        rig.setControls({.throttle = 1});
        float t = 0;
        while (rig.speed() < speed) {
            if (t > limit) return false;
            step(rig);
            t += kDt;
        }
        if (seconds) *seconds = t;
        return true;
    }
    phys::World world;
};

// One row of the table. The numbers are ranges around plausible behaviour, not exact results, so
// that tuning a preset a little does not break the tests.
struct Expect {
    const char* name;
    VehicleDef (*make)();
    float fromRestToSpeed;          // m/s
    float minSeconds, maxSeconds;   // to reach it
    float topSpeed;                 // m/s, nominal
    float brakeFrom;                // m/s
    float minStop, maxStop;         // braking distance, m
};

class Presets : public ::testing::TestWithParam<Expect> {};

TEST_P(Presets, StandsStillOnItsWheelsWithTheOriginOnTheGround) {
    Lot lot;
    // Starts 0.05 above the ground with the identity rotation, facing +z, and is left to drop onto
    // its wheels.
    VehicleRig rig(lot.world, GetParam().make(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
    lot.run(rig, {}, 4.0f);
    Pose p = rig.chassisPose();
    EXPECT_NEAR(p.position.y, 0.0f, 0.05f);
    // Without any input the rig must not creep sideways or forwards while it stands.
    EXPECT_NEAR(glm::length(glm::vec2(p.position.x, p.position.z)), 0.0f, 0.05f);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(rig.wheelState(i).grounded) << i;
    EXPECT_NEAR(rig.speed(), 0.0f, 0.01f);
}

TEST_P(Presets, AcceleratesLikeARealVehicleUpToItsTopSpeed) {
    const Expect& e = GetParam();
    Lot lot;
    VehicleRig rig(lot.world, e.make(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
    // A second without input lets the suspension settle, so the drop from the start height does
    // not disturb the timing.
    lot.run(rig, {}, 1.0f);
    float t = 0;
    // The slowest accepted time doubles as the limit, so being too slow fails here and being too
    // quick fails on the next line.
    ASSERT_TRUE(lot.reach(rig, e.fromRestToSpeed, e.maxSeconds, &t));
    EXPECT_GT(t, e.minSeconds);  // no rocket start
    lot.run(rig, {.throttle = 1}, 60.0f);
    // For the car's nominal 110 km/h this accepts roughly 102 to 113 km/h.
    EXPECT_GT(rig.speed(), 0.93f * e.topSpeed);
    EXPECT_LT(rig.speed(), 1.03f * e.topSpeed);
    EXPECT_NEAR(rig.chassisPose().position.x, 0.0f, 0.5f);  // went straight
}

TEST_P(Presets, BrakesToAStopInARealisticDistance) {
    const Expect& e = GetParam();
    Lot lot;
    VehicleRig rig(lot.world, e.make(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
    lot.run(rig, {}, 1.0f);
    ASSERT_TRUE(lot.reach(rig, e.brakeFrom, 60));
    // The rig has driven straight along +z, so the difference in z is the braking distance.
    // Stopping from 50 km/h within the car's 9 to 20 m means an average deceleration of about 10.7
    // down to 4.8 m/s².
    float z0 = rig.chassisPose().position.z;
    lot.run(rig, {.brake = 1}, 6.0f);
    float distance = rig.chassisPose().position.z - z0;
    EXPECT_GT(distance, e.minStop);
    EXPECT_LT(distance, e.maxStop);
    EXPECT_NEAR(rig.speed(), 0.0f, 0.05f);
    float z1 = rig.chassisPose().position.z;
    // Holding the brake on at standstill must not push the vehicle backwards.
    lot.run(rig, {.brake = 1}, 2.0f);
    EXPECT_NEAR(rig.chassisPose().position.z, z1, 0.02f);  // stays stopped
}

TEST_P(Presets, SteersTheWayItIsToldAndStaysUpright) {
    for (float steer : {1.0f, -1.0f}) {
        Lot lot;
        VehicleRig rig(lot.world, GetParam().make(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
        lot.run(rig, {}, 1.0f);
        ASSERT_TRUE(lot.reach(rig, 20 * kKmh, 30));
        float before = heading(rig.chassisPose());
        for (int i = 0; i < 100; ++i) {
            // Holds about 20 km/h through the turn; with no throttle at all the speed check at the
            // end could fail for lack of drive.
            float throttle = rig.speed() < 20 * kKmh ? 0.5f : 0.0f;
            rig.setControls({.steer = steer, .throttle = throttle});
            lot.step(rig);
        }
        float turned = wrap(heading(rig.chassisPose()) - before);
        // Multiplying by the steering input makes one check serve both directions, since a left
        // turn gives a negative angle and a negative input.
        EXPECT_GT(turned * steer, glm::radians(45.0f)) << "steer " << steer;
        // The up vector's height is the cosine of the tilt, so 0.98 allows about 11 degrees.
        EXPECT_GT((rig.chassisPose().rotation * glm::vec3(0, 1, 0)).y, 0.98f);
        EXPECT_GT(rig.speed(), 10 * kKmh);  // turning, not spinning on the spot
    }
}

TEST_P(Presets, ReversesFromRestWithNegativeThrottleUpToItsReverseSpeed) {
    Lot lot;
    VehicleDef def = GetParam().make();
    VehicleRig rig(lot.world, def, {{0, 0.05f, 0}, {1, 0, 0, 0}});
    lot.run(rig, {}, 1.0f);
    lot.run(rig, {.throttle = -1}, 8.0f);
    EXPECT_LT(rig.speed(), -0.9f * def.reverseTopSpeed);
    // Speed is signed and reverse is negative, so this is the upper limit on how fast it may go
    // backwards.
    EXPECT_GT(rig.speed(), -1.03f * def.reverseTopSpeed);
    EXPECT_LT(rig.chassisPose().position.z, -15.0f);
    // Forward throttle while rolling back brakes first, then drives forward.
    lot.run(rig, {.throttle = 1}, 0.5f);
    EXPECT_LT(rig.speed(), 0.0f);
    EXPECT_GT(rig.speed(), -def.reverseTopSpeed);
    lot.run(rig, {.throttle = 1}, 4.0f);
    EXPECT_GT(rig.speed(), 1.0f);
}

// Rows give the name, the factory function, the speed to reach from rest, its shortest and longest
// time, the top speed, the speed braking starts from and the range of stopping distances. For the
// car, 100 km/h is 27.8 m/s and has to take between 7 and 16 s.
INSTANTIATE_TEST_SUITE_P(
    Table, Presets,
    ::testing::Values(Expect{"car", &VehicleDef::car, 100 * kKmh, 7, 16, 110 * kKmh,
                             50 * kKmh, 9, 20},
                      Expect{"bus", &VehicleDef::bus, 50 * kKmh, 8, 25, 60 * kKmh,
                             50 * kKmh, 12, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleRig, FrozenIgnoresTheThrottleAndTeleportRespawnsAtRest) {
    Lot lot;
    VehicleRig rig(lot.world, VehicleDef::car(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
    lot.run(rig, {}, 1.0f);
    ASSERT_TRUE(lot.reach(rig, 10, 10));
    rig.setFrozen(true);
    EXPECT_TRUE(lot.world.isKinematic(rig.body()));
    Pose held = rig.chassisPose();
    lot.run(rig, {.throttle = 1}, 2.0f);
    // An exact comparison is meant here: a frozen rig may not shift at all, even with the throttle
    // open.
    EXPECT_EQ(rig.chassisPose().position, held.position);
    rig.setFrozen(false);
    // The speed of 10 from before the freeze must not come back on release.
    EXPECT_NEAR(rig.speed(), 0.0f, 1e-4f);

    // A turn of 90 degrees about +y takes +z to +x, so the drive at the end shows up as growing x.
    glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rig.teleport({{50, 0.05f, 20}, facingX});
    EXPECT_EQ(rig.speed(), 0.0f);
    lot.run(rig, {}, 2.0f);
    EXPECT_NEAR(rig.chassisPose().position.x, 50.0f, 0.1f);
    EXPECT_NEAR(heading(rig.chassisPose()), glm::radians(90.0f), 0.01f);
    lot.run(rig, {.throttle = 1}, 2.0f);
    EXPECT_GT(rig.chassisPose().position.x, 52.0f);  // drives off along its new heading
}

TEST(VehicleRig, WheelsKeepTheirGripInsideATriggerVolume) {
    Lot lot;
    phys::ColliderDef zone;
    zone.halfExtents = {10, 3, 10};
    zone.isTrigger = true;
    zone.userData = 9;
    lot.world.createCollider(zone);
    VehicleDef def = VehicleDef::bus();
    def.userData = 5;
    VehicleRig rig(lot.world, def, {{0, 0.05f, 0}, {1, 0, 0, 0}});
    int stays = 0;
    for (int i = 0; i < 100; ++i) {
        lot.step(rig);
        // The comparison adds 1 for a matching event. Exactly 100 in 100 steps means one stay per
        // step from the first step on, with the bus as the second party.
        for (const auto& e : lot.world.events()) {
            stays += e.type == phys::EventType::TriggerStay && e.b.bodyUserData == 5;
        }
    }
    EXPECT_EQ(stays, 100);
    // The zone surrounds the bus; wheels that took the trigger for ground would hold the chassis
    // at another height.
    EXPECT_NEAR(rig.chassisPose().position.y, 0.0f, 0.05f);
}

TEST(Trailer, FollowsTheCarAroundATurnOnItsHitch) {
    Lot lot;
    VehicleRig rig(lot.world, VehicleDef::car(), {{0, 0.05f, 0}, {1, 0, 0, 0}});
    TrailerDef camper = TrailerDef::camper();
    ASSERT_TRUE(rig.attachTrailer(camper));
    // A rig takes one trailer, so the second attempt has to be refused.
    EXPECT_FALSE(rig.attachTrailer(camper));
    lot.run(rig, {}, 1.0f);
    // Works out the coupling point once from the car and once from the trailer. A rigid hitch
    // keeps the two together, so their distance measures how far the joint is pulled apart.
    auto hitchGap = [&] {
        Pose car = rig.chassisPose(), trailer = rig.trailerPose();
        glm::vec3 ball = car.position + car.rotation * camper.hitchOnVehicle;
        glm::vec3 eye = trailer.position + trailer.rotation * camper.hitchOnTrailer;
        return glm::distance(ball, eye);
    };
    ASSERT_TRUE(lot.reach(rig, 25 * kKmh, 20));
    float start = heading(rig.chassisPose());
    float worstGap = 0;
    float turned = 0;
    // Ends at a quarter turn or after 30 s. The angle stays well below 180 degrees, so wrap()
    // cannot flip its sign.
    for (int i = 0; i < 1500 && turned < glm::radians(90.0f); ++i) {
        float throttle = rig.speed() < 20 * kKmh ? 0.4f : 0.0f;
        rig.setControls({.steer = 0.6f, .throttle = throttle});
        lot.step(rig);
        turned = wrap(heading(rig.chassisPose()) - start);
        worstGap = std::max(worstGap, hitchGap());
    }
    // Tells a finished turn from a loop that ran out of steps.
    ASSERT_GT(turned, glm::radians(85.0f));
    // Driving straight on gives the trailer time to swing back into line before the headings are
    // compared.
    lot.run(rig, {.throttle = 0.3f}, 6.0f);
    worstGap = std::max(worstGap, hitchGap());
    Pose car = rig.chassisPose(), trailer = rig.trailerPose();
    EXPECT_LT(std::abs(wrap(heading(trailer) - heading(car))), glm::radians(10.0f));
    glm::vec3 forward = car.rotation * glm::vec3(0, 0, 1);
    EXPECT_LT(glm::dot(trailer.position - car.position, forward), -4.0f);  // behind the car
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_GT((trailer.rotation * glm::vec3(0, 1, 0)).y, 0.98f);
    for (std::size_t i = 0; i < 2; ++i) {
        // On ground at y 0, the centre of a wheel that touches it is one radius up.
        EXPECT_NEAR(rig.trailerWheelPose(i).position.y, camper.wheels.radius, 0.05f);
    }
}

}  // namespace
}  // namespace sky::vehicle
