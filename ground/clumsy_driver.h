// A bot that drives like a person at a keyboard: it knows only what the screen shows (the
// speedometer, the parking bar and its hint, the painted bay and the vehicle in the picture),
// acts on the screen as it was a reaction time (250 ms) ago, and presses the player's keys
// (gas, reverse, steering, brake) only in taps of at least 100 ms. It drives towards the
// bay, creeps in, stops when the vehicle's middle is over the bay's, and then follows the
// parking hint ("Drive forward a little", "Back up a little") until the bar is full.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "core/key_taps.h"

class ClumsyDriver : public sky::Component {
    SKY_COMPONENT(ClumsyDriver)
public:
    float reactionSeconds = 0.25f;  ///< how old the screen is that the hands act on, at least
    float slowerBy = 0.08f;         ///< up to this much slower still (drawn once per level)
    float sloppySeconds = 0.04f;    ///< taps last up to this much longer than meant
    float eyeErrorPixels = 3;       ///< how far off a place on the screen is judged (spread)
    std::uint64_t seed = 1;         ///< the player's own luck (the run's seed)
    float cruiseSpeed = 25;         ///< speedometer reading on the way (km/h)
    float creepSpeed = 5;           ///< speedometer reading in the last metres

    void onStart() override;
    void onUpdate() override;
    void onDisabled() override;

    /// One look at the screen.
    struct View {
        bool controls = false;           ///< the driving controls are shown
        float speed = 0;                 ///< the speedometer
        std::optional<float> fill;       ///< the parking bar, while it is shown
        std::string notice;              ///< the parking hint
        bool baySeen = false;            ///< a bay is painted somewhere ahead or behind
        std::optional<glm::vec2> bayNear, bayFar, bayMiddle;  ///< the bay's ends and middle
        std::optional<glm::vec2> front, back, middle;         ///< the vehicle's ends and middle
        float horizon = 0;
        float focal = 600;
    };

private:
    View look();
    void act(const View& v, double now);
    void holdSpeed(float want, float speed, double now);
    sky::Key bound(const char* action, sky::Key fallback) const;

    sky::bot::KeyTaps keys_;
    sky::bot::ReactionDelay<View> eyes_{0.25};
    double nextDecision_ = 0;
    std::mt19937_64 luck_;
    glm::vec2 misjudged(glm::vec2 at);
    double nextReport_ = 0;
};
