// Every key the game keeps in the settings store, with the value a read assumes when the key
// is absent. This is the one place the keys are spelled; the rest of the game names these
// constants. Header-only on purpose: menus/, ground/ and flight/ include it without linking
// the gameplay library.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "app/engine/log.h"
#include "app/store/store.h"

namespace sky::keys {

struct IntKey {
    std::string_view name;
    int def;
};
struct FloatKey {
    std::string_view name;
    float def;
};
struct TextKey {
    std::string_view name;
    std::string_view def;
};

// --- progress and selection ---------------------------------------------------------------
/// Level number (1 to 12) the gameplay scene plays next.
inline constexpr IntKey kSelectedLevel{"Selected_level", 1};
/// Highest level number the player may play; 13 once level 12 has been completed.
inline constexpr IntKey kUnlockLevel{"unlockLevel", 1};
/// Index of the chosen aeroplane; 0 is the one every player owns.
inline constexpr IntKey kSelectedPlane{"Selected_plane", 0};
/// "yes" once aeroplane n (1 to 4) has been bought; anything else means locked.
inline constexpr TextKey kUnlockedPlane1{"unlockedPlane_1", ""};
inline constexpr TextKey kUnlockedPlane2{"unlockedPlane_2", ""};
inline constexpr TextKey kUnlockedPlane3{"unlockedPlane_3", ""};
inline constexpr TextKey kUnlockedPlane4{"unlockedPlane_4", ""};
inline constexpr std::string_view kUnlockedValue = "yes";
/// The coin balance; written only by the wallet.
inline constexpr IntKey kTotalCoins{"totalCoins_Earned", 0};
/// Running total of the fares collected in passenger levels.
inline constexpr IntKey kEarnedCoins{"EarnedCoins", 0};
/// 1 once the first-run set-up has been done.
inline constexpr IntKey kUserCameFirstTime{"userCame_FirstTime", 0};

// --- one-off events and screen flow -----------------------------------------------------------
/// 1 once the first-flight tutorial has run to its end.
inline constexpr IntKey kTutorialState{"TutorialState", 0};
/// 1 once the rate prompt has been shown.
inline constexpr IntKey kRateDialogShow{"rateDialoug_show", 0};
/// "Yes" when the player left the gameplay scene by Next after the last level.
inline constexpr TextKey kComingFromGp{"Coming_From_GP", ""};
inline constexpr std::string_view kComingFromGpYes = "Yes";
/// 0 or 1: a level has been played since the main menu last looked.
inline constexpr IntKey kChartBoastPart{"ChartBoastPart", 0};

// --- settings ---------------------------------------------------------------------------------
inline constexpr FloatKey kSavedVolume{"savedVolume", 1.f};
inline constexpr FloatKey kSavedMusicVolume{"savedMusicVolume", 1.f};
/// How far a full key, stick or tilt deflection moves the controls, 0.25 to 1.
inline constexpr FloatKey kControlSensitivity{"ControlSensitivity", 0.6f};
/// The player's own keys: "action=key" entries joined by ';', only actions moved off their defaults.
inline constexpr TextKey kKeyBindings{"KeyBindings", ""};
inline constexpr IntKey kConsentAccepted{"ConsentAccepted", 0};
inline constexpr IntKey kConsentValue{"ConsentValue", 0};

// --- daily bonus --------------------------------------------------------------------------------
inline constexpr IntKey kIsDefaultDateTimeSet{"IsDefaultDateTimeSet", 0};
inline constexpr IntKey kLastOpenedYear{"LastOpened_Year", 0};
inline constexpr IntKey kLastOpenedMonth{"LastOpened_Month", 0};
inline constexpr IntKey kLastOpenedDay{"LastOpened_Day", 0};
inline constexpr IntKey kLastOpenedHours{"LastOpened_Hours", 0};
inline constexpr IntKey kLastOpenedMinutes{"LastOpened_Minutes", 0};
inline constexpr IntKey kLastOpenedSeconds{"LastOpened_Seconds", 0};
/// Default is the current time, which only the reader can supply.
inline constexpr std::string_view kLastTime = "LastTime";
inline constexpr IntKey kShowRemainingTime{"ShowRemainingTime", 0};
inline constexpr TextKey kFirstTimeReward{"FirstTimeReward", "No"};

// --- reads and writes with the table's defaults ---------------------------------------------
inline int read(const SettingsStore& s, IntKey k) {
    return s.getInt(k.name, k.def);
}
inline float read(const SettingsStore& s, FloatKey k) {
    return s.getFloat(k.name, k.def);
}
inline std::string read(const SettingsStore& s, TextKey k) {
    return s.getString(k.name, k.def);
}
/// A stored volume, 0 to 1. A value outside that range (only a damaged file or a tool leaves
/// one) is clamped, with a log line.
inline float readVolume(const SettingsStore& s, FloatKey k) {
    float stored = read(s, k);
    float v = std::clamp(stored, 0.f, 1.f);
    if (v != stored) {
        log::warn("settings: stored \"" + std::string(k.name) + "\" " + std::to_string(stored) +
                  " is outside 0 to 1; using " + std::to_string(v));
    }
    return v;
}
inline void write(SettingsStore& s, IntKey k, int v) {
    s.setInt(k.name, v);
}
inline void write(SettingsStore& s, FloatKey k, float v) {
    s.setFloat(k.name, v);
}
inline void write(SettingsStore& s, TextKey k, std::string_view v) {
    s.setString(k.name, v);
}

}  // namespace sky::keys
