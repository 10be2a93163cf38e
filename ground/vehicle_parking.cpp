/*
 * Runs a level's parking from placing the spot to finishing it. onStart takes the fill bar and
 * text from the parking panel, finds the controller and places spot 1. Trigger callbacks then
 * empty the bar on entry, step it while both vehicle ends are inside, and show a hint while they
 * are not. A full bar completes the level or raises the shared hand-over signal in simple mode,
 * and sets reverseParked in reverse mode.
 */
#include "ground/vehicle_parking.h"

#include <algorithm>

#include "app/physics/components.h"
#include "app/scenedata/scenedata.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"
#include "ground/vehicle_end.h"
#include "ground/spot_entry.h"
#include "ground/parking_hint.h"
#include "ground/parking_panel.h"

namespace {
constexpr const char* kSpotTag = "ParkingSpot";
constexpr const char* kEnablerName = "placeSpot";
}  // namespace

void VehicleParking::onEnabled() {
    // The signal is static and the handler captures a raw this, so onDisabled has to remove it
    // under the same name before the component goes.
    passengerHandOver.subscribe(*this, kEnablerName, [this] { placeSpot(); });
}

void VehicleParking::onDisabled() { passengerHandOver.unsubscribe(*this, kEnablerName); }

void VehicleParking::onStart() {
    if (ParkingPanel* display = ParkingPanel::instance.get()) {
        fillImage = display->fillImage;
        notificationText = display->notificationText;
    } else {
        sky::log::error("ParkingHandler on '" + object().name() +
                        "': no parking display registered; the fill indicator stays hidden");
    }
    controller = world().findComponent<GameplayController>();
    // Must precede placeSpot, which picks the spot by this number; a value loaded from the level
    // data is overwritten.
    spotNumber = 1;
    placeSpot();
    if (simpleParking) {
        sky::setActive(frontEnd.get(), true);
        sky::setActive(backEnd.get(), true);
    } else if (reverseParking) {
        sky::setActive(backEnd.get(), true);
        sky::setActive(frontEnd.get(), true);
    }
}

void VehicleParking::spawnSpot(const sky::data::TemplateRef& spot,
                               const sky::Ref<sky::SceneObject>& at) {
    if (!at) {
        sky::log::error("ParkingHandler: the level record has no parking position for '" +
                        spot.name + "'");
        return;
    }
    sky::instantiate(world(), spot, at->transform().position(), at->transform().rotation());
}

void VehicleParking::placeSpot() {
    GameplayController* gsh = controller.get();
    if (!gsh) {
        sky::log::error("ParkingHandler: no gameplay controller; no parking spot placed");
        return;
    }
    const LevelConfig& record = gsh->levelConfig();
    if (spotNumber == 1) {
        sky::setActive(record.spotMarker1.get(), true);
        spawnSpot(spotTemplate1, record.spotPosition1);
    } else if (spotNumber == 2) {
        sky::setActive(record.spotMarker1.get(), false);
        sky::setActive(record.spotMarker2.get(), true);
        sky::Ref<VehicleParking> self(this);
        // The markers swap at once but the spot follows after 0.5 real seconds. At normal time
        // scale that is after handOver has removed the old spot (0.3) and cleared
        // handsOverToPassengers (0.4). The refs are resolved only when the delay ends, so a
        // vehicle or controller destroyed meanwhile places nothing.
        invokeAfterReal(static_cast<float>(kSecondSpotDelay), [self] {
            VehicleParking* h = self.get();
            GameplayController* g = h ? h->controller.get() : nullptr;
            if (h && g) h->spawnSpot(h->spotTemplate2, g->levelConfig().spotPosition2);
        });
    }
}

// Entering a bay starts its fill from empty. The bar's track comes back too: a finished parking
// hid it, and the next stop of a passenger level would otherwise fill an invisible bar.
void VehicleParking::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag(kSpotTag)) return;
    if (auto* image = fillImage.get()) {
        image->setFillAmount(0);
        sky::setActive(image->object().parent(), true);
    }
}

// Clears the hint when both ends are in; otherwise measures how the vehicle lies in the bay and
// shows the text for the fault found.
void VehicleParking::hintAt(const sky::Collider& bay, bool front, bool back) {
    if (front && back) {
        showHint(nullptr);
        return;
    }
    // A camper that went in nose first is told "Wrong Parking" by its latch; no hint over it.
    if (!simpleParking) {
        // The latch is searched for among the children of the bay's parent, so it has to sit
        // beside the tagged volume or on it. The first one found is used, and without one no hint
        // is shown.
        const SpotEntry* latch = nullptr;
        if (const sky::SceneObject* spot = bay.object().parent()) {
            for (const sky::SceneObject* c : spot->children())
                if (!latch) latch = c->component<SpotEntry>();
        }
        if (!latch || !latch->backEntered) return;
    }
    const BayFit fit = measureBayFit(bay, object(), frontEnd.get(), front, backEnd.get(), back);
    showHint(parkingHintText(parkingFault(fit)));
}

// The hint replaces the notification while the vehicle stands in the spot but not wholly in
// it (the fill bar stops there); the notification comes back once it fills or leaves.
void VehicleParking::showHint(const char* hint) {
    sky::ui::Text* text = notificationText.get();
    if (!text) return;
    if (hint) {
        // Saved only on the first hint in a row; saving on each call would store the previous hint
        // and later restore that as the notification.
        if (!hinting_) savedNotification_ = text->text;
        hinting_ = true;
        text->setText(hint);
    } else if (hinting_) {
        hinting_ = false;
        text->setText(savedNotification_);
    }
}

void VehicleParking::onTriggerExit(sky::Collider& other) {
    if (!other.object().compareTag(kSpotTag)) return;
    showHint(nullptr);
    if (auto* image = fillImage.get()) {
        image->setEnabled(false);
        // Leaving discards a partial fill, so a parking has to be completed in one stay.
        image->setFillAmount(0);
    }
}

bool VehicleParking::endInside(const sky::Ref<sky::SceneObject>& end) const {
    // A missing end object, or one without a VehicleEnd, counts as outside, and the bar then does
    // not fill.
    const VehicleEnd* c = end ? end->component<VehicleEnd>() : nullptr;
    return c && c->inSpot;
}

bool VehicleParking::fill() {
    sky::ui::Image* image = fillImage.get();
    if (!image) return false;
    // Each call adds one step, and true comes only on the call after the bar reaches 1. From
    // empty, 111 steps of 0.009 give 0.999, the 112th is capped at 1 and the 113th call returns
    // true. Without an image the result stays false and the parking does not finish.
    if (image->fillAmount < 1) {
        image->setFillAmount(std::min(1.f, image->fillAmount + kFillStep));
        return false;
    }
    return true;
}

void VehicleParking::hideFullIndicator() {
    sky::ui::Image* image = fillImage.get();
    if (!image) return;
    sky::setActive(image->object().parent(), false);
    image->setEnabled(false);
}

void VehicleParking::onTriggerStay(sky::Collider& other) {
    if (other.object().compareTag(kSpotTag)) {
        sky::ui::Image* image = fillImage.get();
        if (image) image->setEnabled(true);
        const bool front = endInside(frontEnd), back = endInside(backEnd);
        if (simpleParking || reverseParking) hintAt(other, front, back);
        // With simpleParking off, the tagged volume only shows the bar and hints. Reverse filling
        // comes from the latch's collider, which must not carry the ParkingSpot tag or it would
        // never reach reverseStay.
        if (!simpleParking) return;
        if (!front || !back) return;
        if (!fill()) return;
        hideFullIndicator();
        finishSimpleParking(other);
        return;
    }
    if (reverseParking && endInside(backEnd)) reverseStay(other);
}

void VehicleParking::reverseStay(sky::Collider& other) {
    SpotEntry* latch = other.object().component<SpotEntry>();
    if (!latch) return;
    // The latch flags are not cleared on exit, so testing backEntered first lets a vehicle that
    // went in nose first leave and succeed with a later back-first entry. The caller has already
    // checked the back end; only the front is left to test.
    if (latch->backEntered) {
        if (!endInside(frontEnd)) return;
        if (!fill()) return;
        hideFullIndicator();
        reverseParked = true;
        if (auto* text = notificationText.get()) text->setText("Now take camper trailor to the Forest");
    } else if (latch->frontEntered) {
        if (auto* text = notificationText.get()) text->setText("Wrong Parking");
    }
}

void VehicleParking::finishSimpleParking(sky::Collider& spotVolume) {
    if (!handsOverToPassengers) {
        // The bar stays at 1 while the vehicle stands here, so the volume is switched off to keep
        // further stay callbacks from completing the level again.
        spotVolume.setEnabled(false);
        if (auto* g = controller.get()) g->completeLevel();
        return;
    }
    handOver();
}

void VehicleParking::handOver() {
    // Advanced before the signal is raised, because the subscribed placeSpot reads it: the first
    // hand-over moves it from 1 to 2.
    ++spotNumber;
    if (auto* latch = world().findComponent<SpotEntry>()) {
        if (sky::SceneObject* spot = latch->object().parent()) {
            world().destroy(*spot, kSpotRemovalDelay);
        }
    }
    sky::Ref<VehicleParking> self(this);
    invokeAfterReal(static_cast<float>(kResetDelay), [self] {
        VehicleParking* h = self.get();
        if (!h) return;
        // With this cleared, the next finished simple parking takes the completeLevel branch
        // instead of handing over again.
        h->handsOverToPassengers = false;
        if (auto* image = h->fillImage.get()) {
            image->setEnabled(false);
            image->setFillAmount(0);
        }
    });
    GameplayController* g = controller.get();
    if (g && g->playerVehicle) {
        if (auto* body = g->playerVehicle->component<sky::Rigidbody>()) body->setKinematic(true);
    }
    if (g) g->hideGameplayButtons();
    if (!passengerHandOver.empty()) passengerHandOver.raise();
}

// The fill image, text and controller are not registered as fields; onStart looks them up.
SKY_REGISTER_COMPONENT(VehicleParking, [](sky::data::TypeBuilder<VehicleParking>& t) {
    t.field("simpleParking", &VehicleParking::simpleParking);
    t.field("reverseParking", &VehicleParking::reverseParking);
    t.field("parallelParking", &VehicleParking::parallelParking);
    t.field("frontEnd", &VehicleParking::frontEnd);
    t.field("backEnd", &VehicleParking::backEnd);
    t.field("spotTemplate1", &VehicleParking::spotTemplate1);
    t.field("spotTemplate2", &VehicleParking::spotTemplate2);
    t.field("handsOverToPassengers", &VehicleParking::handsOverToPassengers);
    t.field("spotNumber", &VehicleParking::spotNumber);
    t.op("placeSpot", &VehicleParking::placeSpot);
});
