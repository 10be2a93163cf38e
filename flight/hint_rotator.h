// Rotates short hint texts on its text widget, a new one every 2 s, never the same twice in
// a row. Off unless `enableHints` is switched on before the component starts.
#pragma once

#include <string>
#include <vector>

#include "app/engine/engine.h"

class HintRotator : public sky::Component {
    SKY_COMPONENT(HintRotator)
public:
    std::vector<std::string> hints;
    int shownHint = 0;  ///< index of the hint shown
    int previousHint = 0;
    /// Nothing in the game switches this on.
    static inline bool enableHints = false;

    static constexpr double kHintSeconds = 2;

    void onStart() override;
    bool wantsUpdate() const override { return false; }

    sky::Sequence rotateHints();
    /// Draws the next hint's index, never `previousHint` while there is another to choose.
    int drawHint();
};
