/*
 * Plays the passenger scene once a vehicle has parked. ParkingHandler::walkpassenger triggers it
 * through three subscriptions held while the component is enabled. MakePassengersWalk sets the
 * walkers moving and launches Turnoff_Passengers, which waits, tidies up and ends in
 * actOnPassengerTask, where the level's configuration selects completion or further driving. The
 * references gathered in onStart are shared by all these steps, so it must have run first.
 */
#include "ground/passengerhandler.h"

#include <vector>

#include "app/packages/animator.h"
#include "app/packages/paths/paths.h"
#include "app/physics/components.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"
#include "ground/parking_handler.h"
#include "ground/parking_ui_handler.h"

namespace {

// These names identify the subscriptions; onDisabled can remove only what onEnabled added under
// the same name.
constexpr const char* kWalkName = "MakePassengersWalk";
constexpr const char* kDoorName = "OpenDoors";
constexpr const char* kControlsName = "Disablevehicle";
constexpr int kLevelWithSceneWaypoints = 9;

// Lets callers loop directly over a group that may be unset: no group means no children.
std::vector<sky::SceneObject*> childrenOf(const sky::Ref<sky::SceneObject>& group) {
    return group ? group->children() : std::vector<sky::SceneObject*>{};
}

}  // namespace

void Passengerhandler::onStart() {
    // Replaces any earlier handler, here and in the shared hooks.
    instance = this;
    sky::PassengerHooks::setCurrent(sky::Ref<sky::Component>(this));
    // A handler placed in a level's own data cannot name the scene's controller; it takes the
    // live one, which every gameplay scene has.
    if (!Gsh) Gsh = Gameplay_Script_Handler::gsh;
    Gameplay_Script_Handler* g = Gsh.get();
    if (!g) sky::log::error("Passengerhandler on '" + object().name() + "': no gameplay controller");
    // Level 9 keeps the PassengerWaypoints it was given. Elsewhere, and when no controller was
    // found, the object of the world's WaypointManager is used instead, and without a manager the
    // reference becomes null.
    if (!g || g->selectedLevel_Prefs != kLevelWithSceneWaypoints) {
        auto* manager = world().findComponent<sky::WaypointManager>();
        PassengerWaypoints = manager ? &manager->object() : nullptr;
    }
    // The tag search decides the group, even if one was assigned in the data.
    Passengers = world().findWithTag("Passenger");
    sky::WaypointPath* path = nullptr;
    // Both the reference and the child count are tested before child 0 is used.
    if (PassengerWaypoints && PassengerWaypoints->childCount() > 0) {
        path = PassengerWaypoints->child(0).component<sky::WaypointPath>();
    }
    if (!path) sky::log::error("Passengerhandler: no passenger path at child 0 of the waypoints");
    for (sky::SceneObject* p : childrenOf(Passengers)) {
        if (auto* follower = p->component<sky::PathFollower>()) follower->setPath(path);
    }
}

// Must mirror onDisabled: a handler left out there would remain subscribed, and re-enabling would
// add it a second time.
void Passengerhandler::onEnabled() {
    auto& walk = ParkingHandler::walkpassenger;
    walk.subscribe(*this, kWalkName, [this] { MakePassengersWalk(); });
    walk.subscribe(*this, kDoorName, [this] { OpenDoors(); });
    walk.subscribe(*this, kControlsName, [this] { Disablevehicle(); });
}

void Passengerhandler::onDisabled() {
    auto& walk = ParkingHandler::walkpassenger;
    walk.unsubscribe(*this, kWalkName);
    walk.unsubscribe(*this, kDoorName);
    walk.unsubscribe(*this, kControlsName);
}

// The walkers need both parts: the animator flag for the walking motion and the enabled follower
// for moving along the path. The call returns at once and the sequence does the rest later.
void Passengerhandler::MakePassengersWalk() {
    sky::setActive(Camera, true);
    for (sky::SceneObject* p : childrenOf(Passengers)) {
        if (auto* anim = p->component<sky::Animator>()) anim->setBool("isWalking", true);
        if (auto* follower = p->component<sky::PathFollower>()) follower->setEnabled(true);
    }
    startSequence(Turnoff_Passengers());
}

void Passengerhandler::setDoorOpen(bool open) {
    Gameplay_Script_Handler* g = Gsh.get();
    sky::SceneObject* bus = g ? g->playerbus.get() : nullptr;
    sky::Animator* anim = bus ? bus->component<sky::Animator>() : nullptr;
    // A missing controller, vehicle or animator all end up here, so the log line can mean any of
    // the three.
    if (!anim) {
        sky::log::error("Passengerhandler: the vehicle has no door animation");
        return;
    }
    // An open request on an open door changes nothing, whereas a close request is always passed
    // on.
    if (open && anim->getBool("IsOpenDoor")) return;
    anim->setBool("IsOpenDoor", open);
}

void Passengerhandler::OpenDoors() { setDoorOpen(true); }

void Passengerhandler::Disablevehicle() {
    // Searched for again here and in EnablePasengerInVehicle, so the display in the world at that
    // moment is the one used.
    puh = world().findComponent<ParkingUIHandler>();
    if (auto* display = puh.get()) display->Vehicle_Controls(false);
}

void Passengerhandler::CloseDoor() {
    setDoorOpen(false);
    Gameplay_Script_Handler* g = Gsh.get();
    // Runs whether or not the door could be animated, as long as there is a vehicle.
    if (g && g->playerbus) sky::setActive(sky::childPath(g->playerbus.get(), {1}), true);
}

// The waits add up: door and walkers are dealt with at 6 s, the walkers' removal is due at 6.1 s,
// and at 6.7 s the camera is switched off. The task comes last because it may complete the level
// or return control to the player.
sky::Sequence Passengerhandler::Turnoff_Passengers() {
    co_await sky::waitSeconds(kBoardingSeconds);
    CloseDoor();
    for (sky::SceneObject* p : childrenOf(Passengers)) world().destroy(*p, kWalkerRemovalDelay);
    co_await sky::waitSeconds(kCameraOffDelay);
    sky::setActive(Camera, false);
    actOnPassengerTask();
}

// The flags are treated as mutually exclusive. With only pick or only drop set, the level is
// completed; with only pickAndDrop set, the player drives on. Any other combination, such as pick
// with drop, falls through without action.
void Passengerhandler::actOnPassengerTask() {
    Gameplay_Script_Handler* g = Gsh.get();
    if (!g) return;
    const LevelbasedConfig& r = g->levelConfig();
    if (r.pick && !r.pickAndDrop && !r.drop) {
        g->level_complete_dailoug();
    } else if (!r.pick && !r.pickAndDrop && r.drop) {
        sky::log::info("HELOOOO GEEE PAssengerHandler");
        g->level_complete_dailoug();
    } else if (!r.pick && r.pickAndDrop && !r.drop) {
        EnablePasengerInVehicle();
    }
}

// The reverse of Disablevehicle, plus releasing the vehicle's body to the physics simulation and
// bringing back the gameplay buttons. A missing vehicle does not keep the buttons or controls from
// returning.
void Passengerhandler::EnablePasengerInVehicle() {
    Gameplay_Script_Handler* g = Gsh.get();
    if (g && g->playerbus) {
        if (auto* body = g->playerbus->component<sky::Rigidbody>()) body->setKinematic(false);
    }
    if (g) g->show_all_game_play_buttons();
    puh = world().findComponent<ParkingUIHandler>();
    if (auto* display = puh.get()) display->Vehicle_Controls(true);
}

// Disablevehicle has no entry as an operation, and puh none as a field: the first is called by
// subscription, the second filled in when needed.
SKY_REGISTER_COMPONENT(Passengerhandler, [](sky::data::TypeBuilder<Passengerhandler>& t) {
    t.field("Camera", &Passengerhandler::Camera);
    t.field("Passengers", &Passengerhandler::Passengers);
    t.field("Gsh", &Passengerhandler::Gsh);
    t.field("PassengerWaypoints", &Passengerhandler::PassengerWaypoints);
    t.op("MakePassengersWalk", &Passengerhandler::MakePassengersWalk);
    t.op("OpenDoors", &Passengerhandler::OpenDoors);
    t.op("EnablePasengerInVehicle", &Passengerhandler::EnablePasengerInVehicle);
    t.op("CloseDoor", &Passengerhandler::CloseDoor);
});
