// Aircraft effects: the propeller animator spins the propeller and swaps the solid blades for
// a blurred disc as the throttle opens; a plain spinner for parts that only turn; and the
// speed-streak switch that shows a speed effect while the aeroplane is fast.
#pragma once

#include <vector>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "app/render/components.h"
#include "app/scenedata/registry.h"
#include "flight/aeroplane_controller.h"
#include "core/flight_hooks.h"

class AeroplanePropellerAnimator : public sky::Component, public sky::PropellerAnimatorHooks {
    SKY_COMPONENT(AeroplanePropellerAnimator)
public:
    sky::Ref<sky::SceneObject> m_PropellorModel;  ///< the solid propeller; the part that spins
    sky::Ref<sky::SceneObject> m_PropellorBlur;   ///< the blurred disc
    /// Looks of the blurred disc by blur state (its tint; index 0 is never shown).
    std::vector<sky::data::Color> m_PropellorBlurTextures;
    float m_ThrottleBlurStart = 0.25f;
    float m_ThrottleBlurEnd = 0.5f;
    float m_MaxRpm = 2000;
    sky::Ref<AeroplaneController> m_Plane;
    int m_PropellorBlurState = -1;
    static constexpr float k_RpmToDps = 60;
    sky::Ref<sky::MeshRenderer> m_PropellorModelRenderer;
    sky::Ref<sky::MeshRenderer> m_PropellorBlurRenderer;

    /// The blur state for a throttle: 0 (solid) up to the last texture index.
    int blurStateFor(float throttle) const;

    void onCreated() override;
    void onUpdate() override;
};

class RotatePropeller : public sky::Component {
    SKY_COMPONENT(RotatePropeller)
public:
    sky::Ref<sky::SceneObject> rotatePropeller;
    void onUpdate() override;
};

class SpeedParticlesEnabler : public sky::Component {
    SKY_COMPONENT(SpeedParticlesEnabler)
public:
    sky::Ref<sky::SceneObject> speedParticles;
    bool particlesEnabled = false;

    /// Shows (true) or hides (false) the speed effect, leaving particlesEnabled alone.
    void particlesState(bool temp);
    void onUpdate() override;
};
