/*
 * Shows or hides the on-screen driving controls and picks which checkpoint arrow is visible. It
 * works on demand with no per-frame update, and an unset control or arrow reference is passed
 * over.
 */
#include "ground/parking_ui_handler.h"

#include <array>

#include "app/scenedata/registry.h"

namespace {

void showArrow(const sky::Ref<sky::ui::Image>& arrow, bool shown) {
    if (auto* image = arrow.get())
        image->object().setActive(shown);
}

}  // namespace

// The first display to start holds puh while it lives; others still work when called directly.
void ParkingUIHandler::onStart() {
    if (!puh)
        puh = this;
}

void ParkingUIHandler::Vehicle_Controls(bool flag) {
    // A display whose object is on its way out (scene reload) no longer drives the controls.
    if (object().destroyPending())
        return;
    if (auto* controls = vehicleControls.get())
        controls->setActive(flag);
}

void ParkingUIHandler::SetHitDirection(int imagenumber) {
    // An out-of-range number returns before touching anything, so the current arrow stays up.
    if (imagenumber < 0 || imagenumber > 3)
        return;
    // Indexed by the arrow number.
    const std::array<const sky::Ref<sky::ui::Image>*, 4> arrows{&rightUp, &leftup, &rightbottom,
                                                                &leftBottom};
    // Setting every arrow keeps at most one lit: 3 lights leftBottom and turns off the other
    // three.
    for (int i = 0; i < 4; ++i)
        showArrow(*arrows[static_cast<std::size_t>(i)], i == imagenumber);
}

SKY_REGISTER_COMPONENT(ParkingUIHandler, [](sky::data::TypeBuilder<ParkingUIHandler>& t) {
    t.field("notificationText", &ParkingUIHandler::notificationText);
    t.field("parkingfillerImage", &ParkingUIHandler::parkingfillerImage);
    t.field("vehicleControls", &ParkingUIHandler::vehicleControls);
    t.field("leftup", &ParkingUIHandler::leftup);
    t.field("rightUp", &ParkingUIHandler::rightUp);
    t.field("leftBottom", &ParkingUIHandler::leftBottom);
    t.field("rightbottom", &ParkingUIHandler::rightbottom);
    t.op("Vehicle_Controls", &ParkingUIHandler::Vehicle_Controls);
    t.op("SetHitDirection", &ParkingUIHandler::SetHitDirection);
});
