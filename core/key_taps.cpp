#include "core/key_taps.h"

#include <algorithm>

namespace sky::bot {

void KeyTaps::press(World& world, Key key, double now, double seconds) {
    double& until = until_[index(key)];
    if (until <= 0) inputs_.key(world, key, true);
    double extra = sloppiness_ > 0 ? std::uniform_real_distribution<double>(0, sloppiness_)(random_) : 0;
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
