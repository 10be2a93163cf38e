// The engine's one random generator. Seeded from the clock; tests seed it.
#pragma once

#include <cstdint>
#include <random>

namespace sky {

class Random {
public:
    Random();
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Whole number in [a, b); equal bounds give a; b < a gives a as well.
    int range(int a, int b);
    /// Float in [a, b].
    float range(float a, float b);
    float value() { return range(0.f, 1.f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace sky
