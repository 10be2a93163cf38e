// A brake-hint zone: a second after the player flies in, the on-screen brake button's hint
// animation runs for 4 s. Every entry runs its own hint.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class BrakeHintZone : public sky::Component {
    SKY_COMPONENT(BrakeHintZone)
public:
    sky::Ref<sky::SceneObject> brakeButton;  ///< carries the hint's animation controller

    static constexpr double kHintDelay = 1;
    static constexpr double kHintSeconds = 4;

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence hint();
    void setHintRunning(bool running);
};
