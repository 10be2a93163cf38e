// What the gameplay controller needs from the aeroplane's components. The aeroplane's
// classes live in flight/, which itself calls the controller, so the controller reaches them
// only through these interfaces: each flight component derives from sky::Component and from
// the matching interface below, and the controller finds it on `player` with findHook<T>().
//
//   class AeroplaneController : public sky::Component, public sky::FlightModelHooks { ... };
//
// Every operation is called on the main thread from button handlers or the per-frame step.
#pragma once

#include <vector>

#include "app/engine/engine.h"

namespace sky {

/// The flight model (`AeroplaneController`).
class FlightModelHooks {
public:
    virtual ~FlightModelHooks() = default;
    /// Air brakes on (true) or off (false): `setAirBrakes(bool)`.
    virtual void setAirBrakes(bool on) = 0;
    /// The calibrated neutral tilt, subtracted from every pitch input (`setTiltCalibration`).
    virtual void setTiltCalibration(float accelX) = 0;
    /// Height above the ground, world units (`Altitude`); read every frame for the display.
    virtual float altitudeReading() const = 0;
    /// Twice the forward speed (`doubleSpeed`), the speed readout.
    virtual float doubleSpeedReading() const = 0;
    /// Thrust at full throttle (`setMaxEnginePower` / `maxEnginePower`).
    virtual void setMaxEnginePower(float power) = 0;
    /// Drag multiplier while braking (`airBrakesEffect`).
    virtual void setAirBrakesEffect(float effect) = 0;
    /// Extra linear drag per unit of speed (`dragIncreaseFactor`).
    virtual void setDragIncreaseFactor(float factor) = 0;
};

/// The landing gear (`LandingGear`): true raises, false lowers.
class LandingGearHooks {
public:
    virtual ~LandingGearHooks() = default;
    virtual void setGearRaised(bool raised) = 0;
};

/// Marks the tilt-and-buttons control adapter (`TiltControl`); the controller
/// only enables and disables it as a whole component.
class TiltControlHooks {
public:
    virtual ~TiltControlHooks() = default;
};

/// Marks the joystick control adapter (`JoystickControl`); enabled and disabled only.
class JoystickControlHooks {
public:
    virtual ~JoystickControlHooks() = default;
};

/// Marks a propeller animator (`PropellerAnimator`); every one on the aeroplane is
/// enabled when the engine starts.
class PropellerAnimatorHooks {
public:
    virtual ~PropellerAnimatorHooks() = default;
};

/// The first-flight tutorial (its component sits on the controller's `firstFlightTutorial`).
class TutorialHooks {
public:
    virtual ~TutorialHooks() = default;
    /// Sets the tutorial's `startButtonPressed` flag.
    virtual void setStartButtonPressed(bool clicked) = 0;
};

/// The first component of `object` implementing interface T, or nullptr.
template <class T>
T* findHook(const SceneObject& object) {
    for (auto& c : object.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

/// The component behind an interface found with findHook (to enable or disable it).
template <class T>
Component* asComponent(T* hook) {
    return dynamic_cast<Component*>(hook);
}

/// Every component of `object` implementing interface T, in order.
template <class T>
std::vector<T*> findHooks(const SceneObject& object) {
    std::vector<T*> out;
    for (auto& c : object.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

}  // namespace sky
