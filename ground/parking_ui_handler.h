// The gameplay scene's parking display: the parking fill indicator and notification line, the
// on-screen ground-vehicle controls, and four arrows pointing towards the next checkpoint.
#pragma once

#include "app/engine/engine.h"
#include "app/ui/ui.h"
#include "core/ground_hooks.h"

class ParkingUIHandler : public sky::Component, public sky::ParkingDisplayHooks {
    SKY_COMPONENT(ParkingUIHandler)
public:
    sky::Ref<sky::ui::Text> notificationText;
    sky::Ref<sky::ui::Image> parkingfillerImage;
    sky::Ref<sky::SceneObject> vehicleControls;
    /// The registered display; the first live display wins.
    static inline sky::Ref<ParkingUIHandler> puh;
    sky::Ref<sky::ui::Image> leftup;
    sky::Ref<sky::ui::Image> rightUp;
    sky::Ref<sky::ui::Image> leftBottom;
    sky::Ref<sky::ui::Image> rightbottom;

    void Vehicle_Controls(bool flag) override;
    /// 0 upper right, 1 upper left, 2 lower right, 3 lower left; other numbers change nothing.
    void SetHitDirection(int imagenumber) override;

    void onStart() override;
    bool wantsUpdate() const override { return false; }
};
