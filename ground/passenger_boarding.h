// Passengers of a passenger level: when the vehicle's parking hands over, shows the passenger
// camera, opens the door, hides the driving controls and walks the passengers to (or from)
// the vehicle; six seconds later closes the door, removes the walkers and either completes
// the level or gives the vehicle back to the player.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "core/ground_hooks.h"

class GameplayController;
class ParkingPanel;

class PassengerBoarding : public sky::Component, public sky::PassengerHooks {
    SKY_COMPONENT(PassengerBoarding)
public:
    /// The live instance, set before the first frame.
    static inline sky::Ref<PassengerBoarding> instance;
    sky::Ref<sky::SceneObject> passengerCamera;
    sky::Ref<sky::SceneObject> passengers;
    sky::Ref<GameplayController> controller;
    sky::Ref<sky::SceneObject> waypoints;
    sky::Ref<ParkingPanel> parkingPanel;

    static constexpr double kBoardingSeconds = 6;
    static constexpr double kWalkerRemovalDelay = 0.1;
    static constexpr double kCameraOffDelay = 0.7;

    void walkPassengers();
    void openDoors();
    void returnVehicleToPlayer();
    void closeDoor();
    void setPassengerCamera(sky::SceneObject* camera) override { passengerCamera = camera; }

    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }

private:
    void disableVehicle();
    sky::Sequence removePassengersLater();
    void actOnPassengerTask();
    void setDoorOpen(bool open);
};
