/*
 * Turns timed key presses into key-down and key-up events and adds the random slips of a clumsy
 * player. press records a release time for each key, and update sends the release once that time
 * has come, so a key stays down until update or releaseAll runs.
 */
#include "core/key_taps.h"

#include <algorithm>

#include "app/input/input.h"

namespace sky::bot {

Key boundKey(const World& world, const char* action, Key fallback) {
    auto* in = world.service<input::InputState>();
    if (!in) return fallback;
    for (const auto& b : in->bindings().buttons) {
        if (b.name == action && !b.keys.empty()) return b.keys.front();
    }
    return fallback;
}

double startLuck(std::mt19937_64& luck, KeyTaps& keys, std::uint64_t seed, double reactionSeconds,
                 double slowerBy, double sloppySeconds) {
    luck.seed(seed);
    const double reaction = reactionSeconds + std::uniform_real_distribution<double>(0, slowerBy)(luck);
    // The taps get a seed of their own, so the number of presses does not shift the draws taken
    // from luck.
    keys.beSloppy(seed * 7919 + 1, sloppySeconds);
    return reaction;
}

glm::vec2 misjudged(std::mt19937_64& luck, float errorPixels, glm::vec2 at) {
    std::normal_distribution<float> error(0.f, errorPixels);
    return at + glm::vec2(error(luck), error(luck));
}

void KeyTaps::press(World& world, Key key, double now, double seconds) {
    double& until = until_[index(key)];
    // Zero marks a key that is up, so a key already held gets no second down event.
    if (until <= 0) inputs_.key(world, key, true);
    double extra = sloppiness_ > 0 ? std::uniform_real_distribution<double>(0, sloppiness_)(random_) : 0;
    // Without sloppiness, a 0.05 s press at 10.0 ends at 10.1; a longer hold already set is kept.
    until = std::max(until, now + std::max(seconds, kShortestTap) + extra);
}

void KeyTaps::update(World& world, double now) {
    for (std::size_t i = 0; i < until_.size(); ++i) {
        if (until_[i] > 0 && now >= until_[i]) {
            until_[i] = 0;
            inputs_.key(world, static_cast<Key>(i), false);
        }
    }
}

void KeyTaps::releaseAll(World& world) {
    until_.fill(0);
    inputs_.releaseAll(world);
}

}  // namespace sky::bot
