// Lifecycle, shared helpers and the scene-data registration of the gameplay controller.
#include "gameplay/gameplay_script_handler.h"

#include "app/audio/components.h"
#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/store/store.h"
#include "core/developer_mode.h"
#include "core/flight_hooks.h"
#include "core/ground_hooks.h"
#include "core/sound_manager_script.h"

using sky::Ref;
using sky::SceneObject;

// Makes this controller the one reached through `gsh`, replacing any earlier one, before it looks
// at the level number. `selectedLevel_Prefs` holds whatever scene data gave it here, since
// `startLevel()` is not called until `onStart()`.
void Gameplay_Script_Handler::onCreated() {
    gsh = this;
    // Scene data may arrive with the level number already at 2; that scene shows the
    // respawn button from the start.
    if (selectedLevel_Prefs == 2 && respwanbutton)
        respwanbutton->setActive(true);
}

void Gameplay_Script_Handler::onStart() {
    startLevel();
}

// Withdraws the shared reference when the controller goes, so that `gsh` does not keep naming a
// destroyed component.
void Gameplay_Script_Handler::onDestroyed() {
    // The comparison matters when another controller has run `onCreated()` before this one is
    // destroyed: `gsh` then names the newer one, and clearing it unconditionally would leave the
    // running scene without a controller.
    if (gsh.get() == this)
        gsh.reset();
}

// The level's test switches, for developers only (--developer): F9 completes the level and
// F10 fails it, as the switches set from scene data or a test would.
void Gameplay_Script_Handler::runDeveloperSwitches() {
    // The keys only set the same two flags that scene data or a test can set, so both routes share
    // the code below. With no input service the keys are skipped but flags that are already set
    // are still handled.
    if (auto* in = world().service<sky::input::InputState>()) {
        if (in->keyDown(sky::Key::F9)) level_complete_test = true;
        if (in->keyDown(sky::Key::F10)) level_fail_test = true;
    }
    if (level_complete_test) {
        // Cleared before the call so that one request ends the level once; left set, it would call
        // the ending again on the next update.
        level_complete_test = false;
        level_complete_dailoug();
    }
    // Tested separately from the completion switch, not as an alternative to it: with both flags
    // set in one update, the completion call comes first and the failure call follows.
    if (level_fail_test) {
        level_fail_test = false;
        level_fail_dailoug();
    }
}

// Runs the per-frame work in a fixed order: the back button, then the developer switches, then the
// altitude display. A pause or a level ending requested in this frame is therefore handled before
// the display is refreshed.
void Gameplay_Script_Handler::onUpdate() {
    if (auto* in = world().service<sky::input::InputState>(); in && in->backPressed()) {
        pause_game_play();
    }
    // Outside developer mode this update leaves both test flags as they are, so a flag saved in
    // scene data does not end a level for an ordinary player.
    if (sky::DeveloperMode::on(world())) runDeveloperSwitches();
    // `player` is tested first, so the level record is not looked up here until there is a player
    // object; `airplaneLevel()` goes through `levelConfig()`, which can log an error.
    if (player && airplaneLevel())
        showAlltitude();
}

// Looks the record up by level number, without subtracting 1. With 13 entries, levels 0 to 12 pass
// the range check, while -1 and 13 get the empty record. The result is a reference into
// `lbconfig`, so do not hold it across a change to that vector's size.
const LevelbasedConfig& Gameplay_Script_Handler::levelConfig() const {
    // Static so that the returned reference stays valid after the call; all controllers share this
    // one read-only record.
    static const LevelbasedConfig kEmpty;
    // The sign is checked before the cast, so only a non-negative number is converted to the
    // unsigned type and compared with the size.
    if (selectedLevel_Prefs < 0 ||
        static_cast<std::size_t>(selectedLevel_Prefs) >= lbconfig.size()) {
        // `onUpdate()` can reach this every frame, so the flag keeps the log from filling up. It
        // is `mutable` because this method is const, and it is never tied to a level number: a
        // second bad number in the same controller is not logged.
        if (!warnedNoRecord_) {
            warnedNoRecord_ = true;
            sky::log::error("Gameplay_Script_Handler: lbconfig has no record for level " +
                            std::to_string(selectedLevel_Prefs) + " (it holds " +
                            std::to_string(lbconfig.size()) + "); the level runs with none");
        }
        return kEmpty;
    }
    return lbconfig[static_cast<std::size_t>(selectedLevel_Prefs)];
}

// --- helpers ----------------------------------------------------------------------------------

sky::SettingsStore* Gameplay_Script_Handler::store() const {
    // May be null, so the read and write helpers below check the result before using it.
    return world().service<sky::SettingsStore>();
}

// Falls back to the key's own default when there is no settings store. The fallback is silent, so
// a caller cannot tell it from a stored value that equals the default.
int Gameplay_Script_Handler::storedInt(sky::keys::IntKey key) const {
    auto* s = store();
    return s ? sky::keys::read(*s, key) : key.def;
}

// Unlike a read, a write with no store is logged, because the player's progress or choice would
// otherwise be lost unnoticed. Nothing is returned, so the caller carries on either way.
void Gameplay_Script_Handler::storeInt(sky::keys::IntKey key, int value) const {
    if (auto* s = store()) {
        sky::keys::write(*s, key, value);
    } else {
        sky::log::error("Gameplay_Script_Handler: no settings store; " + std::string(key.name) +
                        " not saved");
    }
}

void Gameplay_Script_Handler::storeText(sky::keys::TextKey key, std::string_view value) const {
    if (auto* s = store()) {
        sky::keys::write(*s, key, value);
    } else {
        sky::log::error("Gameplay_Script_Handler: no settings store; " + std::string(key.name) +
                        " not saved");
    }
}

// Searches the current player object on each call instead of keeping a pointer, so a newly spawned
// player is picked up at once. Gives null while there is no player; callers must check.
sky::FlightModelHooks* Gameplay_Script_Handler::flightModel() const {
    return player ? sky::findHook<sky::FlightModelHooks>(*player) : nullptr;
}

// `puh` is held as a plain component, so the cast finds the display interface at run time. The
// result is null both when `puh` is empty and when its component does not implement the interface.
sky::ParkingDisplayHooks* Gameplay_Script_Handler::parkingDisplay() const {
    return dynamic_cast<sky::ParkingDisplayHooks*>(puh.get());
}

SoundManager_Script* Gameplay_Script_Handler::soundManager() const {
    return SoundManager_Script::_instance.get();
}

void Gameplay_Script_Handler::click() const {
    if (auto* s = soundManager())
        s->buttonClickSound();
}

// The listener is looked up on the sound manager's own object, not on the player or a camera.
// Without a manager or a listener there, the call does nothing.
void Gameplay_Script_Handler::setSoundListenerEnabled(bool enabled) const {
    if (auto* s = soundManager()) {
        if (auto* listener = s->object().component<sky::AudioListener>()) {
            listener->setEnabled(enabled);
        }
    }
}

void Gameplay_Script_Handler::setPlayerAudioEnabled(bool enabled) const {
    if (!player)
        return;
    if (auto* source = player->component<sky::AudioSource>())
        source->setEnabled(enabled);
}

// A kinematic body is not moved by forces or gravity, so true takes the player out of the physics
// simulation and false hands it back.
void Gameplay_Script_Handler::setPlayerKinematic(bool kinematic) const {
    if (!player)
        return;
    if (auto* body = player->component<sky::Rigidbody>())
        body->setKinematic(kinematic);
}

void Gameplay_Script_Handler::withdrawAxes() const {
    auto* in = world().service<sky::input::InputState>();
    if (!in)
        return;
    // These strings must match the axis names used by the input service. An axis added to the
    // controls has to be listed here as well, or it is not withdrawn with the others.
    for (const char* axis : {"Vertical", "Horizontal", "Mouse Y", "Mouse X"})
        in->withdrawAxis(axis);
}

void Gameplay_Script_Handler::vibrate() const {
    if (auto* in = world().service<sky::input::InputState>())
        in->vibrate();
}

// --- scene data ------------------------------------------------------------------------------

SKY_REGISTER_COMPONENT(Gameplay_Script_Handler,
                       [](sky::data::TypeBuilder<Gameplay_Script_Handler>& t) {
                           using G = Gameplay_Script_Handler;
                           // The string is the name the field is registered under and the pointer
                           // is the member it fills. The two are separate: renaming a member does
                           // not rename the string, and changing the string breaks scenes that use
                           // the old name. `puh` and `biminimap` are not registered, so their
                           // values have to come from code.
                           t.field("objective_dailoug", &G::objective_dailoug);
                           t.field("secObjective_dailoug", &G::secObjective_dailoug);
                           // Indexed differently from `totalLevels` and `lbconfig`: level 3 has
                           // its text at index 2 here, but its object and its record at index 3
                           // there.
                           t.field("objectiveText", &G::objectiveText);
                           t.field("secObjective", &G::secObjective);
                           t.field("gp_1", &G::gp_1);
                           t.field("gp_2", &G::gp_2);
                           t.field("gp_3", &G::gp_3);
                           t.field("loadingScreenObject", &G::loadingScreenObject);
                           t.field("pause_dailoug", &G::pause_dailoug);
                           t.field("level_fail", &G::level_fail);
                           t.field("level_complete", &G::level_complete);
                           t.field("totalLevels", &G::totalLevels);
                           t.field("level_complete_or_fail_event",
                                   &G::level_complete_or_fail_event);
                           t.field("displayAdsOnce", &G::displayAdsOnce);
                           t.field("level_complete_test", &G::level_complete_test);
                           t.field("level_fail_test", &G::level_fail_test);
                           t.field("rate_us_dialoug", &G::rate_us_dialoug);
                           t.field("selectedLevel_Prefs", &G::selectedLevel_Prefs);
                           t.field("unlockedLevel_Prefs", &G::unlockedLevel_Prefs);
                           t.field("thunder", &G::thunder);
                           t.field("dayLight", &G::dayLight);
                           t.field("thickcloud", &G::thickcloud);
                           t.field("allPlanes", &G::allPlanes);
                           t.field("throttleBar", &G::throttleBar);
                           t.field("planeCamera", &G::planeCamera);
                           t.field("explosionPrefab", &G::explosionPrefab);
                           t.field("altitudeSlider", &G::altitudeSlider);
                           t.field("landingGearOn", &G::landingGearOn);
                           t.field("time2x", &G::time2x);
                           t.field("attitudeVal", &G::attitudeVal);
                           t.field("speedval", &G::speedval);
                           t.field("coinText", &G::coinText);
                           t.field("timeSpeedButton", &G::timeSpeedButton);
                           t.field("landingGear_Button", &G::landingGear_Button);
                           t.field("engineExplosion", &G::engineExplosion);
                           t.field("engineSmoke", &G::engineSmoke);
                           t.field("tutorialScript", &G::tutorialScript);
                           t.field("Testmode", &G::Testmode);
                           t.field("testlevelnumber", &G::testlevelnumber);
                           t.field("minimap", &G::minimap);
                           t.field("vehicle", &G::vehicle);
                           t.field("car", &G::car);
                           t.field("trailer", &G::trailer);
                           t.field("vehicleCamera", &G::vehicleCamera);
                           t.field("respwanbutton", &G::respwanbutton);
                           t.field("trigger", &G::trigger);
                           t.field("VoiceOvers", &G::VoiceOvers);
                           t.field("lbconfig", &G::lbconfig);
                           t.field("isJoystick", &G::isJoystick);
                           t.field("joystickControls", &G::joystickControls);
                           t.field("airplanethrottlecontrols", &G::airplanethrottlecontrols);
                           t.field("joysticksprite", &G::joysticksprite);
                           t.field("tiltbuttonsprite", &G::tiltbuttonsprite);
                           // Read-only in scene data, readable by tests and the harness.
                           t.field("player", &G::player);
                           t.field("playerbus", &G::playerbus);
                           t.field("loadPlaneNumber", &G::loadPlaneNumber);
                           t.field("coinsEarned", &G::coinsEarned);
                           t.field("initialAccelVal", &G::initialAccelVal);
                           t.field("nextcheckpointtransorm", &G::nextcheckpointtransorm);

                           // Operations are registered by name too, so a method that no C++ code
                           // calls may still be in use through its string. The argument types
                           // belong to that contract: `spawnWeather` takes a number, for example,
                           // and `ChangeControls` a scene object.
                           t.op("hide_all_game_play_buttons", &G::hide_all_game_play_buttons);
                           t.op("show_all_game_play_buttons", &G::show_all_game_play_buttons);
                           t.op("spawnWeather", &G::spawnWeather);
                           t.op("startEngine", &G::startEngine);
                           t.op("callibrateAirplane", &G::callibrateAirplane);
                           t.op("ChangeControls", &G::ChangeControls);
                           t.op("timeSpeedButton_Handler", &G::timeSpeedButton_Handler);
                           t.op("applyBrakes", &G::applyBrakes);
                           t.op("disableBrakes", &G::disableBrakes);
                           t.op("landingGearState", &G::landingGearState);
                           t.op("initializeObjective_Text", &G::initializeObjective_Text);
                           t.op("Ok_dailoug_pressed", &G::Ok_dailoug_pressed);
                           t.op("openSecondaryObjective", &G::openSecondaryObjective);
                           t.op("Ok_dailoug_pressedSec", &G::Ok_dailoug_pressedSec);
                           t.op("SetHitDirection", &G::SetHitDirection);
                           t.op("level_complete_dailoug", &G::level_complete_dailoug);
                           t.op("level_fail_dailoug", &G::level_fail_dailoug);
                           t.op("pause_game_play", &G::pause_game_play);
                           t.op("resume_game_play", &G::resume_game_play);
                           t.op("restart_game_play", &G::restart_game_play);
                           t.op("home", &G::home);
                           t.op("next_button_pressed", &G::next_button_pressed);
                           t.op("rateUSButton", &G::rateUSButton);
                           t.op("not_now_rate", &G::not_now_rate);
                           t.op("respawan", &G::respawan);
                           t.op("pauseOnFocusLoss", &G::pauseOnFocusLoss);
                       });
