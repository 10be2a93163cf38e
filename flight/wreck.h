// The wreck that replaces a crashed aeroplane: it requests the level fail 6 s after it
// appears, and a camera on it keeps looking at a fixed point.
#pragma once

#include "app/engine/engine.h"

class Wreck : public sky::Component {
    SKY_COMPONENT(Wreck)
public:
    static constexpr double kFailDelaySeconds = 6;
    void onEnabled() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence failLater();
};

class WreckCamera : public sky::Component {
    SKY_COMPONENT(WreckCamera)
public:
    sky::Ref<sky::SceneObject> lookAtPoint;
    void onUpdate() override;
};
