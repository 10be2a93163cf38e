/*
 * Drives whole vehicles over flat ground by holding named buttons, then checks speed, position,
 * trailer and camera. A button set by a test stays in the shared input state until it is changed;
 * the run helper updates that state and then advances the world, and the tests read the results
 * back from object transforms. Since the outcome comes from a physics simulation, the checks are
 * mostly thresholds and tolerances rather than exact values.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/input/input.h"
#include "app/packages/vehicle/vehicle_camera.h"
#include "app/packages/vehicle/vehicle_component.h"
#include "app/physics/physics_system.h"

namespace {

constexpr double kFrame = 1.0 / 50;

class VehicleGlueTest : public ::testing::Test {
protected:
    // Input is provided to the world before a vehicle is spawned. The ground box is 1 high and
    // centred at y = -0.5, so its upper face lies at y = 0, the height at which vehicles are
    // created.
    void SetUp() override {
        sky::log::setQuiet(true);
        world.provide(&input);
        sky::SceneObject& ground = world.createObject("Ground");
        auto& box = ground.addComponent<sky::Collider>();
        box.size = {400, 1, 400};
        ground.transform().setPosition({0, -0.5f, 0});
        ground.setTag("Environment");
    }
    // The rig is kept disabled while its kind, trailer flag and chassis are filled in, so that it
    // is enabled with a complete setup; set them after enabling and it could start from defaults.
    // The chassis box reaches from y = 0.3 to 1.7, which leaves it clear of the ground.
    sky::VehicleRig& spawn(const char* kind, bool trailer = false) {
        sky::SceneObject& v = world.createObject(kind);
        sky::SceneObject& chassisHolder = v;
        auto& chassis = chassisHolder.addComponent<sky::Collider>();
        chassis.size = {2, 1.4f, 4.4f};
        chassis.center = {0, 1, 0};
        chassis.setEnabled(false);
        auto& rig = v.addComponent<sky::VehicleRig>();
        rig.setEnabled(false);
        rig.kind = kind;
        rig.camperTrailer = trailer;
        rig.chassisCollider = &chassis;
        rig.setEnabled(true);
        return rig;
    }
    void press(const char* button, bool held) { input.setButton(button, held); }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            // Input goes first so that the frame below already sees the buttons the test has just
            // pressed.
            input.update({}, static_cast<float>(kFrame));
            world.frame(kFrame);
        }
    }

    sky::World world;
    // Takes the world in its constructor, so it must be declared after it.
    sky::PhysicsSystem physics{world};
    sky::input::InputState input;
};

// Buttons are released between the phases because a held one would carry over into the next run.
// Braking has to bring the car almost to rest before reverse is tried, so the final negative speed
// comes from the reverse button alone.
TEST_F(VehicleGlueTest, GasDrivesForwardAndReverseBacksUp) {
    auto& car = spawn("car");
    run(1);
    float z0 = car.transform().position().z;
    press(sky::VehicleRig::kAccelerate, true);
    run(3);
    press(sky::VehicleRig::kAccelerate, false);
    EXPECT_GT(car.speed(), 2.f);
    EXPECT_GT(car.transform().position().z, z0 + 3.f) << "the object follows the rig";
    press(sky::VehicleRig::kBrake, true);
    run(4);
    press(sky::VehicleRig::kBrake, false);
    EXPECT_NEAR(car.speed(), 0.f, 0.3f);
    press(sky::VehicleRig::kReverse, true);
    run(3);
    EXPECT_LT(car.speed(), -0.5f);
}

TEST_F(VehicleGlueTest, SteeringTurnsTheCar) {
    auto& car = spawn("car");
    run(0.5);
    press(sky::VehicleRig::kAccelerate, true);
    press(sky::VehicleRig::kSteerRight, true);
    run(3);
    EXPECT_GT(car.transform().position().x, 1.f) << "+x is right";
}

TEST_F(VehicleGlueTest, KinematicFreezesAndReleasingDrivesAgain) {
    auto& bus = spawn("bus");
    run(0.5);
    press(sky::VehicleRig::kAccelerate, true);
    run(2);
    // Binding to the base type checks that the toggle reaches the vehicle when the caller knows
    // only a rigid body.
    sky::Rigidbody& body = bus;  // as game code sees it
    body.setKinematic(true);
    // Five frames let the freeze take hold before the reference position is read. The accelerator
    // stays held throughout, so the bus must ignore it while kinematic and drive off again without
    // a new press once released.
    run(0.1);
    glm::vec3 held = bus.transform().position();
    run(2);
    EXPECT_LT(glm::length(bus.transform().position() - held), 0.05f);
    EXPECT_TRUE(body.kinematic());
    body.setKinematic(false);
    run(2);
    EXPECT_GT(glm::length(bus.transform().position() - held), 1.f);
}

TEST_F(VehicleGlueTest, MovingTheObjectTeleportsTheVehicle) {
    auto& car = spawn("car");
    run(0.5);
    car.teleport({30, 0, 30}, car.transform().rotation());
    run(0.5);
    EXPECT_NEAR(car.transform().position().x, 30.f, 0.2f);
    EXPECT_NEAR(car.transform().position().z, 30.f, 0.2f);
}

TEST_F(VehicleGlueTest, TrailerFollowsTheCar) {
    auto& car = spawn("car", true);
    sky::SceneObject& camper = world.createObject("Camper");
    // Assigned after the rig was enabled, so the rig has to pick the object up while already
    // running.
    car.trailerObject = &camper;
    run(0.5);
    EXPECT_LT(camper.transform().position().z, car.transform().position().z - 3.f);
    press(sky::VehicleRig::kAccelerate, true);
    run(3);
    EXPECT_LT(camper.transform().position().z, car.transform().position().z - 3.f);
    // The camper began more than 3 m behind a car standing near z = 0, so a position past 1 proves
    // it was towed forward and not just left behind.
    EXPECT_GT(camper.transform().position().z, 1.f);
}

TEST_F(VehicleGlueTest, CameraWaitsForItsUsableFlagThenTrailsTheVehicle) {
    auto& car = spawn("car");
    sky::SceneObject& camObj = world.createObject("VehicleCamera");
    auto& cam = camObj.addComponent<sky::VehicleCamera>();
    cam.setPlayerVehicle(&car.object());
    // Naming the vehicle places the camera even before it is usable. The position is kept to
    // check, by exact comparison, that a second of frames leaves it untouched.
    const glm::vec3 placed = camObj.transform().position();
    EXPECT_GT(glm::length(placed - car.transform().position()), 0.9f * cam.distance)
        << "behind the vehicle at once, never inside it";
    run(1);
    EXPECT_EQ(camObj.transform().position(), placed) << "not usable yet: it stays";
    cam.setUsable(true);
    run(3);
    glm::vec3 behind = car.transform().position() - car.transform().forward() * cam.distance;
    // Only x and z are compared, because the camera's height is not part of the computed point
    // behind the car.
    EXPECT_LT(glm::length(glm::vec2(camObj.transform().position().x - behind.x,
                                    camObj.transform().position().z - behind.z)), 0.5f);
    glm::vec3 view = camObj.transform().forward();  // cameras look along +z, like every object
    glm::vec3 toCar = glm::normalize(car.transform().position() - camObj.transform().position());
    // A dot product above 0.9 keeps the car within about 26 degrees of the view direction.
    EXPECT_GT(glm::dot(view, toCar), 0.9f);
}

// Backing up, the camera turns to look back from in front of the vehicle; a jump (a respawn)
// cuts it straight behind the vehicle's new place.
TEST_F(VehicleGlueTest, CameraLooksBackWhileReversingAndCutsOnAJump) {
    auto& car = spawn("car");
    sky::SceneObject& camObj = world.createObject("VehicleCamera");
    auto& cam = camObj.addComponent<sky::VehicleCamera>();
    cam.setPlayerVehicle(&car.object());
    cam.setUsable(true);
    press(sky::VehicleRig::kReverse, true);
    run(4);
    press(sky::VehicleRig::kReverse, false);
    // No frame has run since the button was released, so this reads the state reached while
    // backing up.
    EXPECT_TRUE(cam.reversing());
    const glm::vec3 fwd = car.transform().forward();
    // Projecting the offset onto the car's forward axis gives a positive value in front and a
    // negative one behind.
    EXPECT_GT(glm::dot(camObj.transform().position() - car.transform().position(), fwd), 0.5f * cam.distance)
        << "in front of the vehicle";
    EXPECT_LT(glm::dot(camObj.transform().forward(), fwd), -0.5f) << "looking back";

    press(sky::VehicleRig::kBrake, true);
    run(3);  // stopped: it returns behind
    press(sky::VehicleRig::kBrake, false);
    EXPECT_FALSE(cam.reversing());
    car.teleport({200, 1, 200}, car.transform().rotation());
    // Three frames are far too few to glide the roughly 280 m to the new place, so only a cut can
    // pass.
    run(0.05f);
    const glm::vec3 behind = car.transform().position() - car.transform().forward() * cam.distance;
    EXPECT_LT(glm::length(glm::vec2(camObj.transform().position().x - behind.x,
                                    camObj.transform().position().z - behind.z)), 1.f)
        << "cut behind the new place";
}

}  // namespace
