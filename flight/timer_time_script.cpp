/*
 * Counts a timer down on a repeating sequence, shows it as a plain number or as minutes and
 * seconds, and requests a level fail at zero. Enabling starts the sequence; each tick lowers the
 * value unless stopped, refreshes the text, then applies the warning look and the expiry test. The
 * Stop flag freezes the value and the text but not the ticking.
 */
#include "flight/timer_time_script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "flight/level_link.h"

void TimeScript::onEnabled() {
    // One countdown per timer: a component switched off and on again must not tick twice.
    if (ticking_ != 0) stopSequence(ticking_);
    ticking_ = startSequence(ticks());
}

// The starting value appears as a plain number in both modes; the minutes form comes with the
// first tick.
void TimeScript::onStart() { show(plainNumber(TimerVal)); }

sky::Sequence TimeScript::ticks() {
    for (;;) {
        co_await sky::waitSeconds(kTickSeconds);
        tick();
    }
}

// With mm_ss set, a value of 125 drops to 124, giving minutes 2 and seconds 4, shown as "02:04".
// The step to zero is still displayed, because Stop is set only after the text is written.
void TimeScript::tick() {
    if (!Stop) TimerVal -= 1;
    if (mm_ss) {
        minutes = std::floor(TimerVal / 60);
        seconds = std::fmod(TimerVal, 60.f);  // takes the sign of TimerVal
        if (!Stop) show(minutesSeconds(minutes, seconds));
    } else if (!Stop) {
        show(plainNumber(TimerVal));
    }
    if (TimerVal < kWarningSeconds) {
        if (auto* text = TimerText.get()) {
            text->color = {1, 0, 0, 1};
            auto* attention = text->object().component<sky::Animator>();
            if (attention && !attention->enabled()) attention->setEnabled(true);
        }
    }
    if (TimerVal <= 0) {
        Stop = true;
        // Repeated every second after expiry; the level-end guard keeps only the first.
        sky::flight::requestLevelFail();
    }
}

void TimeScript::show(const std::string& text) {
    if (auto* t = TimerText.get()) t->setText(text);
}

// Gives the shortest digits that read back as the same float, so 90 becomes "90" and 0.5 becomes
// "0.5". The buffer is ample for that form.
std::string TimeScript::plainNumber(float value) {
    if (value == 0) value = 0;  // no "-0"
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string TimeScript::minutesSeconds(float minutes, float seconds) {
    auto twoDigits = [](float v) {
        const long whole = std::lround(v);  // halves away from zero
        std::string digits = std::to_string(std::labs(whole));
        // Pads the digits before the sign is added, so 4 gives "04" and -4 gives "-04".
        if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        return (whole < 0 ? "-" : "") + digits;
    };
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

SKY_REGISTER_COMPONENT(TimeScript, [](sky::data::TypeBuilder<TimeScript>& t) {
    t.field("minutes", &TimeScript::minutes);
    t.field("seconds", &TimeScript::seconds);
    t.field("TimerText", &TimeScript::TimerText);
    t.field("TimerVal", &TimeScript::TimerVal);
    t.field("mm_ss", &TimeScript::mm_ss);
    t.field("Stop", &TimeScript::Stop);
});
