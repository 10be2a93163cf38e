// The wreck that replaces a crashed aeroplane: it requests the level fail 6 s after it
// appears, and a camera on it keeps looking at a fixed point.
#pragma once

#include "app/engine/engine.h"

class OnDamagedPlaneEnabled : public sky::Component {
    SKY_COMPONENT(OnDamagedPlaneEnabled)
public:
    static constexpr double kFailDelaySeconds = 6;
    void onEnabled() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence failLater();
};

class DamagedPlaneLookAt : public sky::Component {
    SKY_COMPONENT(DamagedPlaneLookAt)
public:
    sky::Ref<sky::SceneObject> lookAtDestination;
    void onUpdate() override;
};
