/*
 * Switches the driving controls and the checkpoint arrows on the parking display by activating or
 * deactivating their objects. Nothing runs per frame: each change happens when a caller asks for
 * it, and references that are empty are skipped.
 */
#include "ground/parking_panel.h"

#include <array>

#include "app/scenedata/registry.h"

namespace {

void showArrow(const sky::Ref<sky::ui::Image>& arrow, bool shown) {
    if (auto* image = arrow.get())
        image->object().setActive(shown);
}

}  // namespace

// A later panel leaves a live registration alone, so starting a second one does not take over.
void ParkingPanel::onStart() {
    if (!instance)
        instance = this;
}

void ParkingPanel::showVehicleControls(bool flag) {
    // A display whose object is on its way out (scene reload) no longer drives the controls.
    if (object().destroyPending())
        return;
    if (auto* controls = vehicleControls.get())
        controls->setActive(flag);
}

void ParkingPanel::showDirectionArrow(int imagenumber) {
    // Leaves the arrow already showing as it is, and keeps the index inside the array.
    if (imagenumber < 0 || imagenumber > 3)
        return;
    // Indexed by the arrow number.
    const std::array<const sky::Ref<sky::ui::Image>*, 4> arrows{&upperRightArrow, &upperLeftArrow, &lowerRightArrow,
                                                                &lowerLeftArrow};
    // Visits all four so that the previous arrow goes off in the same call: 2 shows the lower
    // right and hides the rest.
    for (int i = 0; i < 4; ++i)
        showArrow(*arrows[static_cast<std::size_t>(i)], i == imagenumber);
}

SKY_REGISTER_COMPONENT(ParkingPanel, [](sky::data::TypeBuilder<ParkingPanel>& t) {
    t.field("notificationText", &ParkingPanel::notificationText);
    t.field("fillImage", &ParkingPanel::fillImage);
    t.field("vehicleControls", &ParkingPanel::vehicleControls);
    t.field("upperLeftArrow", &ParkingPanel::upperLeftArrow);
    t.field("upperRightArrow", &ParkingPanel::upperRightArrow);
    t.field("lowerLeftArrow", &ParkingPanel::lowerLeftArrow);
    t.field("lowerRightArrow", &ParkingPanel::lowerRightArrow);
    t.op("showVehicleControls", &ParkingPanel::showVehicleControls);
    t.op("showDirectionArrow", &ParkingPanel::showDirectionArrow);
});
