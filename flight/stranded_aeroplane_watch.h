// Ends a flight that cannot go on: an aeroplane resting on its side or upside down, or standing
// still anywhere but on a runway, taxiway or apron, for five seconds fails the level through the
// usual fail dialog. Without it a player whose aeroplane tipped over on the grass, or stopped in a
// field, could only pause and restart.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"

/// Marks a surface an aeroplane may stand on (runway, taxiway, apron); no behaviour.
class RunwaySurface : public sky::Component {
    SKY_COMPONENT(RunwaySurface)
public:
    bool wantsUpdate() const override { return false; }
};

class StrandedAeroplaneWatch : public sky::Component {
    SKY_COMPONENT(StrandedAeroplaneWatch)
public:
    float strandedSeconds = 5;  ///< how long the aeroplane must stay stranded
    float restingSpeed = 1.5f;  ///< m/s; slower than this it is resting or standing still
    float upsetDegrees = 60;    ///< bank or pitch beyond this is on its side or upside down

    void onFixedUpdate() override;

    /// Why the aeroplane is stranded this step, or nullptr when it is not.
    const char* strandedReason() const;
    float strandedFor() const { return stranded_; }

private:
    bool standsOnRunway() const;
    float stranded_ = 0;
    bool failed_ = false;
};
