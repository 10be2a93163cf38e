/*
 * Runs the boarding scene that follows a passenger vehicle's parking. While enabled, the component
 * listens to VehicleParking::passengerHandOver, whose handlers start the walkers, open the door
 * and hide the controls. walkPassengers also starts a timed sequence that cleans up and then lets
 * the level's flags decide how play goes on. onStart has to run before the hand-over, since it
 * finds the controller, the passenger group and the path the walkers follow.
 */
#include "ground/passenger_boarding.h"

#include <vector>

#include "app/packages/animator.h"
#include "app/packages/paths/paths.h"
#include "app/physics/components.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"
#include "ground/vehicle_parking.h"
#include "ground/parking_panel.h"

namespace {

// Subscribing and unsubscribing must use the same names, or a handler would stay on the list after
// the component is disabled.
constexpr const char* kWalkName = "walkPassengers";
constexpr const char* kDoorName = "openDoors";
constexpr const char* kControlsName = "Disablevehicle";
constexpr int kLevelWithSceneWaypoints = 9;

// An empty group gives an empty list, so the loops over passengers need no check of their own.
std::vector<sky::SceneObject*> childrenOf(const sky::Ref<sky::SceneObject>& group) {
    return group ? group->children() : std::vector<sky::SceneObject*>{};
}

}  // namespace

void PassengerBoarding::onStart() {
    // Unconditional, so the handler started last becomes the current one.
    instance = this;
    sky::PassengerHooks::setCurrent(sky::Ref<sky::Component>(this));
    // A handler placed in a level's own data cannot name the scene's controller; it takes the
    // live one, which every gameplay scene has.
    if (!controller) controller = GameplayController::instance;
    GameplayController* g = controller.get();
    if (!g) sky::log::error("Passengerhandler on '" + object().name() + "': no gameplay controller");
    // On level 9 the waypoints reference set beforehand is kept. On other levels, or with no
    // controller, it is replaced by the waypoint manager's object, or cleared if there is none.
    if (!g || g->selectedLevel != kLevelWithSceneWaypoints) {
        auto* manager = world().findComponent<sky::WaypointManager>();
        waypoints = manager ? &manager->object() : nullptr;
    }
    // Overwrites whatever group was assigned before; later steps read the children of this object.
    passengers = world().findWithTag("Passenger");
    sky::WaypointPath* path = nullptr;
    // The count is checked first because child 0 is read next.
    if (waypoints && waypoints->childCount() > 0) {
        path = waypoints->child(0).component<sky::WaypointPath>();
    }
    if (!path) sky::log::error("Passengerhandler: no passenger path at child 0 of the waypoints");
    for (sky::SceneObject* p : childrenOf(passengers)) {
        if (auto* follower = p->component<sky::PathFollower>()) follower->setPath(path);
    }
}

void PassengerBoarding::onEnabled() {
    auto& walk = VehicleParking::passengerHandOver;
    walk.subscribe(*this, kWalkName, [this] { walkPassengers(); });
    walk.subscribe(*this, kDoorName, [this] { openDoors(); });
    walk.subscribe(*this, kControlsName, [this] { disableVehicle(); });
}

void PassengerBoarding::onDisabled() {
    auto& walk = VehicleParking::passengerHandOver;
    walk.unsubscribe(*this, kWalkName);
    walk.unsubscribe(*this, kDoorName);
    walk.unsubscribe(*this, kControlsName);
}

// Only starts things and returns: the walk goes on by itself while the sequence waits. Passengers
// lacking an animator or a follower are skipped for that part.
void PassengerBoarding::walkPassengers() {
    sky::setActive(passengerCamera, true);
    for (sky::SceneObject* p : childrenOf(passengers)) {
        if (auto* anim = p->component<sky::Animator>()) anim->setBool("isWalking", true);
        if (auto* follower = p->component<sky::PathFollower>()) follower->setEnabled(true);
    }
    startSequence(removePassengersLater());
}

// The animator is looked up through the controller on each call, so a change of playerVehicle is
// followed.
void PassengerBoarding::setDoorOpen(bool open) {
    GameplayController* g = controller.get();
    sky::SceneObject* bus = g ? g->playerVehicle.get() : nullptr;
    sky::Animator* anim = bus ? bus->component<sky::Animator>() : nullptr;
    if (!anim) {
        sky::log::error("Passengerhandler: the vehicle has no door animation");
        return;
    }
    // Only opening is skipped when already done; closing always writes the flag.
    if (open && anim->getBool("IsOpenDoor")) return;
    anim->setBool("IsOpenDoor", open);
}

void PassengerBoarding::openDoors() { setDoorOpen(true); }

void PassengerBoarding::disableVehicle() {
    // Looked up afresh at each use rather than kept from onStart, so a replaced panel is found.
    parkingPanel = world().findComponent<ParkingPanel>();
    if (auto* display = parkingPanel.get()) display->showVehicleControls(false);
}

void PassengerBoarding::closeDoor() {
    setDoorOpen(false);
    GameplayController* g = controller.get();
    // Happens even if the door has no animator, because setDoorOpen returns only from itself.
    if (g && g->playerVehicle) sky::setActive(sky::childPath(g->playerVehicle.get(), {1}), true);
}

// Counted from the start of the walk: at 6 s the door closes and the walkers are given 0.1 s to
// live, and at 6.7 s the camera goes off and the task is settled. The walkers are therefore gone
// before the view changes back.
sky::Sequence PassengerBoarding::removePassengersLater() {
    co_await sky::waitSeconds(kBoardingSeconds);
    closeDoor();
    for (sky::SceneObject* p : childrenOf(passengers)) world().destroy(*p, kWalkerRemovalDelay);
    co_await sky::waitSeconds(kCameraOffDelay);
    sky::setActive(passengerCamera, false);
    actOnPassengerTask();
}

// Acts only when exactly one of the three flags is set. Pick-up alone or drop-off alone completes
// the level, while pickUpAndDropOff alone hands the vehicle back so that the drive can continue.
// No flag, or two together, does nothing.
void PassengerBoarding::actOnPassengerTask() {
    GameplayController* g = controller.get();
    if (!g) return;
    const LevelConfig& r = g->levelConfig();
    if (r.pickUp && !r.pickUpAndDropOff && !r.dropOff) {
        g->completeLevel();
    } else if (!r.pickUp && !r.pickUpAndDropOff && r.dropOff) {
        sky::log::info("HELOOOO GEEE PAssengerHandler");
        g->completeLevel();
    } else if (!r.pickUp && r.pickUpAndDropOff && !r.dropOff) {
        returnVehicleToPlayer();
    }
}

// Undoes disableVehicle and makes the body non-kinematic, so that forces move it again. Each part
// is skipped on its own if its object is missing.
void PassengerBoarding::returnVehicleToPlayer() {
    GameplayController* g = controller.get();
    if (g && g->playerVehicle) {
        if (auto* body = g->playerVehicle->component<sky::Rigidbody>()) body->setKinematic(false);
    }
    if (g) g->showGameplayButtons();
    parkingPanel = world().findComponent<ParkingPanel>();
    if (auto* display = parkingPanel.get()) display->showVehicleControls(true);
}

// disableVehicle is not listed as an operation; it is reached through the hand-over subscription.
SKY_REGISTER_COMPONENT(PassengerBoarding, [](sky::data::TypeBuilder<PassengerBoarding>& t) {
    t.field("passengerCamera", &PassengerBoarding::passengerCamera);
    t.field("passengers", &PassengerBoarding::passengers);
    t.field("controller", &PassengerBoarding::controller);
    t.field("waypoints", &PassengerBoarding::waypoints);
    t.op("walkPassengers", &PassengerBoarding::walkPassengers);
    t.op("openDoors", &PassengerBoarding::openDoors);
    t.op("returnVehicleToPlayer", &PassengerBoarding::returnVehicleToPlayer);
    t.op("closeDoor", &PassengerBoarding::closeDoor);
});
