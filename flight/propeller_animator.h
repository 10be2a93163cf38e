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

class PropellerAnimator : public sky::Component, public sky::PropellerAnimatorHooks {
    SKY_COMPONENT(PropellerAnimator)
public:
    sky::Ref<sky::SceneObject> propellerModel;  ///< the solid propeller; the part that spins
    sky::Ref<sky::SceneObject> propellerBlur;   ///< the blurred disc
    /// Looks of the blurred disc by blur state (its tint; index 0 is never shown).
    std::vector<sky::data::Color> propellerBlurTints;
    float throttleBlurStart = 0.25f;
    float throttleBlurEnd = 0.5f;
    float maxRpm = 2000;
    sky::Ref<AeroplaneController> flightModel;
    int blurState = -1;
    static constexpr float kRpmToDegreesPerSecond = 60;
    sky::Ref<sky::MeshRenderer> propellerModelRenderer;
    sky::Ref<sky::MeshRenderer> propellerBlurRenderer;

    /// The blur state for a throttle: 0 (solid) up to the last texture index.
    int blurStateFor(float throttle) const;

    void onCreated() override;
    void onUpdate() override;
};

class SpinningPart : public sky::Component {
    SKY_COMPONENT(SpinningPart)
public:
    sky::Ref<sky::SceneObject> part;
    void onUpdate() override;
};

class SpeedStreakSwitch : public sky::Component {
    SKY_COMPONENT(SpeedStreakSwitch)
public:
    sky::Ref<sky::SceneObject> speedParticles;
    bool particlesEnabled = false;

    /// Shows (true) or hides (false) the speed effect, leaving particlesEnabled alone.
    void setParticlesShown(bool temp);
    void onUpdate() override;
};
