/*
 * Draws numbers from one 64-bit generator seeded by the clock.
 */
#include "app/engine/random.h"

#include <chrono>

namespace sky {

Random::Random()
    : gen_(static_cast<std::uint64_t>(
          std::chrono::steady_clock::now().time_since_epoch().count())) {}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // The distribution includes both ends: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    std::uniform_real_distribution<float> d(a, b);
    float v = d(gen_);
    // Rounding may carry v past b.
    return v > b ? b : v;
}

}  // namespace sky
