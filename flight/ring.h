// One ring of a ring course. Only the ring to fly next is active; flying through it activates
// the next ring (or completes the level after the last) and removes it. One ring of level 6
// also sets off the engine failure.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

class Ring : public sky::Component {
    SKY_COMPONENT(Ring)
public:
    sky::Ref<sky::SceneObject> nextRing;  ///< empty for the ring that ends the course
    bool passed = false;                    ///< the player has passed this ring
    bool isLast = false;                  ///< final ring: whatever enters it is deactivated

    /// The level and ring name of the engine failure.
    static constexpr int kEngineFailureLevel = 6;
    static constexpr const char* kEngineFailureRing = "Ring (3)";

    void onCreated() override;
    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    void engineFailure();
};
