/*
 * Runs parking from trigger events: in simple parking, each stay event with both vehicle ends
 * inside fills the indicator, and a full one finishes the parking. Without a passenger that
 * completes the level; with one, handOver() raises walkpassenger, whose subscriber
 * ParkingEnabler() places the second spot. parkin_no carries the stage between the two, so it must
 * go up before the signal is raised. Reverse parking takes its own path through the latches of a
 * ParkingTrigger and ends in a notice.
 */
#include "ground/parking_handler.h"

#include <algorithm>

#include "app/physics/components.h"
#include "app/scenedata/scenedata.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"
#include "ground/checking_trigger.h"
#include "ground/parking_trigger.h"
#include "ground/parking_ui_handler.h"

namespace {
constexpr const char* kSpotTag = "ParkingSpot";
constexpr const char* kEnablerName = "ParkingEnabler";
}  // namespace

void ParkingHandler::onEnabled() {
    // Paired with the removal in onDisabled(), so that switching the component off and on does not
    // leave a second entry that would place the spot twice.
    walkpassenger.subscribe(*this, kEnablerName, [this] { ParkingEnabler(); });
}

void ParkingHandler::onDisabled() { walkpassenger.unsubscribe(*this, kEnablerName); }

void ParkingHandler::onStart() {
    if (ParkingUIHandler* display = ParkingUIHandler::puh.get()) {
        ParkingImage = display->parkingfillerImage;
        Notification_text = display->notificationText;
    } else {
        sky::log::error("ParkingHandler on '" + object().name() +
                        "': no parking display registered; the fill indicator stays hidden");
    }
    Gsh = world().findComponent<Gameplay_Script_Handler>();
    // Set before the call below, which picks the spot by this number; a value loaded from scene
    // data is overwritten here.
    parkin_no = 1;
    ParkingEnabler();
    if (IsSimple) {
        sky::setActive(Fronttrigger.get(), true);
        sky::setActive(BackTrigger.get(), true);
    } else if (IsReverse) {
        sky::setActive(BackTrigger.get(), true);
        sky::setActive(Fronttrigger.get(), true);
    }
}

void ParkingHandler::spawnSpot(const sky::data::TemplateRef& spot,
                               const sky::Ref<sky::SceneObject>& at) {
    if (!at) {
        sky::log::error("ParkingHandler: the level record has no parking position for '" +
                        spot.name + "'");
        return;
    }
    sky::instantiate(world(), spot, at->transform().position(), at->transform().rotation());
}

// Stage 1 places the first spot at once; stage 2 swaps the level's point objects and places the
// second spot after a delay. Other values place nothing.
void ParkingHandler::ParkingEnabler() {
    Gameplay_Script_Handler* gsh = Gsh.get();
    if (!gsh) {
        sky::log::error("ParkingHandler: no gameplay controller; no parking spot placed");
        return;
    }
    const LevelbasedConfig& record = gsh->levelConfig();
    if (parkin_no == 1) {
        sky::setActive(record.points1.get(), true);
        spawnSpot(Parking1, record.parkingpos1);
    } else if (parkin_no == 2) {
        sky::setActive(record.points1.get(), false);
        sky::setActive(record.points2.get(), true);
        // The delayed call holds a reference and checks it again when it runs, because the handler
        // may be gone by then.
        sky::Ref<ParkingHandler> self(this);
        invokeAfterReal(static_cast<float>(kSecondSpotDelay), [self] {
            ParkingHandler* h = self.get();
            Gameplay_Script_Handler* g = h ? h->Gsh.get() : nullptr;
            if (h && g) h->spawnSpot(h->Parking2, g->levelConfig().parkingpos2);
        });
    }
}

void ParkingHandler::onTriggerEnter(sky::Collider& other) {
    if (!other.object().compareTag(kSpotTag)) return;
    if (auto* image = ParkingImage.get()) image->setFillAmount(0);
}

void ParkingHandler::onTriggerExit(sky::Collider& other) {
    if (!other.object().compareTag(kSpotTag)) return;
    if (auto* image = ParkingImage.get()) {
        image->setEnabled(false);
        image->setFillAmount(0);
    }
}

bool ParkingHandler::endInside(const sky::Ref<sky::SceneObject>& end) const {
    const CheckingTrigger* c = end ? end->component<CheckingTrigger>() : nullptr;
    return c && c->isTrigger;
}

// Returns true only on a call that finds the indicator already full. With a step of 0.25, say,
// four calls fill it from 0 and the fifth reports it.
bool ParkingHandler::fill() {
    sky::ui::Image* image = ParkingImage.get();
    if (!image) return false;
    if (image->fillAmount < 1) {
        image->setFillAmount(std::min(1.f, image->fillAmount + kFillStep));
        return false;
    }
    return true;
}

void ParkingHandler::hideFullIndicator() {
    sky::ui::Image* image = ParkingImage.get();
    if (!image) return;
    sky::setActive(image->object().parent(), false);
    image->setEnabled(false);
}

void ParkingHandler::onTriggerStay(sky::Collider& other) {
    // A tagged spot volume does not reach the reverse check below: it either counts towards simple
    // parking or just shows the indicator.
    if (other.object().compareTag(kSpotTag)) {
        sky::ui::Image* image = ParkingImage.get();
        if (image) image->setEnabled(true);
        if (!IsSimple) return;
        if (!endInside(Fronttrigger) || !endInside(BackTrigger)) return;
        if (!fill()) return;
        hideFullIndicator();
        finishSimpleParking(other);
        return;
    }
    if (IsReverse && endInside(BackTrigger)) reverseStay(other);
}

void ParkingHandler::reverseStay(sky::Collider& other) {
    ParkingTrigger* latch = other.object().component<ParkingTrigger>();
    if (!latch) return;
    // The back latch is tested first, so with both latches set the parking is not reported as
    // wrong.
    if (latch->BackTrigger) {
        if (!endInside(Fronttrigger)) return;
        if (!fill()) return;
        hideFullIndicator();
        if (auto* text = Notification_text.get()) text->setText("Now take camper trailor to the Forest");
    } else if (latch->FrontTrigger) {
        if (auto* text = Notification_text.get()) text->setText("Wrong Parking");
    }
}

void ParkingHandler::finishSimpleParking(sky::Collider& spotVolume) {
    if (!ispassenger) {
        // The volume is switched off before the level completes, so that this spot stops counting.
        spotVolume.setEnabled(false);
        if (auto* g = Gsh.get()) g->level_complete_dailoug();
        return;
    }
    handOver();
}

void ParkingHandler::handOver() {
    ++parkin_no;
    // The latch sits on a child of the spot, so the parent is what gets removed. The lookup comes
    // before the raise, which leads to a second spot being placed.
    if (auto* latch = world().findComponent<ParkingTrigger>()) {
        if (sky::SceneObject* spot = latch->object().parent()) {
            world().destroy(*spot, kSpotRemovalDelay);
        }
    }
    sky::Ref<ParkingHandler> self(this);
    invokeAfterReal(static_cast<float>(kResetDelay), [self] {
        ParkingHandler* h = self.get();
        if (!h) return;
        // With this flag cleared, the next simple parking completes the level instead of handing
        // over again.
        h->ispassenger = false;
        if (auto* image = h->ParkingImage.get()) {
            image->setEnabled(false);
            image->setFillAmount(0);
        }
    });
    Gameplay_Script_Handler* g = Gsh.get();
    if (g && g->playerbus) {
        // A kinematic body ignores forces, so the bus holds still during the hand-over.
        if (auto* body = g->playerbus->component<sky::Rigidbody>()) body->setKinematic(true);
    }
    if (g) g->hide_all_game_play_buttons();
    if (!walkpassenger.empty()) walkpassenger.raise();
}

SKY_REGISTER_COMPONENT(ParkingHandler, [](sky::data::TypeBuilder<ParkingHandler>& t) {
    t.field("IsSimple", &ParkingHandler::IsSimple);
    t.field("IsReverse", &ParkingHandler::IsReverse);
    t.field("IsParallel", &ParkingHandler::IsParallel);
    t.field("Fronttrigger", &ParkingHandler::Fronttrigger);
    t.field("BackTrigger", &ParkingHandler::BackTrigger);
    t.field("Parking1", &ParkingHandler::Parking1);
    t.field("Parking2", &ParkingHandler::Parking2);
    t.field("ispassenger", &ParkingHandler::ispassenger);
    t.field("parkin_no", &ParkingHandler::parkin_no);
    t.op("ParkingEnabler", &ParkingHandler::ParkingEnabler);
});
