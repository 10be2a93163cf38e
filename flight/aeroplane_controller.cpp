#include "flight/aeroplane_controller.h"

#include <algorithm>
#include <cmath>

#include "app/scenedata/registry.h"
#include "flight/flight_math.h"

using sky::flight::lookRotation;

void AeroplaneController::onStart() {
    m_ThrottleInput = 0;
    findBody();
    // The wheels of a rig would get a small motor torque here so the aeroplane rolls freely;
    // our aeroplanes stand on their gear colliders and need none.
}

void AeroplaneController::findBody() {
    if (m_Rigidbody) return;
    m_Rigidbody = object().component<sky::Rigidbody>();
    if (!m_Rigidbody) {
        sky::log::error("AeroplaneController on '" + object().name() + "' has no Rigidbody");
        return;
    }
    m_OriginalDrag = m_Rigidbody->drag;
    m_OriginalAngularDrag = m_Rigidbody->angularDrag;
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool /*airBrakes*/) {
    findBody();
    if (!m_Rigidbody) return;
    m_RollInput = rollInput;
    m_PitchInput = pitchInput - initialAccelVal;
    m_YawInput = yawInput;
    m_ThrottleInput = throttleInput;
    ClampInputs();
    CalculateRollAndPitchAngles();
    AutoLevel();
    CalculateForwardSpeed();
    CalculateDoubleSpeed();
    ControlThrottle();
    CalculateDrag();
    CaluclateAerodynamicEffect();
    CalculateLinearForces();
    CalculateTorque();
    CalculateAltitude();
}

void AeroplaneController::ClampInputs() {
    m_RollInput = std::clamp(m_RollInput, -1.f, 1.f);
    m_PitchInput = std::clamp(m_PitchInput, -1.f, 1.f);
    m_YawInput = std::clamp(m_YawInput, -1.f, 1.f);
    m_ThrottleInput = std::clamp(m_ThrottleInput, -1.f, 1.f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
    const sky::Transform& t = transform();
    glm::vec3 flatForward = t.forward();
    flatForward.y = 0;
    if (glm::dot(flatForward, flatForward) <= 0) return;  // nose straight up or down
    flatForward = glm::normalize(flatForward);
    glm::vec3 localFlatForward = t.inverseTransformDirection(flatForward);
    m_PitchAngle = std::atan2(localFlatForward.y, localFlatForward.z);
    glm::vec3 flatRight = glm::cross(glm::vec3(0, 1, 0), flatForward);
    glm::vec3 localFlatRight = t.inverseTransformDirection(flatRight);
    m_RollAngle = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
    m_BankedTurnAmount = std::sin(m_RollAngle);
    if (m_RollInput == 0.f) m_RollInput = -m_RollAngle * m_AutoRollLevel;
    if (m_PitchInput == 0.f) {
        m_PitchInput = -m_PitchAngle * m_AutoPitchLevel;
        m_PitchInput -= std::abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
    }
}

void AeroplaneController::CalculateForwardSpeed() {
    glm::vec3 localVelocity = transform().inverseTransformDirection(m_Rigidbody->velocity());
    m_ForwardSpeed = std::max(0.f, localVelocity.z);
}

void AeroplaneController::CalculateDoubleSpeed() {
    glm::vec3 localVelocity = transform().inverseTransformDirection(m_Rigidbody->velocity());
    m_Doublespeed = 2 * std::max(0.f, localVelocity.z);
}

void AeroplaneController::ControlThrottle() {
    if (m_Immobilized) m_ThrottleInput = -0.5f;
    float dt = static_cast<float>(sky::Time::kFixedStep);
    m_Throttle = std::clamp(m_Throttle + m_ThrottleInput * dt * m_ThrottleChangeSpeed, 0.f, 1.f);
    m_EnginePower = m_Throttle * m_MaxEnginePower;
    sky::log::info(sky::flight::formatFloat(m_ThrottleInput));
    if (m_Throttle > 0.2f) {
        sky::log::info("kinematic off");
        m_Rigidbody->setKinematic(false);
    }
}

void AeroplaneController::CalculateDrag() {
    float extraDrag = glm::length(m_Rigidbody->velocity()) * m_DragIncreaseFactor;
    m_Rigidbody->drag = m_AirBrakes ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect
                                    : m_OriginalDrag + extraDrag;
    m_Rigidbody->angularDrag = m_OriginalAngularDrag * m_ForwardSpeed;
}

void AeroplaneController::CaluclateAerodynamicEffect() {
    glm::vec3 velocity = m_Rigidbody->velocity();
    float speed = glm::length(velocity);
    if (speed <= 0) return;
    const sky::Transform& t = transform();
    glm::vec3 nose = t.forward();
    float alignment = glm::dot(nose, velocity / speed);
    m_AeroFactor = alignment * alignment;
    float dt = static_cast<float>(sky::Time::kFixedStep);
    float pull = std::clamp(m_ForwardSpeed * m_AeroFactor * m_AerodynamicEffect * dt, 0.f, 1.f);
    glm::vec3 newVelocity = glm::mix(velocity, nose * m_ForwardSpeed, pull);
    m_Rigidbody->setVelocity(newVelocity);
    if (glm::dot(newVelocity, newVelocity) > 0) {
        float turn = std::clamp(m_AerodynamicEffect * dt, 0.f, 1.f);
        glm::quat target = lookRotation(newVelocity, t.up());
        glm::quat rotation = glm::slerp(t.rotation(), target, turn);
        m_Rigidbody->teleport(t.position(), rotation);
    }
}

void AeroplaneController::CalculateLinearForces() {
    const sky::Transform& t = transform();
    glm::vec3 forces = m_EnginePower * t.forward();
    glm::vec3 liftDirection = glm::cross(m_Rigidbody->velocity(), t.right());
    float liftLength = glm::length(liftDirection);
    liftDirection = liftLength > 0 ? liftDirection / liftLength : glm::vec3(0.f);
    float zeroLiftFactor =
        std::clamp((m_ForwardSpeed - m_ZeroLiftSpeed) / (0.f - m_ZeroLiftSpeed), 0.f, 1.f);
    float liftPower = m_ForwardSpeed * m_ForwardSpeed * m_Lift * zeroLiftFactor * m_AeroFactor;
    forces += liftPower * liftDirection;
    m_Rigidbody->addForce(forces);
}

void AeroplaneController::CalculateTorque() {
    const sky::Transform& t = transform();
    glm::vec3 torque = m_PitchInput * m_PitchEffect * t.right();
    torque += m_YawInput * m_YawEffect * t.up();
    torque += -m_RollInput * m_RollEffect * t.forward();
    torque += m_BankedTurnAmount * m_BankedTurnEffect * t.up();
    m_Rigidbody->addTorque(torque * m_ForwardSpeed * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
    glm::vec3 origin = transform().position() - 10.f * glm::vec3(0, 1, 0);
    sky::RaycastHit hit;
    if (sky::raycast(world(), origin, glm::vec3(0, -1, 0), sky::flight::kUnlimited, hit)) {
        m_Altitude = hit.distance + 10;
    } else {
        m_Altitude = transform().position().y;
    }
}

void AeroplaneController::applyingBrakes(bool temp) { m_AirBrakes = temp; }
void AeroplaneController::SetInitialAccelValue(float temp) { initialAccelVal = temp; }
void AeroplaneController::setMaxEnginePower(float temp) { m_MaxEnginePower = temp; }
void AeroplaneController::Immobilize() { m_Immobilized = true; }

SKY_REGISTER_COMPONENT(AeroplaneController, [](sky::data::TypeBuilder<AeroplaneController>& t) {
    using A = AeroplaneController;
    t.field("m_MaxEnginePower", &A::m_MaxEnginePower);
    t.field("m_Lift", &A::m_Lift);
    t.field("m_ZeroLiftSpeed", &A::m_ZeroLiftSpeed);
    t.field("m_RollEffect", &A::m_RollEffect);
    t.field("m_PitchEffect", &A::m_PitchEffect);
    t.field("m_YawEffect", &A::m_YawEffect);
    t.field("m_BankedTurnEffect", &A::m_BankedTurnEffect);
    t.field("m_AerodynamicEffect", &A::m_AerodynamicEffect);
    t.field("m_AutoTurnPitch", &A::m_AutoTurnPitch);
    t.field("m_AutoRollLevel", &A::m_AutoRollLevel);
    t.field("m_AutoPitchLevel", &A::m_AutoPitchLevel);
    t.field("m_AirBrakesEffect", &A::m_AirBrakesEffect);
    t.field("m_ThrottleChangeSpeed", &A::m_ThrottleChangeSpeed);
    t.field("m_DragIncreaseFactor", &A::m_DragIncreaseFactor);
    t.field("initialAccelVal", &A::initialAccelVal);
    t.op("applyingBrakes", &A::applyingBrakes);
    t.op("SetInitialAccelValue", &A::SetInitialAccelValue);
    t.op("setMaxEnginePower", &A::setMaxEnginePower);
    t.op("Immobilize", &A::Immobilize);
});
