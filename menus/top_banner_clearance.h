// Keeps a piece of the menu's top row (the title) clear of a banner advert along the top edge.
// The banner is a fixed strip in screen pixels while the interface scales with the screen's
// height, so on a short screen (a phone held sideways, a small browser window) the strip
// reaches further into the layout; the object moves down just as far as it must.
#pragma once

#include "app/engine/engine.h"

class TopBannerClearance : public sky::Component {
    SKY_COMPONENT(TopBannerClearance)
public:
    /// Distance (canvas units) from the canvas top to the top edge of the group this object
    /// belongs to, as laid out without a banner. Every part of one group gives the same value
    /// so the group moves as one.
    float designTop = 0;
    float gap = 8;  ///< canvas units kept between the banner and the group

    /// How far (canvas units) to move a group down: the strip `bannerBottomPx` pixels high at
    /// `pixelsPerUnit`, plus the gap, minus the room the design already leaves. Never negative.
    static float shiftFor(float bannerBottomPx, float pixelsPerUnit, float designTop, float gap);

    void onCreated() override;
    void onLateUpdate() override;

private:
    float baseY_ = 0;  ///< the designed anchored position
};
