// A level countdown: whole seconds down from a starting value, red with an attention
// animation below 30 s, and a failed level when it reaches 0. It follows the time scale and
// counts only time in play: not while a dialog that stops play or a full-screen advert is up.
#pragma once

#include <string>

#include "app/engine/engine.h"
#include "app/ui/ui.h"

class LevelCountdown : public sky::Component {
    SKY_COMPONENT(LevelCountdown)
public:
    float minutes = 0;  ///< whole minutes left, set on each tick in minutes-and-seconds mode
    float seconds = 0;  ///< seconds within the minute, set with `minutes`
    sky::Ref<sky::ui::Text> timerText;  ///< its object carries the attention animation
    float secondsLeft = 0;  ///< seconds left
    bool minutesAndSeconds = false;  ///< true: "01:15"; false: "75"
    bool stopped = false;   ///< while set, the countdown neither counts nor updates the text

    /// Below this many seconds the text turns red and the animation starts.
    static constexpr float kWarningSeconds = 30;
    static constexpr double kTickSeconds = 1;

    void onEnabled() override;
    void onStart() override;
    void onUpdate() override;

    /// One second of the countdown: count, show, warn, expire.
    void tick();

    /// A number as the default formatting writes it: 90 -> "90", 7.5 -> "7.5".
    static std::string plainNumber(float value);
    /// "{0:00}:{1:00}": each value rounded to a whole number of at least two digits.
    static std::string minutesSeconds(float minutes, float seconds);

private:
    void show(const std::string& text);
    double sinceTick_ = 0;  ///< game seconds in play since the last tick
};
