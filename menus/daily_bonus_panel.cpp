/*
 * Pays the daily bonus and runs its countdown from two separate records in the settings store. The
 * six date and time parts of the last claim decide whether a claim is due, while "LastTime", a
 * count of seconds, sets the target of the countdown. onCreated seeds the first record on the
 * first run, works out the target and starts the once-a-second loop. claimBonus then rewrites both
 * records, moves the target, switches the countdown display on and adds the coins.
 */
#include "menus/daily_bonus_panel.h"

#include <charconv>
#include <cmath>

#include "app/packages/animator.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/stored_keys.h"
#include "menus/menu_controller.h"
#include "core/coin_wallet.h"

namespace keys = sky::keys;

namespace {
constexpr std::int64_t kDay = 86400;
// The first-run seed: one day, one hour, one minute and one second before now.
constexpr std::int64_t kSeedOffset = kDay + 3600 + 60 + 1;
}  // namespace

std::int64_t DailyBonusPanel::currentMoment() const {
    return sky::toMoment(sky::LocalClock::of(world()).now());
}

// The whole text must be one number: "12x" stops at the x and is refused, as are an empty text and
// a value too large for 64 bits.
std::optional<std::int64_t> DailyBonusPanel::parseLastTime(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        sky::log::warn("DailyBonusHandler: stored \"LastTime\" '" + text +
                       "' is not a decimal 64-bit number; treating it as absent");
        return std::nullopt;
    }
    return value;
}

void DailyBonusPanel::onCreated() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) {
        sky::log::error("DailyBonusHandler: no settings store; the daily bonus is off");
        return;
    }
    if (keys::read(*store, keys::kIsDefaultDateTimeSet) == 0) {
        keys::write(*store, keys::kIsDefaultDateTimeSet, 1);
        // The seed lies 90061 seconds back, more than the 86400 a claim needs, so the bonus is due
        // on the first run.
        storeLastClaim(sky::fromMoment(currentMoment() - kSeedOffset));
    }
    std::optional<std::int64_t> last;
    std::string stored = store->getString(keys::kLastTime, "");
    if (!stored.empty()) last = parseLastTime(stored);
    // Despite its name, lastClaim holds the moment the next bonus is due. Without a usable
    // "LastTime" that is a full day from now. It must be set before the countdown starts, which
    // reads it.
    lastClaim = last.value_or(currentMoment()) + kDay;
    startSequence(countdown());
}

void DailyBonusPanel::onStart() {
    auto* store = world().service<sky::SettingsStore>();
    if (store && keys::read(*store, keys::kFirstTimeReward) == "No") {
        // Only a stored "No" is turned into "Yes"; other values stay as they are.
        keys::write(*store, keys::kFirstTimeReward, "Yes");
    }
}

// Endless loop that wakes after each second's wait, so the first text appears a second after the
// start.
sky::Sequence DailyBonusPanel::countdown() {
    for (;;) {
        co_await sky::waitSeconds(1);
        auto* store = world().service<sky::SettingsStore>();
        if (store && keys::read(*store, keys::kShowRemainingTime) == 1) {
            // Updated only while the display flag is 1. Until the first claim sets that flag,
            // remainingSeconds keeps its initial 0 and the button's animator stays enabled.
            remainingSeconds = lastClaim - currentMoment();
            if (countdownText) {
                countdownText->setText(formatRemaining(static_cast<std::int32_t>(remainingSeconds)));
            }
        }
        if (buttonAnimation) {
            if (auto* animator = buttonAnimation->component<sky::Animator>()) {
                animator->setEnabled(remainingSeconds <= 0);
            }
        }
    }
}

// Reads the store without a null check, so the caller must have made sure there is one. An invalid
// date is still returned, so that it can be logged.
sky::LocalDateTime DailyBonusPanel::storedLastClaim(bool* valid) const {
    auto* store = world().service<sky::SettingsStore>();
    sky::LocalDateTime t{keys::read(*store, keys::kLastOpenedYear),
                         keys::read(*store, keys::kLastOpenedMonth),
                         keys::read(*store, keys::kLastOpenedDay),
                         keys::read(*store, keys::kLastOpenedHours),
                         keys::read(*store, keys::kLastOpenedMinutes),
                         keys::read(*store, keys::kLastOpenedSeconds)};
    *valid = t.valid();
    return t;
}

void DailyBonusPanel::storeLastClaim(const sky::LocalDateTime& t) {
    auto* store = world().service<sky::SettingsStore>();
    keys::write(*store, keys::kLastOpenedYear, t.year);
    keys::write(*store, keys::kLastOpenedMonth, t.month);
    keys::write(*store, keys::kLastOpenedDay, t.day);
    keys::write(*store, keys::kLastOpenedHours, t.hour);
    keys::write(*store, keys::kLastOpenedMinutes, t.minute);
    keys::write(*store, keys::kLastOpenedSeconds, t.second);
}

void DailyBonusPanel::claimBonus() {
    auto* store = world().service<sky::SettingsStore>();
    if (!store) return;
    // One reading of the clock serves both the check and the stored date. The check lets exactly
    // one day pass: after a claim at 10:00:00, 09:59:59 the next day gives 86399 and is refused,
    // while 10:00:00 gives 86400 and pays.
    sky::LocalDateTime now = sky::LocalClock::of(world()).now();
    bool valid = false;
    sky::LocalDateTime last = storedLastClaim(&valid);
    if (valid) {
        // A clock set back before the last claim pays nothing until it has passed that claim
        // by a full day again, so moving the clock to and fro cannot farm the bonus.
        if (sky::toMoment(now) - sky::toMoment(last) < kDay) return;
    } else {
        // A damaged last claim must not lock the bonus away for good: it counts as due.
        sky::log::warn("DailyBonusHandler: stored last claim " + last.toString() +
                       " is not a valid date; the bonus counts as due");
    }
    storeLastClaim(now);
    const std::int64_t claimed = currentMoment();
    store->setString(keys::kLastTime, std::to_string(claimed));
    // The countdown runs to the next claim from now on, not to the target the scene started
    // with (on a later visit that one is already past: a blank text and a bouncing button).
    lastClaim = claimed + kDay;
    // The first claim switches the countdown display on; nothing here switches it off again.
    if (keys::read(*store, keys::kShowRemainingTime) == 0) {
        keys::write(*store, keys::kShowRemainingTime, 1);
    }
    if (auto* wallet = CoinWallet::instance.get()) {
        wallet->setBalance(CoinWallet::addCoinsSaturating(wallet->storedBalance(),
                                                                 bonusCoins));
    } else {
        sky::log::error("DailyBonusHandler: no coin wallet; the bonus is not paid");
    }
    playBonusAnimation();
}

void DailyBonusPanel::playBonusAnimation() {
    if (bonusAnimation) bonusAnimation->setActive(false);
    if (auto* menu = MenuController::instance.get()) menu->updateCoins(true);
}

// Splits the seconds into days, hours, minutes and seconds, taking each part off t before the
// next. 86399 gives 23 hours, leaving 3599, then 59 minutes, leaving 59: "23 H 59 M 59 Sec.". The
// comparisons are strict, so exactly 86400 reads "24 H ".
std::string DailyBonusPanel::formatRemaining(int remainingTime) {
    int t = remainingTime;
    int d = 0, h = 0, m = 0, s = 0;
    // Single-precision divisions, as the countdown has always been computed.
    if (t > 86400) {
        d = static_cast<int>(std::floor(static_cast<float>(t) / 86400.0f));
        t -= d * 86400;
    }
    if (t > 3600) {
        float hours = static_cast<float>(t) / 3600.0f;
        // Once days are shown, minutes and seconds are left out, so the hours round up to cover
        // them. For 93601, one day leaves 7201 seconds, which becomes 3 hours: "1 DAYS 3 H ". t is
        // then -3599, which skips the steps below.
        h = static_cast<int>(d > 0 ? std::ceil(hours) : std::floor(hours));
        t -= h * 3600;
    }
    if (t > 60) {
        m = static_cast<int>(std::floor(static_cast<float>(t) / 60.0f));
        t -= m * 60;
    }
    if (t > 0) s = t;
    std::string out;
    if (d > 0) out += std::to_string(d) + " DAYS ";
    if (h > 0) out += std::to_string(h) + " H ";
    if (m > 0 && d == 0) out += std::to_string(m) + " M ";
    if (s > 0 && d == 0) out += std::to_string(s) + " Sec.";
    return out;
}

// remainingSeconds and lastClaim are not registered, since they are worked out at run time.
SKY_REGISTER_COMPONENT(DailyBonusPanel, [](sky::data::TypeBuilder<DailyBonusPanel>& t) {
    t.field("countdownText", &DailyBonusPanel::countdownText);
    t.field("bonusAnimation", &DailyBonusPanel::bonusAnimation);
    t.field("buttonAnimation", &DailyBonusPanel::buttonAnimation);
    t.field("bonusCoins", &DailyBonusPanel::bonusCoins);
    t.op("claimBonus", &DailyBonusPanel::claimBonus);
    t.op("playBonusAnimation", &DailyBonusPanel::playBonusAnimation);
});
