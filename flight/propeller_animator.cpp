/*
 * Drives three independent visual effects from per-frame updates. The propeller animator looks up
 * its renderers and flight model on creation, then turns the blades and picks a look from the
 * throttle. The spinner turns one part at a fixed rate, and the streak switch follows the speed of
 * the rigid body on its own object.
 */
#include "flight/propeller_animator.h"

#include <algorithm>
#include <cmath>

void PropellerAnimator::onCreated() {
    flightModel = object().component<AeroplaneController>();
    if (propellerModel) propellerModelRenderer = propellerModel->component<sky::MeshRenderer>();
    if (propellerBlur) {
        propellerBlurRenderer = propellerBlur->component<sky::MeshRenderer>();
        // As a child of the blades' object, the disc turns with them and needs no rotation step of
        // its own.
        if (propellerModel) propellerBlur->setParent(propellerModel.get(), true);
    }
}

// Maps the throttle range onto tint indexes, rounding down. With four tints and the default range,
// throttle 0.375 gives t = 0.5 and floor(1.5) = 1, while 0.5 or more gives 3. With fewer than two
// tints the result is 0, so the blades stay solid.
int PropellerAnimator::blurStateFor(float throttle) const {
    if (throttle <= throttleBlurStart) return 0;
    float t = std::clamp((throttle - throttleBlurStart) / (throttleBlurEnd - throttleBlurStart), 0.f, 1.f);
    int count = static_cast<int>(propellerBlurTints.size());
    return std::max(0, static_cast<int>(std::floor(t * float(count - 1))));
}

void PropellerAnimator::onUpdate() {
    if (propellerModel) {
        float degrees = maxRpm * kRpmToDegreesPerSecond * static_cast<float>(world().time().deltaTime);
        sky::Transform& t = propellerModel->transform();
        t.setLocalRotation(t.localRotation() *
                           glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
    int state = blurStateFor(flightModel ? flightModel->currentThrottle() : 0.f);
    // blurState starts at -1, so the first update sets the renderers; later ones touch them only
    // on a change.
    if (state == blurState) return;
    blurState = state;
    bool solid = state == 0;
    if (propellerModelRenderer) propellerModelRenderer->setEnabled(solid);
    if (propellerBlurRenderer) {
        propellerBlurRenderer->setEnabled(!solid);
        if (!solid) propellerBlurRenderer->color = propellerBlurTints[std::size_t(state)];
    }
}

void SpinningPart::onUpdate() {
    if (!part) return;
    sky::Transform& t = part->transform();
    glm::vec3 euler = t.localEulerDegrees();
    // A fixed 1000 degrees per second: a frame of 0.02 s adds 20 degrees.
    euler.z += static_cast<float>(world().time().deltaTime) * 1000.f;
    t.setLocalEulerDegrees(euler);
}

void SpeedStreakSwitch::setParticlesShown(bool temp) {
    if (speedParticles) speedParticles->setActive(temp);
}

void SpeedStreakSwitch::onUpdate() {
    auto* body = object().component<sky::Rigidbody>();
    if (!body) return;
    glm::vec3 v = body->velocity();
    float v2 = glm::dot(v, v);
    // Two thresholds keep the effect from flickering: it comes on above a speed of about 31.6 and
    // goes off below about 22.4, and between them the last state holds.
    if (v2 > 1000 && !particlesEnabled) {
        particlesEnabled = true;
        if (speedParticles) speedParticles->setActive(true);
    } else if (v2 < 500 && particlesEnabled) {
        particlesEnabled = false;
        if (speedParticles) speedParticles->setActive(false);
    }
}

SKY_REGISTER_COMPONENT(PropellerAnimator,
                       [](sky::data::TypeBuilder<PropellerAnimator>& t) {
                           using P = PropellerAnimator;
                           t.field("propellerModel", &P::propellerModel);
                           t.field("propellerBlur", &P::propellerBlur);
                           t.field("propellerBlurTints", &P::propellerBlurTints);
                           t.field("throttleBlurStart", &P::throttleBlurStart);
                           t.field("throttleBlurEnd", &P::throttleBlurEnd);
                           t.field("maxRpm", &P::maxRpm);
                       });

SKY_REGISTER_COMPONENT(SpinningPart, [](sky::data::TypeBuilder<SpinningPart>& t) {
    t.field("part", &SpinningPart::part);
});

SKY_REGISTER_COMPONENT(SpeedStreakSwitch, [](sky::data::TypeBuilder<SpeedStreakSwitch>& t) {
    t.field("speedParticles", &SpeedStreakSwitch::speedParticles);
    t.field("particlesEnabled", &SpeedStreakSwitch::particlesEnabled);
    t.op("setParticlesShown", &SpeedStreakSwitch::setParticlesShown);
});
