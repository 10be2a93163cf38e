// The flight model of the player aeroplane: an arcade model driven once per physics step by
// the enabled control adapter. Lift grows with the square of the forward speed and fades
// towards a zero-lift speed, the aeroplane levels itself without roll or pitch input, braking
// multiplies the drag, and the body leaves its fixed (kinematic) start once the throttle
// passes 0.2. Forward is +z, right +x, up +y in the aeroplane's own frame.
#pragma once

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "core/flight_hooks.h"

class AeroplaneController : public sky::Component, public sky::FlightModelHooks {
    SKY_COMPONENT(AeroplaneController)
public:
    // --- tuning, per aeroplane template ---------------------------------------------------
    float maxEnginePower = 40;        ///< thrust along the nose at full throttle
    float lift = 0.002f;              ///< lift coefficient
    float zeroLiftSpeed = 300;        ///< forward speed at and above which lift is zero
    float rollEffect = 1;             ///< roll torque per unit of roll input
    float pitchEffect = 1;            ///< pitch torque per unit of pitch input
    float yawEffect = 0.2f;           ///< yaw torque per unit of yaw input
    float bankedTurnEffect = 0.5f;    ///< yaw torque per unit of bank
    float aerodynamicEffect = 0.02f;  ///< pull of velocity to nose and nose to velocity
    float autoTurnPitch = 0.5f;       ///< nose-up command in a bank without pitch input
    float autoRollLevel = 0.2f;       ///< roll command per radian of bank without roll input
    float autoPitchLevel = 0.2f;      ///< pitch command per radian of pitch without input
    float airBrakesEffect = 3;        ///< drag multiplier while braking
    float throttleChangeSpeed = 0.3f; ///< throttle change per second at input 1
    float dragIncreaseFactor = 0.001f;///< extra linear drag per unit of speed

    /// Pitch calibration offset, subtracted from every pitch input.
    float tiltCalibration = 0;

    // --- readouts ---------------------------------------------------------------------------
    float doubleSpeed() const { return doubleSpeed_; }
    float altitude() const { return altitude_; }
    float currentThrottle() const { return throttle_; }
    bool airBrakesOn() const { return airBrakes_; }
    float forwardSpeed() const { return forwardSpeed_; }
    float enginePower() const { return enginePower_; }
    float rollAngle() const { return rollAngle_; }
    float pitchAngle() const { return pitchAngle_; }
    float lastRollInput() const { return rollInput_; }
    float lastPitchInput() const { return pitchInput_; }
    float lastYawInput() const { return yawInput_; }
    float lastThrottleInput() const { return throttleInput_; }
    float enginePowerLimit() const { return maxEnginePower; }
    void enginePowerLimit(float power) { maxEnginePower = power; }
    bool immobilized() const { return immobilized_; }
    float aeroFactor() const { return aeroFactor_; }

    // --- operations ---------------------------------------------------------------------------
    /// One step of the model. `airBrakes` is accepted and ignored: only setAirBrakes brakes.
    void move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    void setAirBrakes(bool temp) override;
    void setTiltCalibration(float temp) override;
    void setMaxEnginePower(float temp) override;
    void immobilize();

    // --- what the gameplay controller reads and sets through its hooks ---------------------
    float altitudeReading() const override { return altitude_; }
    float doubleSpeedReading() const override { return doubleSpeed_; }
    void setAirBrakesEffect(float effect) override { airBrakesEffect = effect; }
    void setDragIncreaseFactor(float factor) override { dragIncreaseFactor = factor; }

    void onStart() override;
    bool wantsUpdate() const override { return false; }

    /// The body the model drives (found before the first frame).
    sky::Rigidbody* body() const { return body_.get(); }

private:
    void findBody();
    void clampInputs();
    void calculateRollAndPitchAngles();
    void autoLevel();
    void calculateForwardSpeed();
    void calculateDoubleSpeed();
    void controlThrottle();
    void calculateDrag();
    void calculateAerodynamicEffect();
    void calculateLinearForces();
    void calculateTorque();
    void calculateAltitude();
    void measureGearDrop();
    void settleOnGround();
    /// How far below a start point the ground may lie for the aeroplane to settle onto it.
    static constexpr float kSettleReach = 10.f;

    float doubleSpeed_ = 0;
    float altitude_ = 0;     ///< height of the wheels above the ground below, metres
    float gearDrop_ = 0;     ///< how far the wheels reach below the origin, metres
    float throttle_ = 0;
    bool airBrakes_ = false;
    float forwardSpeed_ = 0;
    float enginePower_ = 0;
    float rollAngle_ = 0;
    float pitchAngle_ = 0;
    float rollInput_ = 0;
    float pitchInput_ = 0;
    float yawInput_ = 0;
    float throttleInput_ = 0;

    float originalDrag_ = 0;
    float originalAngularDrag_ = 0;
    float aeroFactor_ = 0;
    bool immobilized_ = false;
    float bankedTurnAmount_ = 0;
    sky::Ref<sky::Rigidbody> body_;
};
