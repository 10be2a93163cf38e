// The gameplay scene's parking display: the parking fill indicator and notification line, the
// on-screen ground-vehicle controls, and four arrows pointing towards the next checkpoint.
#pragma once

#include "app/engine/engine.h"
#include "app/ui/ui.h"
#include "core/ground_hooks.h"

class ParkingPanel : public sky::Component, public sky::ParkingPanelHooks {
    SKY_COMPONENT(ParkingPanel)
public:
    sky::Ref<sky::ui::Text> notificationText;
    sky::Ref<sky::ui::Image> fillImage;
    sky::Ref<sky::SceneObject> vehicleControls;
    /// The registered display; the first live display wins.
    static inline sky::Ref<ParkingPanel> instance;
    sky::Ref<sky::ui::Image> upperLeftArrow;
    sky::Ref<sky::ui::Image> upperRightArrow;
    sky::Ref<sky::ui::Image> lowerLeftArrow;
    sky::Ref<sky::ui::Image> lowerRightArrow;

    void showVehicleControls(bool flag) override;
    /// 0 upper right, 1 upper left, 2 lower right, 3 lower left; other numbers change nothing.
    void showDirectionArrow(int imagenumber) override;

    void onStart() override;
    bool wantsUpdate() const override { return false; }
};
