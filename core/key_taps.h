// The hands of the clumsy player: keys pressed as a person presses them. A press lasts at
// least kShortestTap; pressing a key that is still down only keeps it down longer. Every
// press and release is a real key event through the platform's queue (core/bot_input.h), so
// it takes the path of a player's keyboard.
#pragma once

#include <array>
#include <deque>
#include <random>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "core/bot_input.h"

namespace sky::bot {

/// The key a player finds for an action in the pause dialog's list: the action's first key in
/// the bindings in use, or `fallback` when it has none.
Key boundKey(const World& world, const char* action, Key fallback);

class KeyTaps {
public:
    /// No key goes down for less than this (real seconds).
    static constexpr double kShortestTap = 0.1;

    /// Holds the key down for `seconds` (at least kShortestTap) from `now`; a key already down
    /// stays down until the later of its two release times.
    void press(World& world, Key key, double now, double seconds);
    /// Lets go of the keys whose time is up; called every frame.
    void update(World& world, double now);
    bool held(Key key) const { return until_[index(key)] > 0; }
    /// A person's taps are not all alike: from now on every press lasts up to `extraSeconds`
    /// longer than asked, drawn from a generator of this seed.
    void beSloppy(std::uint64_t seed, double extraSeconds) {
        random_.seed(seed);
        sloppiness_ = extraSeconds;
    }
    void releaseAll(World& world);

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    HeldInputs inputs_;
    std::array<double, static_cast<std::size_t>(Key::Count)> until_{};
    std::mt19937_64 random_;
    double sloppiness_ = 0;
};

/// A clumsy player's luck for one level, drawn from its seed: the generator is seeded, the taps
/// made sloppy by up to `sloppySeconds`, and the reaction time returned, `reactionSeconds` plus
/// up to `slowerBy` more.
double startLuck(std::mt19937_64& luck, KeyTaps& keys, std::uint64_t seed, double reactionSeconds,
                 double slowerBy, double sloppySeconds);
/// Where the eye puts a thing it sees: a few pixels off (spread `errorPixels`), as judged at a
/// glance.
glm::vec2 misjudged(std::mt19937_64& luck, float errorPixels, glm::vec2 at);

/// What the eyes saw, handed on to the hands `delay` seconds later: a person acts on the
/// screen as it was a reaction time ago.
template <class View>
class ReactionDelay {
public:
    explicit ReactionDelay(double delay) : delay_(delay) {}

    void see(double now, View view) { seen_.push_back({now, std::move(view)}); }
    /// The newest view at least `delay` old, or nullptr while nothing is that old yet. Views
    /// older than the one returned are forgotten.
    const View* recalled(double now) {
        while (seen_.size() > 1 && seen_[1].at <= now - delay_) seen_.pop_front();
        if (seen_.empty() || seen_.front().at > now - delay_) return nullptr;
        return &seen_.front().view;
    }
    double delay() const { return delay_; }

private:
    struct Seen {
        double at;
        View view;
    };
    double delay_;
    std::deque<Seen> seen_;
};

}  // namespace sky::bot
