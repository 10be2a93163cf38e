// The on-screen controls the game relies on, one row each: the control exists, something can
// show it, and pressing it calls the operation the game's design names (or, for pedals and
// bars, it feeds the input the vehicle or aeroplane reads).
#include <algorithm>

#include "app/ui/ui.h"
#include "checks/scene_names.h"
#include "checks/shipped_data_checks.h"

namespace sky::checks {
namespace {

using namespace names;

// Each row becomes one rule in controlRules(), and checkControl() reads the event first to choose
// what the other columns mean. A click, press, release or value row is looked up among the scene's
// calls. A pedal row compares op with a field of the pedal and leaves type unread, and a bar row
// uses type but leaves op unread, which is why its op is empty.
struct ControlRow {
    const char* id;
    int scene;
    const char* path;      ///< object path in the loaded scene
    const char* event;     ///< "Button.onClick", ...; "pedal" or "bar" for input widgets
    const char* type;      ///< the component the call must reach
    const char* op;        ///< the operation; for a pedal, the vehicle button it presses
    // Left empty, it means that the argument is not checked, as in the four fare coin rows, which
    // accept tapCoin with whatever argument it carries. The default lets a row without an argument
    // end after op.
    const char* arg = "";  ///< the fixed argument as text, when the call has one
};

// The event names are compared as text with SceneCall::event, so a spelling that differs from the
// one in the scene's calls makes its rows fail rather than be skipped.
constexpr const char* kClick = "Button.onClick";
constexpr const char* kPress = "Button.onPress";
constexpr const char* kRelease = "Button.onRelease";
constexpr const char* kValue = "Slider.onValueChanged";
// These two are not events. They select their own branches in checkControl(), and a row with
// anything else in that column is searched for among the calls.
constexpr const char* kPedal = "pedal";
constexpr const char* kBar = "bar";

// One-letter scene names keep the table's columns narrow. controlRules() also uses G for the two
// announcement rules.
constexpr int G = kGameplayScene;
constexpr int M = kMenuScene;

// clang-format off
const ControlRow kControls[] = {
    // Flight controls and HUD.
    {"control/start-engine", G, "/planeCamera/FlightHUD/FlightButtons/StartEngine", kClick, kController, "startEngine"},
    {"control/landing-gear", G, "/planeCamera/FlightHUD/FlightButtons/EngineRunning/LandingGearHolder/LandingGear", kClick, kController, "toggleLandingGear"},
    {"control/control-mode", G, "/planeCamera/FlightHUD/FlightButtons/EngineRunning/ControlModeHolder/ControlMode", kClick, kController, "switchControls"},
    {"control/calibrate", G, "/planeCamera/FlightHUD/FlightButtons/EngineRunning/Calibrate", kClick, kController, "calibrateTilt"},
    {"control/throttle-bar", G, "/GameUI/Controls/FlightThrottle/ThrottleBar", kBar, kScrollbar, ""},
    {"control/brake-press", G, "/GameUI/Controls/FlightThrottle/BrakeButton", kPress, kController, "applyBrakes"},
    {"control/brake-release", G, "/GameUI/Controls/FlightThrottle/BrakeButton", kRelease, kController, "releaseBrakes"},
    {"control/cargo-throttle-bar", G, "/GameUI/Controls/CargoThrottle/ThrottleBar", kBar, kScrollbar, ""},
    {"control/cargo-brake-press", G, "/GameUI/Controls/CargoThrottle/BrakeButton", kPress, kController, "applyBrakes"},
    {"control/cargo-brake-release", G, "/GameUI/Controls/CargoThrottle/BrakeButton", kRelease, kController, "releaseBrakes"},
    {"control/pause", G, "/GameUI/TopBar/PauseButton", kClick, kController, "pauseGame"},
    {"control/game-speed", G, "/GameUI/TopBar/SpeedButton", kClick, kController, "toggleDoubleSpeed"},
    {"control/respawn", G, "/GameUI/TopBar/RespawnButton", kClick, kController, "respawn"},
    // Ground-vehicle controls.
    {"control/steer-left", G, "/GameUI/Controls/VehicleControls/SteerLeft", kPedal, kVehiclePedal, "SteerLeft"},
    {"control/steer-right", G, "/GameUI/Controls/VehicleControls/SteerRight", kPedal, kVehiclePedal, "SteerRight"},
    {"control/accelerate", G, "/GameUI/Controls/VehicleControls/Accelerate", kPedal, kVehiclePedal, "Accelerate"},
    {"control/vehicle-brake", G, "/GameUI/Controls/VehicleControls/Brake", kPedal, kVehiclePedal, "Brake"},
    {"control/reverse", G, "/GameUI/Controls/VehicleControls/Reverse", kPedal, kVehiclePedal, "Reverse"},
    // Gameplay dialogs.
    {"control/objective-ok", G, "/Dialogs/ObjectiveDialog/Panel/OK", kClick, kController, "confirmObjective"},
    {"control/secondary-objective-ok", G, "/Dialogs/SecObjectiveDialog/Panel/OK", kClick, kController, "confirmSecondaryObjective"},
    {"control/pause-resume", G, "/Dialogs/PauseDialog/Panel/Buttons/Resume", kClick, kController, "resumeGame"},
    {"control/pause-restart", G, "/Dialogs/PauseDialog/Panel/Buttons/Restart", kClick, kController, "restartLevel"},
    {"control/pause-home", G, "/Dialogs/PauseDialog/Panel/Buttons/Home", kClick, kController, "returnToMenu"},
    {"control/complete-next", G, "/Dialogs/LevelComplete/Panel/Buttons/Next", kClick, kController, "nextLevel"},
    {"control/complete-restart", G, "/Dialogs/LevelComplete/Panel/Buttons/Restart", kClick, kController, "restartLevel"},
    {"control/complete-home", G, "/Dialogs/LevelComplete/Panel/Buttons/Home", kClick, kController, "returnToMenu"},
    {"control/fail-restart", G, "/Dialogs/LevelFail/Panel/Buttons/Restart", kClick, kController, "restartLevel"},
    {"control/fail-home", G, "/Dialogs/LevelFail/Panel/Buttons/Home", kClick, kController, "returnToMenu"},
    {"control/rate-rate", G, "/Dialogs/RateUs/Panel/Buttons/Rate", kClick, kController, "rateGame"},
    {"control/rate-not-now", G, "/Dialogs/RateUs/Panel/Buttons/Later", kClick, kController, "dismissRatePrompt"},
    // The fare dialog of the scene (level 9 carries its own copy, checked with the level).
    {"control/fare-coin-0", G, "/FareCollector/FareDialog/Coin0", kClick, kFareDialog, "tapCoin"},
    {"control/fare-coin-1", G, "/FareCollector/FareDialog/Coin1", kClick, kFareDialog, "tapCoin"},
    {"control/fare-coin-2", G, "/FareCollector/FareDialog/Coin2", kClick, kFareDialog, "tapCoin"},
    {"control/fare-coin-3", G, "/FareCollector/FareDialog/Coin3", kClick, kFareDialog, "tapCoin"},
    {"control/fare-collect", G, "/FareCollector/FareDialog/Collect", kClick, kFareDialog, "collect"},
    // Main menu.
    {"control/menu-play", M, "/Menu/MainMenuScreen/PlayButton", kClick, kMenu, "play"},
    {"control/menu-mode-arena", M, "/Menu/MainMenuScreen/ModeCards/ArenaMode", kClick, kMenu, "play"},
    {"control/menu-mode-whirlpool", M, "/Menu/MainMenuScreen/ModeCards/WhirlpoolMode", kClick, kMenu, "play"},
    {"control/menu-mode-stunt", M, "/Menu/MainMenuScreen/ModeCards/StuntMode", kClick, kMenu, "play"},
    {"control/menu-mode-race", M, "/Menu/MainMenuScreen/ModeCards/RaceMode", kClick, kMenu, "play"},
    {"control/menu-mode-free", M, "/Menu/MainMenuScreen/ModeCards/FreeMode", kClick, kMenu, "play"},
    {"control/menu-settings", M, "/Menu/MainMenuScreen/SettingsButton", kClick, kMenu, "showSettings", "true"},
    {"control/menu-rate", M, "/Menu/MainMenuScreen/RateButton", kClick, kMenu, "rateGame"},
    {"control/menu-more-apps", M, "/Menu/MainMenuScreen/MoreAppsButton", kClick, kMenu, "openMoreApps"},
    {"control/menu-privacy", M, "/Menu/MainMenuScreen/PrivacyButton", kClick, kMenu, "openPrivacyPolicy"},
    {"control/menu-daily-bonus", M, "/Menu/MainMenuScreen/DailyBonus/DailyBonusButton", kClick, kDailyBonus, "claimBonus"},
    // Level selection.
    {"control/level-back", M, "/Menu/LevelSelection/BackButton", kClick, kMenu, "back"},
    {"control/level-1", M, "/Menu/LevelSelection/LevelGrid/Level1", kClick, kMenu, "playLevel", "1"},
    {"control/level-2", M, "/Menu/LevelSelection/LevelGrid/Level2", kClick, kMenu, "playLevel", "2"},
    {"control/level-3", M, "/Menu/LevelSelection/LevelGrid/Level3", kClick, kMenu, "playLevel", "3"},
    {"control/level-4", M, "/Menu/LevelSelection/LevelGrid/Level4", kClick, kMenu, "playLevel", "4"},
    {"control/level-5", M, "/Menu/LevelSelection/LevelGrid/Level5", kClick, kMenu, "playLevel", "5"},
    {"control/level-6", M, "/Menu/LevelSelection/LevelGrid/Level6", kClick, kMenu, "playLevel", "6"},
    {"control/level-7", M, "/Menu/LevelSelection/LevelGrid/Level7", kClick, kMenu, "playLevel", "7"},
    {"control/level-8", M, "/Menu/LevelSelection/LevelGrid/Level8", kClick, kMenu, "playLevel", "8"},
    {"control/level-9", M, "/Menu/LevelSelection/LevelGrid/Level9", kClick, kMenu, "playLevel", "9"},
    {"control/level-10", M, "/Menu/LevelSelection/LevelGrid/Level10", kClick, kMenu, "playLevel", "10"},
    {"control/level-11", M, "/Menu/LevelSelection/LevelGrid/Level11", kClick, kMenu, "playLevel", "11"},
    {"control/level-12", M, "/Menu/LevelSelection/LevelGrid/Level12", kClick, kMenu, "playLevel", "12"},
    {"control/level-unlock-next", M, "/Menu/LevelSelection/RewardRow/UnlockNextButton", kClick, kMenu, "showRewardedAd"},
    // Aeroplane selection and store.
    {"control/plane-back", M, "/Menu/PlaneSelection/BackButton", kClick, kMenu, "back"},
    {"control/plane-0", M, "/Menu/PlaneSelection/PlaneRow/Plane0", kClick, kMenu, "selectPlane", "0"},
    {"control/plane-1", M, "/Menu/PlaneSelection/PlaneRow/Plane1", kClick, kMenu, "selectPlane", "1"},
    {"control/plane-2", M, "/Menu/PlaneSelection/PlaneRow/Plane2", kClick, kMenu, "selectPlane", "2"},
    {"control/plane-3", M, "/Menu/PlaneSelection/PlaneRow/Plane3", kClick, kMenu, "selectPlane", "3"},
    {"control/plane-start", M, "/Menu/PlaneSelection/ActionPanel/StartButton", kClick, kMenu, "startGame"},
    {"control/plane-unlock", M, "/Menu/PlaneSelection/ActionPanel/PricePanel/UnlockButton", kClick, kMenu, "unlockPlane"},
    {"control/unlock-yes", M, "/Menu/UnlockDialog/Buttons/YesButton", kClick, kMenu, "confirmPlaneUnlock"},
    {"control/unlock-no", M, "/Menu/UnlockDialog/Buttons/NoButton", kClick, kMenu, "cancelPlaneUnlock"},
    // Settings.
    {"control/settings-close", M, "/Menu/SettingsDialog/Panel/CloseButton", kClick, kMenu, "showSettings", "false"},
    {"control/settings-sound", M, "/Menu/SettingsDialog/Panel/SoundRow/Slider", kValue, kSoundManager, "applyVolumeSlider"},
    {"control/settings-music", M, "/Menu/SettingsDialog/Panel/MusicRow/Slider", kValue, kSoundManager, "applyMusicSlider"},
    {"control/settings-quality-low", M, "/Menu/SettingsDialog/Panel/QualityRow/Presets/Low", kClick, kMenu, "setQuality", "1"},
    {"control/settings-quality-medium", M, "/Menu/SettingsDialog/Panel/QualityRow/Presets/Medium", kClick, kMenu, "setQuality", "2"},
    {"control/settings-quality-high", M, "/Menu/SettingsDialog/Panel/QualityRow/Presets/High", kClick, kMenu, "setQuality", "3"},
    // ConsentDialog.
    {"control/consent-accept", M, "/Consent/ConsentDialog/Panel/AcceptButton", kClick, kConsent, "acceptConsent"},
    {"control/consent-decline", M, "/Consent/ConsentDialog/Panel/NoButton", kClick, kConsent, "declineConsent"},
    {"control/consent-terms", M, "/Consent/ConsentDialog/Panel/TermsLink", kClick, kConsent, "openTerms"},
    {"control/consent-privacy", M, "/Consent/ConsentDialog/Panel/PrivacyLink", kClick, kConsent, "openPrivacyPolicy"},
};

// Operations no code calls: something in the scene must call them, or what they show is dead.
struct CalledRow {
    // This ends up as the rule's id and in the message, as in ControlRow.
    const char* id;
    int scene;
    // The target's type is compared as well as the operation, so a call to an operation of the
    // same name on a component of another type does not satisfy the row.
    const char* type;
    const char* op;
};
// Use this table when it does not matter which control makes the call: checkCalled() accepts a
// call from whichever object, event and argument. When one particular button must make it, the row
// belongs in kControls.
const CalledRow kCalledOperations[] = {
    {"called/store-rewarded-video", M, kStore, "showRewardedAd"},
};
// clang-format on

bool callMatches(const SceneCall& c, const ControlRow& row) {
    // The target is tested before typeName() is asked of it, so a call without a target is a
    // mismatch and not a null access. An empty row.arg matches every argument. Otherwise the texts
    // must be equal: control/level-1 wants "1", so a Level1 button that calls playLevel with "2"
    // does not match.
    return c.event == row.event && c.op == row.op && c.target && c.target->typeName() == row.type &&
           (!*row.arg || c.arg == row.arg);
}

// Appends what is wrong with one control to errors and leaves errors untouched when all is well. A
// missing object or widget ends the check at once, because the later steps need it. A wrong call
// or a wrong pedal button does not, so one control can be reported for its call, for being not
// interactable and for never being shown in the same run.
void checkControl(const SceneView& view, const ControlRow& row, std::vector<std::string>& errors) {
    SceneObject* o = view.world().findByPath(row.path);
    // Without an object there is nothing for view.message() to name, so the text is built here
    // from the row's path and id.
    if (!o) {
        errors.push_back(view.file() + ": " + row.path + ": missing [" + row.id + "]");
        return;
    }
    // The copy into a std::string makes the comparisons below compare text. Comparing row.event
    // with kPedal directly would compare two pointers.
    std::string event = row.event;
    if (event == kPedal) {
        // Both the button and the pedal component must be on the object. The return is needed for
        // the pedal, which is dereferenced just below.
        auto* pedal = componentNamed(*o, kVehiclePedal);
        if (!componentNamed(*o, kButton) || !pedal) {
            errors.push_back(view.message(o, "not a button with a VehiclePedal", row.id));
            return;
        }
        // The field comes back as a JSON value, so a missing or non-text one is simply unequal to
        // row.op. For example, a pedal at SteerLeft whose field holds "Brake" is reported as
        // presses 'Brake', not 'SteerLeft'. The is_string() test makes a value of another kind
        // print as '' instead of being converted to text.
        auto button = fieldValue(*pedal, "button");
        if (button != row.op) {
            errors.push_back(view.message(
                o,
                std::string("presses '") + (button.is_string() ? button.get<std::string>() : "") +
                    "', not '" + row.op + "'",
                row.id));
        }
    } else if (event == kBar) {
        // A bar calls no operation; what counts is that the scrollbar and the BarAxis sit together
        // on the object. The scene's calls are therefore not searched for it.
        if (!componentNamed(*o, row.type) || !componentNamed(*o, kBarAxis)) {
            errors.push_back(
                view.message(o, std::string("not a ") + row.type + " with a BarAxis", row.id));
            return;
        }
    } else {
        const auto& calls = view.calls();
        // The calls of the whole scene are searched, and comparing c.source with the object keeps
        // only those this control makes itself; a call made by a child object does not count. One
        // match is enough, and further calls on the same event are not reported.
        bool found = std::any_of(calls.begin(), calls.end(), [&](const SceneCall& c) {
            return c.source == o && callMatches(c, row);
        });
        if (!found) {
            // Builds the expected call for the message, with the argument in brackets only when
            // the row fixes one: control/level-1 ends in ".playLevel(1)", control/menu-play in
            // ".play".
            std::string want = std::string(row.type) + "." + row.op +
                               (*row.arg ? std::string("(") + row.arg + ")" : "");
            errors.push_back(
                view.message(o, std::string(row.event) + " does not call " + want, row.id));
        }
    }
    // An object without a Selectable skips this test. One that starts not interactable is accepted
    // when something in the scene refers to it, since that reference may be what enables it later.
    auto* widget = o->component<ui::Selectable>();
    if (widget && !widget->interactable && !view.referenced(*o)) {
        errors.push_back(
            view.message(o, "is not interactable and nothing in the scene changes that", row.id));
    }
    std::string why;
    // This runs for calls, pedals and bars alike, because a control wired correctly is of no use
    // if the player never sees it. canBeShown() supplies the reason that goes into the message.
    if (!canBeShown(view, *o, &why))
        errors.push_back(view.message(o, "can never be shown: " + why, row.id));
}

// Looks for at least one call to the operation in the scene. The source, event and argument of the
// call are deliberately left out of the comparison, unlike in callMatches().
void checkCalled(const SceneView& view, const CalledRow& row, std::vector<std::string>& errors) {
    const auto& calls = view.calls();
    bool called = std::any_of(calls.begin(), calls.end(), [&](const SceneCall& c) {
        return c.op == row.op && c.target && c.target->typeName() == row.type;
    });
    if (called)
        return;
    // Named at the component that has the operation, when the scene has one.
    const SceneObject* at = nullptr;
    // Keeps the first object that has the component; the test of at stops later ones from
    // replacing it. When no object has it, at stays null and is passed to view.message() as null,
    // so that function has to accept a null object.
    for (auto* o : view.objects()) {
        if (!at && componentNamed(*o, row.type))
            at = o;
    }
    errors.push_back(
        view.message(at, std::string("nothing calls ") + row.type + "." + row.op, row.id));
}

}  // namespace

// Builds the rules in table order: the controls, then the called operations, then the two
// announcement rules. Nothing is checked here. Each rule carries a function that does its work
// when it is given a scene view and an error list.
std::vector<Rule> controlRules() {
    std::vector<Rule> rules;
    // The loop variable must stay a reference. The lambda captures row by reference and runs after
    // this function has returned, which works because row names an element of the static table.
    // With a copy as loop variable, the lambda would be left pointing at a dead local.
    for (const auto& row : kControls) {
        rules.push_back(
            {row.id, row.scene, [&row](const SceneView& v, auto& e) { checkControl(v, row, e); }});
    }
    // The same lifetime rule holds here: the lambda refers to the static element of
    // kCalledOperations.
    for (const auto& row : kCalledOperations) {
        rules.push_back(
            {row.id, row.scene, [&row](const SceneView& v, auto& e) { checkCalled(v, row, e); }});
    }
    // The secondary objectives and the pre-landing announcement are opened by the levels'
    // announcement zones as the aeroplane flies through them.
    auto announced = [](const char* id, const char* field, const char* what) {
        // The three pointers are captured by value because the parameters of announced are gone by
        // the time the rule runs. They must point at text that lives as long as the rule, as the
        // string literals passed below do.
        return Rule{id, G, [id, field, what](const SceneView& v, auto& e) {
                        bool found = false;
                        // All zones of the scene are taken together, so one suitable zone in one
                        // level satisfies the rule for the whole scene.
                        for (auto* o : v.objects()) {
                            if (Component* z = componentNamed(*o, "AnnouncementZone")) {
                                data::Json value = fieldValue(*z, field);
                                // The field may be a flag or a number. A flag counts when it is
                                // true and a number when it is zero or more, so 0 counts and -1
                                // does not. A missing field or a value of another kind counts as
                                // not set.
                                found = found || (value.is_boolean() ? value.get<bool>()
                                                                     : value.is_number() && value.get<int>() >= 0);
                            }
                        }
                        if (!found)
                            e.push_back(v.file() + ": no announcement zone " + what + " [" + id + "]");
                    }};
    };
    rules.push_back(announced("called/secondary-objective", "secondaryObjective", "opens a secondary objective"));
    rules.push_back(announced("called/pre-landing-announcement", "preLanding", "plays the pre-landing announcement"));
    return rules;
}

}  // namespace sky::checks
