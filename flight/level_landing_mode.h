// A level's completion mode for the aeroplane flown in it. Every aeroplane template comes in
// landing mode (its level-complete zones want a slow landing); a level object carrying this
// component sets the mode of the spawned aeroplane before the first frame, so a level whose
// target zones are flown through reacts to them.
#pragma once

#include "app/engine/engine.h"

class LevelLandingMode : public sky::Component {
    SKY_COMPONENT(LevelLandingMode)
public:
    bool requiresLanding = true;  ///< false: the level's zones complete on entry

    void onStart() override;
    bool wantsUpdate() const override { return false; }
};
