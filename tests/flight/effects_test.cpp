// Aircraft effects: propeller blur states, the speed-streak hysteresis, and the landing gear's
// state handed to the animation.
#include <gtest/gtest.h>

#include "app/packages/animator.h"
#include "app/render/components.h"
#include "flight/aeroplane_controller.h"
#include "flight/propeller_animator.h"
#include "flight/tilt_control.h"
#include "flight/landing_gear.h"
#include "flight_world.h"

namespace sky::test {
namespace {

// The expected states follow a ramp from throttle 0.25 to 0.5, scaled by the number of tints less
// one and rounded down. With 4 tints, 0.4 gives 0.6 x 3 = 1.8, so state 1; from 0.5 on the state
// stays at 3. With a single tint the state is 0 at every throttle.
TEST(PropellerAnimator, BlurStateFromThrottle) {
    struct Case { int textures; float throttle; int state; };
    const Case cases[] = {{4, 0.f, 0}, {4, 0.25f, 0}, {4, 0.4f, 1}, {4, 0.5f, 3}, {4, 1.f, 3},
                          {1, 0.9f, 0}, {2, 0.49f, 0}, {2, 0.5f, 1}};
    for (const Case& c : cases) {
        PropellerAnimator a;
        a.propellerBlurTints.resize(std::size_t(c.textures));
        EXPECT_EQ(a.blurStateFor(c.throttle), c.state) << c.textures << " textures, throttle " << c.throttle;
    }
}

struct PropellerRig {
    FlightWorld w{3};
    SceneObject* plane = nullptr;
    SceneObject* blades = nullptr;
    SceneObject* disc = nullptr;
    AeroplaneController* model = nullptr;
    PropellerAnimator* animator = nullptr;

    PropellerRig() {
        // The aeroplane starts with a kinematic body, which holds it in place until the throttle
        // passes 0.2.
        plane = &w.bareAeroplane({0, 50, 0}, false, true);
        model = &plane->addComponent<AeroplaneController>();
        // This adapter turns the "Vertical" axis into throttle, which is how the test opens and
        // closes it.
        plane->addComponent<TiltControl>();
        blades = &w.object("Blades", {0, 50, 4}, plane);
        blades->addComponent<MeshRenderer>();
        disc = &w.object("Disc", {0, 50, 4}, plane);
        // The disc starts hidden, so seeing it later proves that the animator switched it on.
        disc->addComponent<MeshRenderer>().setEnabled(false);
        plane->setActive(false);  // scene data sets the fields before the animator is created
        animator = &plane->addComponent<PropellerAnimator>();
        animator->propellerModel = blades;
        animator->propellerBlur = disc;
        // The blur state is the index into this list. Among states 1 to 3 only state 2 has full
        // green, which lets the test tell the tints apart by one channel.
        animator->propellerBlurTints = {{1, 1, 1, 0}, {1, 0, 0, 0.5f}, {0, 1, 0, 0.4f}, {0, 0, 1, 0.3f}};
        plane->setActive(true);
        // One step lets the components start, after which the disc already hangs under the blades.
        w.steps(1);
    }
};

// The disc replaces the solid blades as the throttle opens, tinted by its blur state; the
// blades spin whatever the throttle, and stop only when the animator is disabled.
TEST(PropellerAnimator, SwapsBladesForTheDiscAndSpinsUntilDisabled) {
    PropellerRig r;
    EXPECT_EQ(r.disc->parent(), r.blades) << "the disc turns with the blades";
    EXPECT_TRUE(r.blades->component<MeshRenderer>()->enabled());
    EXPECT_EQ(r.animator->blurState, 0);
    r.w.input.setAxis("Vertical", 1);
    // The throttle opens by 0.3 a second, so 1.4 s gives 0.42, and (0.42 - 0.25) / 0.25 x 3 = 2.04
    // rounds down to 2. State 2 begins at about 0.417, so a slightly shorter run would still show
    // state 1.
    r.w.seconds(1.4);  // throttle about 0.42: state 2
    auto* disc = r.disc->component<MeshRenderer>();
    EXPECT_FALSE(r.blades->component<MeshRenderer>()->enabled());
    EXPECT_TRUE(disc->enabled());
    EXPECT_EQ(r.animator->blurState, 2);
    EXPECT_FLOAT_EQ(disc->color.g, 1.f);

    r.w.input.setAxis("Vertical", -1);
    r.w.seconds(2);  // throttle back to 0: the spin goes on
    EXPECT_EQ(r.animator->blurState, 0);
    glm::quat a = r.blades->transform().localRotation();
    r.w.world.frame(1.0 / 60);
    glm::quat b = r.blades->transform().localRotation();
    // The absolute value is needed because a quaternion and its negative are the same rotation; a
    // result near 1 would mean the blades had not turned.
    EXPECT_LT(std::abs(glm::dot(a, b)), 0.9999f);

    r.animator->setEnabled(false);
    r.w.world.frame(1.0 / 60);
    // Exact equality is intended: with the animator disabled the rotation must stay untouched, not
    // merely change little.
    EXPECT_EQ(r.blades->transform().localRotation(), b);
}

// On above a squared speed of 1000, off below 500; the limits themselves change nothing.
TEST(SpeedParticles, Hysteresis) {
    FlightWorld w(3);
    SceneObject& plane = w.bareAeroplane({0, 50, 0});
    SceneObject& streaks = w.object("Streaks", {0, 50, 0}, &plane);
    // Starts inactive to agree with the first row, which expects the streaks to be off.
    streaks.setActive(false);
    auto& effect = plane.addComponent<SpeedStreakSwitch>();
    effect.speedParticles = &streaks;
    auto* body = plane.component<Rigidbody>();
    struct Step { glm::vec3 v; bool on; };
    // The order of the rows matters, since each one inherits the state left by the one before.
    // Exactly 500 reads as on only because 1061 came just before it, and exactly 1000 reads as off
    // because the streaks had not yet been switched on.
    const Step sequence[] = {
        {{10, 30, 0}, false},   // exactly 1000
        {{10, 31, 0}, true},    // 1061
        {{10, 20, 0}, true},    // exactly 500
        {{3, 22, 0}, false},    // 493
        {{0, 0, 0}, false},
    };
    for (const Step& s : sequence) {
        // Velocity is set again right before each step so that every row is judged at its own
        // speed and not at what the last one left.
        body->setVelocity(s.v);
        w.steps(1);
        EXPECT_EQ(effect.particlesEnabled, s.on) << "squared speed " << glm::dot(s.v, s.v);
        EXPECT_EQ(streaks.activeSelf(), s.on);
    }
    effect.setParticlesShown(true);
    EXPECT_TRUE(streaks.activeSelf());
    EXPECT_FALSE(effect.particlesEnabled) << "the direct switch leaves the flag alone";
}

// The animation reads the gear as an integer, 1 for lowered and -1 for raised. Every change is
// given one step to reach the animator before it is checked.
TEST(LandingGearTest, PressingTwiceLowersItAgain) {
    FlightWorld w(3);
    SceneObject& plane = w.bareAeroplane({0, 50, 0});
    auto& animator = plane.addComponent<Animator>();
    auto& gear = plane.addComponent<LandingGear>();
    w.steps(1);
    EXPECT_EQ(animator.getInteger("GearState"), 1) << "lowered from the start";
    gear.setGearRaised(true);
    w.steps(1);
    EXPECT_EQ(animator.getInteger("GearState"), -1);
    gear.setGearRaised(false);
    w.steps(1);
    EXPECT_EQ(animator.getInteger("GearState"), 1);
    EXPECT_EQ(gear.state, LandingGear::GearState::Lowered);
}

// The aeroplane templates fold their gear legs away while the gear is raised.
TEST(LandingGearTest, TemplateGearFoldsAway) {
    FlightWorld w(3);
    SceneObject& plane = w.templateAeroplane("plane_1", {0, 50, 0});
    SceneObject* leg = plane.find("Gear Left");
    // The leg is dereferenced below, so a template without a part of this name must end the test
    // here.
    ASSERT_NE(leg, nullptr);
    plane.component<LandingGear>()->setGearRaised(true);
    // Folding is gradual, so each direction gets 3 s to finish; the leg turns about its x axis
    // from 0 to 90 degrees and back, within a tolerance of 2.
    w.seconds(3);
    EXPECT_NEAR(leg->transform().localEulerDegrees().x, 90.f, 2.f);
    plane.component<LandingGear>()->setGearRaised(false);
    w.seconds(3);
    EXPECT_NEAR(leg->transform().localEulerDegrees().x, 0.f, 2.f);
}

}  // namespace
}  // namespace sky::test
