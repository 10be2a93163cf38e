// A two-stage intro: the first stage object for 4.1 s, then the second one, after which the
// level's objective dialog opens. Started by a scene event.
#pragma once

#include "app/engine/engine.h"

class IntroCutscene : public sky::Component {
    SKY_COMPONENT(IntroCutscene)
public:
    static constexpr double kStartDelay = 0.01;
    static constexpr double kFirstStageSeconds = 4.1;
    static constexpr double kSecondStageLead = 0.6;

    /// Starts the cutscene; each call runs a sequence of its own.
    void startCutscene();
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence cutscene();
};
