// What the gameplay controller needs from the ground-vehicle components. ground/ calls the
// controller, so the controller reaches ground/ only through these interfaces: the ground
// component derives from sky::Component and from the interface, and the controller finds it
// by type in the scene or on the spawned vehicle (findHook in flight_hooks.h).
#pragma once

#include "app/engine/engine.h"

namespace sky {

/// The parking display (`ParkingPanel`).
class ParkingPanelHooks {
public:
    virtual ~ParkingPanelHooks() = default;
    /// Shows (true) or hides (false) the on-screen ground-vehicle controls.
    virtual void showVehicleControls(bool flag) = 0;
    /// Shows arrow 0 upper right, 1 upper left, 2 lower right, 3 lower left; hides the others.
    virtual void showDirectionArrow(int imagenumber) = 0;
};

/// The respawn zone (`RespawnZone`): the live zone is `current()`.
class RespawnZoneHooks {
public:
    virtual ~RespawnZoneHooks() = default;
    /// True once the player's vehicle has entered the zone (its `trigger` flag).
    virtual bool reached() const = 0;
    /// The zone registered last, or nullptr. Filled by the respawn zone itself.
    static RespawnZoneHooks* current();
    static void setCurrent(Ref<Component> zone);

private:
    static Ref<Component>& slot();
};

inline Ref<Component>& RespawnZoneHooks::slot() {
    static Ref<Component> zone;
    return zone;
}
inline RespawnZoneHooks* RespawnZoneHooks::current() {
    return dynamic_cast<RespawnZoneHooks*>(slot().get());
}
inline void RespawnZoneHooks::setCurrent(Ref<Component> zone) {
    slot() = zone;
}

/// The passenger logic (`PassengerBoarding`, live instance `PassengerBoarding.instance`).
class PassengerHooks {
public:
    virtual ~PassengerHooks() = default;
    /// Receives, in its field `passengerCamera`, the object at child 0 of the spawned vehicle.
    virtual void setPassengerCamera(SceneObject* camera) = 0;
    /// The live instance, or nullptr. The passenger component fills it when it registers.
    static PassengerHooks* current();
    static void setCurrent(Ref<Component> handler);

private:
    static Ref<Component>& slot();
};

inline Ref<Component>& PassengerHooks::slot() {
    static Ref<Component> handler;
    return handler;
}
inline PassengerHooks* PassengerHooks::current() {
    return dynamic_cast<PassengerHooks*>(slot().get());
}
inline void PassengerHooks::setCurrent(Ref<Component> handler) {
    slot() = handler;
}

/// The parking logic on a ground-vehicle template (`VehicleParking`).
class VehicleParkingHooks {
public:
    virtual ~VehicleParkingHooks() = default;
    /// Sets `handsOverToPassengers`: a finished parking hands over to the passengers.
    virtual void setHandsOverToPassengers(bool passenger) = 0;
};

}  // namespace sky
