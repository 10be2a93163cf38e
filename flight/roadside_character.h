// A pedestrian at the roadside: falls when a ground vehicle runs into it, and the level fails
// shortly afterwards.
#pragma once

#include "app/engine/engine.h"

class RoadsideCharacter : public sky::Component {
    SKY_COMPONENT(RoadsideCharacter)
public:
    static constexpr double kFailDelay = 2.5;  ///< game seconds

    void onTriggerEnter(sky::Collider& other) override;
    bool wantsUpdate() const override { return false; }

    /// Waits, then asks the gameplay controller to fail the level.
    sky::Sequence failAfterHit();
};
