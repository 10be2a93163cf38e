/*
 * Runs three separate visual effects from per-frame updates. The propeller animator looks up the
 * flight model and both renderers on creation, then turns the model each frame and maps the
 * throttle to a blur state, touching the renderers just when that state changes. The spinner turns
 * its object at a constant rate. The particle switch compares the body's squared speed with two
 * thresholds and keeps its last decision in particlesEnabled.
 */
#include "flight/aeroplane_propeller_animator.h"

#include <algorithm>
#include <cmath>

void AeroplanePropellerAnimator::onCreated() {
    m_Plane = object().component<AeroplaneController>();
    if (m_PropellorModel) m_PropellorModelRenderer = m_PropellorModel->component<sky::MeshRenderer>();
    if (m_PropellorBlur) {
        m_PropellorBlurRenderer = m_PropellorBlur->component<sky::MeshRenderer>();
        // As a child of the spinning model, the disc turns with it, so onUpdate has one transform
        // to rotate.
        if (m_PropellorModel) m_PropellorBlur->setParent(m_PropellorModel.get(), true);
    }
}

int AeroplanePropellerAnimator::blurStateFor(float throttle) const {
    if (throttle <= m_ThrottleBlurStart) return 0;
    float t = std::clamp((throttle - m_ThrottleBlurStart) / (m_ThrottleBlurEnd - m_ThrottleBlurStart), 0.f, 1.f);
    int count = static_cast<int>(m_PropellorBlurTextures.size());
    // Rounding down means the last index is reached at full blur and not before. With limits 0.25
    // and 0.5 and four textures, throttle 0.375 gives t = 0.5, then floor(1.5) = 1. An empty list
    // multiplies by -1, and max lifts the result back to 0, the solid state.
    return std::max(0, static_cast<int>(std::floor(t * float(count - 1))));
}

void AeroplanePropellerAnimator::onUpdate() {
    if (m_PropellorModel) {
        float degrees = m_MaxRpm * k_RpmToDps * static_cast<float>(world().time().deltaTime);
        sky::Transform& t = m_PropellorModel->transform();
        t.setLocalRotation(t.localRotation() *
                           glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
    int state = blurStateFor(m_Plane ? m_Plane->Throttle() : 0.f);
    // The stored state starts at -1, which blurStateFor can't return, so the first frame sets up
    // both renderers.
    if (state == m_PropellorBlurState) return;
    m_PropellorBlurState = state;
    bool solid = state == 0;
    if (m_PropellorModelRenderer) m_PropellorModelRenderer->setEnabled(solid);
    if (m_PropellorBlurRenderer) {
        m_PropellorBlurRenderer->setEnabled(!solid);
        if (!solid) m_PropellorBlurRenderer->color = m_PropellorBlurTextures[std::size_t(state)];
    }
}

void RotatePropeller::onUpdate() {
    if (!rotatePropeller) return;
    sky::Transform& t = rotatePropeller->transform();
    glm::vec3 euler = t.localEulerDegrees();
    // The rate is 1000 degrees per second: a frame of 0.02 s adds 20 degrees.
    euler.z += static_cast<float>(world().time().deltaTime) * 1000.f;
    t.setLocalEulerDegrees(euler);
}

void SpeedParticlesEnabler::particlesState(bool temp) {
    if (speedParticles) speedParticles->setActive(temp);
}

void SpeedParticlesEnabler::onUpdate() {
    auto* body = object().component<sky::Rigidbody>();
    if (!body) return;
    glm::vec3 v = body->velocity();
    float v2 = glm::dot(v, v);
    // Squared limits spare a square root: the effect comes on above a speed of about 31.6 and goes
    // off below about 22.4. In between the last choice stands, so it doesn't flicker around a
    // single limit.
    if (v2 > 1000 && !particlesEnabled) {
        particlesEnabled = true;
        if (speedParticles) speedParticles->setActive(true);
    } else if (v2 < 500 && particlesEnabled) {
        particlesEnabled = false;
        if (speedParticles) speedParticles->setActive(false);
    }
}

SKY_REGISTER_COMPONENT(AeroplanePropellerAnimator,
                       [](sky::data::TypeBuilder<AeroplanePropellerAnimator>& t) {
                           using P = AeroplanePropellerAnimator;
                           t.field("m_PropellorModel", &P::m_PropellorModel);
                           t.field("m_PropellorBlur", &P::m_PropellorBlur);
                           t.field("m_PropellorBlurTextures", &P::m_PropellorBlurTextures);
                           t.field("m_ThrottleBlurStart", &P::m_ThrottleBlurStart);
                           t.field("m_ThrottleBlurEnd", &P::m_ThrottleBlurEnd);
                           t.field("m_MaxRpm", &P::m_MaxRpm);
                       });

SKY_REGISTER_COMPONENT(RotatePropeller, [](sky::data::TypeBuilder<RotatePropeller>& t) {
    t.field("rotatePropeller", &RotatePropeller::rotatePropeller);
});

SKY_REGISTER_COMPONENT(SpeedParticlesEnabler, [](sky::data::TypeBuilder<SpeedParticlesEnabler>& t) {
    t.field("speedParticles", &SpeedParticlesEnabler::speedParticles);
    t.field("particlesEnabled", &SpeedParticlesEnabler::particlesEnabled);
    t.op("particlesState", &SpeedParticlesEnabler::particlesState);
});
