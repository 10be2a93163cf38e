// Internal: the offsets a shake passes through, drawn from a small seedable generator so that a
// seeded run shakes the same way every time.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "app/tween/tween.h"

namespace sky::tween::detail {

/// SplitMix64: tiny, fast and good enough for visual jitter.
class ShakeRandom {
public:
    explicit ShakeRandom(std::uint64_t seed = 0x5eed5eedULL) : state_(seed) {}
    void seed(std::uint64_t value) { state_ = value; }
    /// Uniform in [lo, hi].
    float uniform(float lo, float hi);

private:
    std::uint64_t state_;
};

/// Offsets at evenly spaced moments of the shake: the first and the last are zero, so the shake
/// starts and ends on its origin. There are max(2, round(duration · vibrato)) + 1 of them.
std::vector<glm::vec2> makeShakeOffsets(const ShakeDef& def, float duration, ShakeRandom& random);

/// Offset at progress p in [0, 1], moving linearly between the drawn offsets.
glm::vec2 shakeOffsetAt(const std::vector<glm::vec2>& offsets, float p);

}  // namespace sky::tween::detail
