// The floating marker over the next parking bay: an arrow that bobs above the bay and a thin
// beam under it, seen from streets away. It fades out as the player's vehicle draws near and is
// gone before the vehicle reaches the bay, so it never stands between the chase camera and the
// vehicle; at the bay the lines painted on the road take over.
#pragma once

#include <vector>

#include "app/engine/engine.h"

class SpotMarkerFade : public sky::Component {
    SKY_COMPONENT(SpotMarkerFade)
public:
    float hiddenWithin = 22.f;  ///< m from the vehicle (across the ground) where it is gone
    float shownBeyond = 45.f;   ///< m beyond which it is fully shown
    float bobHeight = 0.6f;     ///< m the arrow (child 0) rises and falls
    float bobSeconds = 1.6f;    ///< one rise and fall

    /// 0 (gone) to 1 (fully shown) for a vehicle this far away across the ground.
    float opacityAt(float distance) const;
    float opacity() const { return opacity_; }

    void onStart() override;
    void onUpdate() override;

private:
    void apply(float opacity);
    float opacity_ = 1.f;
    float arrowRestY_ = 0.f;
    std::vector<float> baseAlpha_;
};
