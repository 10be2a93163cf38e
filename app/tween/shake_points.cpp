/*
 * Draws the list of 2D offsets a shake passes through and reads an offset back for any progress.
 * makeShakeOffsets takes its angles from the ShakeRandom it is given and advances that generator's
 * state, so the result depends on the seed and on everything drawn before. shakeOffsetAt uses no
 * randomness and only interpolates the finished list, so a shake can be sampled repeatedly or
 * backwards.
 */
#include "app/tween/shake_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

namespace sky::tween::detail {

float ShakeRandom::uniform(float lo, float hi) {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision exactly. Narrowing to float below can round a
    // value just under 1 up to 1, so hi itself can come out.
    const double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
    return lo + static_cast<float>(unit) * (hi - lo);
}

std::vector<glm::vec2> makeShakeOffsets(const ShakeDef& def, float duration, ShakeRandom& random) {
    // A duration of 0.5 with vibrato 10 gives count = 5, hence six offsets with indices 0 and 5
    // left at zero. At least one offset between the ends is always drawn.
    const int count = std::max(2, static_cast<int>(std::lround(duration * def.vibrato)));
    const float randomness = std::clamp(def.randomness, 0.0f, 180.0f);
    constexpr float kDegrees = std::numbers::pi_v<float> / 180;
    std::vector<glm::vec2> offsets(static_cast<size_t>(count) + 1, glm::vec2(0.0f));
    float angle = random.uniform(0, 360);
    for (int i = 1; i < count; ++i) {
        // Each new direction roughly opposes the last, which is what makes it read as a shake.
        if (i > 1)
            angle += 180 + random.uniform(-randomness, randomness);
        // With count = 5 the inner offsets are scaled by 0.8, 0.6, 0.4 and 0.2.
        const float fade =
            def.fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        const glm::vec2 direction(std::cos(angle * kDegrees), std::sin(angle * kDegrees));
        offsets[static_cast<size_t>(i)] = direction * def.strength * fade;
    }
    return offsets;
}

glm::vec2 shakeOffsetAt(const std::vector<glm::vec2>& offsets, float p) {
    const int segments = static_cast<int>(offsets.size()) - 1;
    if (segments <= 0)
        return glm::vec2(0.0f);
    const float scaled = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
    // At p = 1 scaled equals segments; holding i at the last segment makes f = 1 and keeps i + 1
    // inside the list.
    const int i = std::min(static_cast<int>(scaled), segments - 1);
    const float f = scaled - static_cast<float>(i);
    return glm::mix(offsets[static_cast<size_t>(i)], offsets[static_cast<size_t>(i) + 1], f);
}

}  // namespace sky::tween::detail
