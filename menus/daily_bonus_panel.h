// The daily bonus on the main menu: once a full day has passed since the last claim, the
// bonus button pays a fixed number of coins; meanwhile the menu counts down to the next one.
// All state lives in the settings store; the time is the device's local clock (LocalClock).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/engine/engine.h"
#include "app/ui/ui.h"
#include "menus/local_clock.h"

class DailyBonusPanel : public sky::Component {
    SKY_COMPONENT(DailyBonusPanel)
public:
    sky::Ref<sky::ui::Text> countdownText;
    std::int64_t remainingSeconds = 0;
    std::int64_t lastClaim = 0;
    sky::Ref<sky::SceneObject> bonusAnimation;
    sky::Ref<sky::SceneObject> buttonAnimation;
    int bonusCoins = 0;

    void claimBonus();
    /// "1 DAYS 2 H ", "23 H 59 M 59 Sec.", "" for 0 or less.
    static std::string formatRemaining(int remainingTime);
    /// The current local moment in seconds since 0001-01-01.
    std::int64_t currentMoment() const;
    void playBonusAnimation();

    /// "LastTime" as a moment; none when absent or when it is not a decimal 64-bit number
    /// (which is logged).
    static std::optional<std::int64_t> parseLastTime(const std::string& text);

    void onCreated() override;
    void onStart() override;
    bool wantsUpdate() const override { return false; }

private:
    sky::Sequence countdown();
    sky::LocalDateTime storedLastClaim(bool* valid) const;
    void storeLastClaim(const sky::LocalDateTime& t);
};
