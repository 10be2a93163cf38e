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
    float m_MaxEnginePower = 40;        ///< thrust along the nose at full throttle
    float m_Lift = 0.002f;              ///< lift coefficient
    float m_ZeroLiftSpeed = 300;        ///< forward speed at and above which lift is zero
    float m_RollEffect = 1;             ///< roll torque per unit of roll input
    float m_PitchEffect = 1;            ///< pitch torque per unit of pitch input
    float m_YawEffect = 0.2f;           ///< yaw torque per unit of yaw input
    float m_BankedTurnEffect = 0.5f;    ///< yaw torque per unit of bank
    float m_AerodynamicEffect = 0.02f;  ///< pull of velocity to nose and nose to velocity
    float m_AutoTurnPitch = 0.5f;       ///< nose-up command in a bank without pitch input
    float m_AutoRollLevel = 0.2f;       ///< roll command per radian of bank without roll input
    float m_AutoPitchLevel = 0.2f;      ///< pitch command per radian of pitch without input
    float m_AirBrakesEffect = 3;        ///< drag multiplier while braking
    float m_ThrottleChangeSpeed = 0.3f; ///< throttle change per second at input 1
    float m_DragIncreaseFactor = 0.001f;///< extra linear drag per unit of speed

    /// Pitch calibration offset, subtracted from every pitch input.
    float initialAccelVal = 0;

    // --- readouts ---------------------------------------------------------------------------
    float Doublespeed() const { return m_Doublespeed; }
    float Altitude() const { return m_Altitude; }
    float Throttle() const { return m_Throttle; }
    bool AirBrakes() const { return m_AirBrakes; }
    float ForwardSpeed() const { return m_ForwardSpeed; }
    float EnginePower() const { return m_EnginePower; }
    float RollAngle() const { return m_RollAngle; }
    float PitchAngle() const { return m_PitchAngle; }
    float RollInput() const { return m_RollInput; }
    float PitchInput() const { return m_PitchInput; }
    float YawInput() const { return m_YawInput; }
    float ThrottleInput() const { return m_ThrottleInput; }
    float MaxEnginePower() const { return m_MaxEnginePower; }
    void MaxEnginePower(float power) { m_MaxEnginePower = power; }
    bool Immobilized() const { return m_Immobilized; }
    float AeroFactor() const { return m_AeroFactor; }

    // --- operations ---------------------------------------------------------------------------
    /// One step of the model. `airBrakes` is accepted and ignored: only applyingBrakes brakes.
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    void applyingBrakes(bool temp) override;
    void SetInitialAccelValue(float temp) override;
    void setMaxEnginePower(float temp) override;
    void Immobilize();

    // --- what the gameplay controller reads and sets through its hooks ---------------------
    float altitudeReading() const override { return m_Altitude; }
    float doubleSpeedReading() const override { return m_Doublespeed; }
    void setAirBrakesEffect(float effect) override { m_AirBrakesEffect = effect; }
    void setDragIncreaseFactor(float factor) override { m_DragIncreaseFactor = factor; }

    void onStart() override;
    bool wantsUpdate() const override { return false; }

    /// The body the model drives (found before the first frame).
    sky::Rigidbody* body() const { return m_Rigidbody.get(); }

private:
    void findBody();
    void ClampInputs();
    void CalculateRollAndPitchAngles();
    void AutoLevel();
    void CalculateForwardSpeed();
    void CalculateDoubleSpeed();
    void ControlThrottle();
    void CalculateDrag();
    void CaluclateAerodynamicEffect();
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();

    float m_Doublespeed = 0;
    float m_Altitude = 0;
    float m_Throttle = 0;
    bool m_AirBrakes = false;
    float m_ForwardSpeed = 0;
    float m_EnginePower = 0;
    float m_RollAngle = 0;
    float m_PitchAngle = 0;
    float m_RollInput = 0;
    float m_PitchInput = 0;
    float m_YawInput = 0;
    float m_ThrottleInput = 0;

    float m_OriginalDrag = 0;
    float m_OriginalAngularDrag = 0;
    float m_AeroFactor = 0;
    bool m_Immobilized = false;
    float m_BankedTurnAmount = 0;
    sky::Ref<sky::Rigidbody> m_Rigidbody;
};
