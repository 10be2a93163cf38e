// A boat that bobs up and down and rolls on the water. Its pose is a pure function of game
// time, so switching it off and on again lands it on the pose of the moment.
#pragma once

#include "app/engine/engine.h"

class Boat : public sky::Component {
    SKY_COMPONENT(Boat)
public:
    float restY = 0;         ///< resting height (world units), taken before the first frame
    float waveSpeed = 1;    ///< radians of the wave per game second
    float bobHeight = 0.2f;   ///< bobbing amplitude, world units

    /// Largest roll, degrees.
    static constexpr float kRollDegrees = 3.f;
    /// How far (radians) the roll runs ahead of the bobbing.
    static constexpr float kRollLead = 1.5f;

    void onStart() override;
    void onFixedUpdate() override;
};
