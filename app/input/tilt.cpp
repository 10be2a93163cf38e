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
    const float travel = tilt.maxTiltDegrees * sensitivity;
    const float follow = tilt.smoothingSeconds <= 0
                             ? 1.0f
                             : 1.0f - std::exp(-std::max(0.0f, dt) / tilt.smoothingSeconds);
    // Per direction: a held key tilts steadily towards full travel; with no key the stick's
    // position is approached smoothly, which with the stick centred is the spring back.
    const auto advance = [&](float& degrees, float key, float stick) {
        if (key != 0 && std::abs(key) >= std::abs(stick)) {
            // Held against the current tilt, the spring's speed brings it over first.
            const float seconds = degrees * key < 0 ? tilt.smoothingSeconds : tilt.riseSeconds;
            const float step = seconds > 0 ? travel * std::max(0.0f, dt) / seconds : 1e9f;
            degrees += std::clamp(key * travel - degrees, -step, step);
            return;
        }
        degrees += (stick * travel - degrees) * follow;
    };
    advance(tiltDegrees.x, keyRoll, stickRoll);
    advance(tiltDegrees.y, keyPitch, stickPitch);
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
