// Passengers of a passenger level: when the vehicle's parking hands over, shows the passenger
// camera, opens the door, hides the driving controls and walks the passengers to (or from)
// the vehicle; six seconds later closes the door, removes the walkers and either completes
// the level or gives the vehicle back to the player.
#pragma once

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "core/ground_hooks.h"

class Gameplay_Script_Handler;
class ParkingUIHandler;

class Passengerhandler : public sky::Component, public sky::PassengerHooks {
    SKY_COMPONENT(Passengerhandler)
public:
    /// The live instance, set before the first frame.
    static inline sky::Ref<Passengerhandler> instance;
    sky::Ref<sky::SceneObject> Camera;
    sky::Ref<sky::SceneObject> Passengers;
    sky::Ref<Gameplay_Script_Handler> Gsh;
    sky::Ref<sky::SceneObject> PassengerWaypoints;
    sky::Ref<ParkingUIHandler> puh;

    static constexpr double kBoardingSeconds = 6;
    static constexpr double kWalkerRemovalDelay = 0.1;
    static constexpr double kCameraOffDelay = 0.7;

    void MakePassengersWalk();
    void OpenDoors();
    void EnablePasengerInVehicle();
    void CloseDoor();
    void setPassengerCamera(sky::SceneObject* camera) override { Camera = camera; }

    void onStart() override;
    void onEnabled() override;
    void onDisabled() override;
    bool wantsUpdate() const override { return false; }

private:
    void Disablevehicle();
    sky::Sequence Turnoff_Passengers();
    void actOnPassengerTask();
    void setDoorOpen(bool open);
};
