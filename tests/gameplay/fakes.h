// Stand-ins for the aeroplane and vehicle components the controller drives through its hook
// interfaces. They record what they are told, so tests can check the controller's calls.
#pragma once

#include "app/engine/engine.h"
#include "core/flight_hooks.h"
#include "core/ground_hooks.h"

// Serves as flight model and landing gear in one component. Setters store what they are given, and
// the readings return plain fields, so a test that sets altitude to 700 decides what the
// controller reads next.
class FakeFlightModel : public sky::Component,
                        public sky::FlightModelHooks,
                        public sky::LandingGearHooks {
    SKY_COMPONENT(FakeFlightModel)
public:
    float altitude = 0;
    float doubleSpeed = 0;
    bool brakes = false;
    float accel = 0;
    // These three keep their starting values until the matching setter is called.
    float maxEnginePower = 40;
    float airBrakesEffect = 3;
    float dragIncreaseFactor = 0.002f;
    bool gearRaised = false;
    // Counts repeated calls with the same state too, which gearRaised alone would not show.
    int gearCalls = 0;

    void setAirBrakes(bool on) override { brakes = on; }
    void setTiltCalibration(float a) override { accel = a; }
    float altitudeReading() const override { return altitude; }
    float doubleSpeedReading() const override { return doubleSpeed; }
    void setMaxEnginePower(float p) override { maxEnginePower = p; }
    void setAirBrakesEffect(float e) override { airBrakesEffect = e; }
    void setDragIncreaseFactor(float f) override { dragIncreaseFactor = f; }
    void setGearRaised(bool raised) override {
        gearRaised = raised;
        ++gearCalls;
    }
    // No per-frame update is asked for, so nothing but setters and tests changes the fields.
    bool wantsUpdate() const override { return false; }
};

// Has no state of its own; the tests look at whether the controller leaves it enabled.
class FakeTiltControl : public sky::Component, public sky::TiltControlHooks {
    SKY_COMPONENT(FakeTiltControl)
public:
    bool wantsUpdate() const override { return false; }
};

class FakeJoystickControl : public sky::Component, public sky::JoystickControlHooks {
    SKY_COMPONENT(FakeJoystickControl)
public:
    bool wantsUpdate() const override { return false; }
};

// A player can carry several, so the engine-start test walks through all of them and checks each
// enabled flag.
class FakePropeller : public sky::Component, public sky::PropellerAnimatorHooks {
    SKY_COMPONENT(FakePropeller)
public:
    bool wantsUpdate() const override { return false; }
};

class FakeParking : public sky::Component, public sky::VehicleParkingHooks {
    SKY_COMPONENT(FakeParking)
public:
    bool handsOverToPassengers = false;
    void setHandsOverToPassengers(bool p) override { handsOverToPassengers = p; }
    bool wantsUpdate() const override { return false; }
};

class FakeTutorial : public sky::Component, public sky::TutorialHooks {
    SKY_COMPONENT(FakeTutorial)
public:
    // Starts false, so a true value shows that the controller reported the start button.
    bool startButtonPressed = false;
    void setStartButtonPressed(bool c) override { startButtonPressed = c; }
    bool wantsUpdate() const override { return false; }
};

class FakePassengers : public sky::Component, public sky::PassengerHooks {
    SKY_COMPONENT(FakePassengers)
public:
    // Held as a Ref, not a plain pointer, because the camera belongs to the scene and may be
    // destroyed first.
    sky::Ref<sky::SceneObject> Camera;
    int calls = 0;
    void setPassengerCamera(sky::SceneObject* camera) override {
        Camera = camera;
        ++calls;
    }
    // Makes itself the current passenger component on start, so it does not take that place before
    // its object has started.
    void onStart() override { setCurrent(sky::Ref<sky::Component>(this)); }
    bool wantsUpdate() const override { return false; }
};

/// Registers the stand-ins with the scene-data registry.
void registerFakes(sky::data::Registry& registry);
