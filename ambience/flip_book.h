// A flip-book: shows the children of its object one after another, half a second each.
// Child 0 is shown only until the first step; children 1 to n-1 then take turns for ever,
// with one frame between the last and the first in which none of them is shown.
#pragma once

#include <vector>

#include "app/engine/engine.h"

class FlipBook : public sky::Component {
    SKY_COMPONENT(FlipBook)
public:
    /// The children as they were before the first frame (the cycling reads the live children).
    std::vector<sky::Ref<sky::SceneObject>> frames;

    /// Game seconds each picture is shown.
    static constexpr double kStepSeconds = 0.5;

    void onStart() override;
    bool wantsUpdate() const override { return false; }

    /// The flip-book sequence.
    sky::Sequence flip();
};
