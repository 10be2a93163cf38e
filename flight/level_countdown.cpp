#include "flight/level_countdown.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"
#include "gameplay/play_hold.h"

// Switched on again, the countdown waits a whole second before its next tick.
void LevelCountdown::onEnabled() { sinceTick_ = 0; }

void LevelCountdown::onStart() { show(plainNumber(secondsLeft)); }

void LevelCountdown::onUpdate() {
    // A player reading the objective or looking at an advert loses no time.
    if (PlayHold::holding(world())) return;
    sinceTick_ += world().time().deltaTime;
    while (sinceTick_ >= kTickSeconds) {
        sinceTick_ -= kTickSeconds;
        tick();
    }
}

void LevelCountdown::tick() {
    if (!stopped) secondsLeft -= 1;
    if (minutesAndSeconds) {
        minutes = std::floor(secondsLeft / 60);
        seconds = std::fmod(secondsLeft, 60.f);  // takes the sign of secondsLeft
        if (!stopped) show(minutesSeconds(minutes, seconds));
    } else if (!stopped) {
        show(plainNumber(secondsLeft));
    }
    if (secondsLeft < kWarningSeconds) {
        if (auto* text = timerText.get()) {
            text->color = {1, 0, 0, 1};
            auto* attention = text->object().component<sky::Animator>();
            if (attention && !attention->enabled()) attention->setEnabled(true);
        }
    }
    if (secondsLeft <= 0) {
        stopped = true;
        // Repeated every second after expiry; the level-end guard keeps only the first.
        sky::flight::requestLevelFail();
    }
}

void LevelCountdown::show(const std::string& text) {
    if (auto* t = timerText.get()) t->setText(text);
}

std::string LevelCountdown::plainNumber(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
#ifdef __EMSCRIPTEN__
    // That C++ library has no floating-point to_chars: the shortest %g that reads back as the
    // same float is the same text for the timer's values.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#else
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#endif
}

std::string LevelCountdown::minutesSeconds(float minutes, float seconds) {
    auto twoDigits = [](float v) {
        const long whole = std::lround(v);  // halves away from zero
        std::string digits = std::to_string(std::labs(whole));
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        return (whole < 0 ? "-" : "") + digits;
    };
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

SKY_REGISTER_COMPONENT(LevelCountdown, [](sky::data::TypeBuilder<LevelCountdown>& t) {
    t.field("minutes", &LevelCountdown::minutes);
    t.field("seconds", &LevelCountdown::seconds);
    t.field("timerText", &LevelCountdown::timerText);
    t.field("secondsLeft", &LevelCountdown::secondsLeft);
    t.field("minutesAndSeconds", &LevelCountdown::minutesAndSeconds);
    t.field("stopped", &LevelCountdown::stopped);
});
