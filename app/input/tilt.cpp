// Device acceleration: the sensor's reading when there is one, otherwise a smoothed stand-in
// driven by keys or the gamepad's right stick, so tilt steering can be played on a desktop.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/input/input_impl.h"

namespace sky::input {

void InputState::Impl::advanceTilt(float dt) {
    const auto key = [this](Key k) { return keyBit(keysHeld, k) ? 1.0f : 0.0f; };
    const float keyRoll = key(tilt.right) - key(tilt.left);
    const float keyPitch = key(tilt.forward) - key(tilt.back);
    const float stickRoll = deadZoned(padAxes[static_cast<size_t>(GamepadAxis::RightX)]);
    // Sticks report +y towards the player; pushing away tilts forward.
    const float stickPitch = -deadZoned(padAxes[static_cast<size_t>(GamepadAxis::RightY)]);
    const glm::vec2 target(largerMagnitude(keyRoll, stickRoll) * tilt.maxTiltDegrees,
                           largerMagnitude(keyPitch, stickPitch) * tilt.maxTiltDegrees);
    if (tilt.smoothingSeconds <= 0) {
        tiltDegrees = target;
        return;
    }
    const float follow = 1.0f - std::exp(-std::max(0.0f, dt) / tilt.smoothingSeconds);
    tiltDegrees += (target - tiltDegrees) * follow;
}

glm::vec3 InputState::acceleration() const {
    if (impl_->hasSensor)
        return impl_->sensor;
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    const float x = std::sin(impl_->tiltDegrees.x * kRadians);
    const float y = std::sin(impl_->tiltDegrees.y * kRadians);
    // Gravity keeps unit length; the rest of it points out of the back of the phone.
    return {x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))};
}

bool InputState::hasAccelerometer() const {
    return impl_->hasSensor;
}

}  // namespace sky::input
