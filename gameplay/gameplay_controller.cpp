// Lifecycle, shared helpers and the scene-data registration of the gameplay controller.
#include "gameplay/gameplay_controller.h"

#include <algorithm>
#include <cmath>

#include "app/audio/components.h"
#include "app/input/input.h"
#include "app/physics/components.h"
#include "app/store/store.h"
#include "core/developer_mode.h"
#include "core/flight_hooks.h"
#include "core/ground_hooks.h"
#include "core/sound_manager.h"

using sky::Ref;
using sky::SceneObject;

// Publishes this controller as the shared instance, which SkyportGame::focusLost uses to find it.
void GameplayController::onCreated() {
    instance = this;
    // Scene data may arrive with the level number already at 2; that scene shows the
    // respawn button from the start.
    if (selectedLevel == 2 && respawnButton)
        respawnButton->setActive(true);
}

void GameplayController::onStart() {
    startLevel();
}

// Clears the shared instance only if it still points here. When a new controller has already
// registered itself, the old one's destruction must not erase it.
void GameplayController::onDestroyed() {
    if (instance.get() == this)
        instance.reset();
}

// The level's test switches, for developers only (--developer): F9 completes the level and
// F10 fails it, as the switches set from scene data or a test would.
void GameplayController::runDeveloperSwitches() {
    // The keys only set the flags, so a key press and a flag set from scene data take the same
    // path below.
    if (auto* in = world().service<sky::input::InputState>()) {
        if (in->keyDown(sky::Key::F9)) debugCompleteLevel = true;
        if (in->keyDown(sky::Key::F10)) debugFailLevel = true;
    }
    // The flag is cleared before the call, so one request completes the level once. If both flags
    // are set in the same update, completion runs first and failure second.
    if (debugCompleteLevel) {
        debugCompleteLevel = false;
        completeLevel();
    }
    if (debugFailLevel) {
        debugFailLevel = false;
        failLevel();
    }
}

// The back key is handled first, then the developer switches, then the readouts, so the readouts
// are refreshed after a pause or a level end requested in the same update.
void GameplayController::onUpdate() {
    if (auto* in = world().service<sky::input::InputState>(); in && in->backPressed()) {
        pauseGame();
    }
    // Outside developer mode the debug flags are not looked at, so a flag set from scene data
    // stays set without effect.
    if (sky::DeveloperMode::on(world())) runDeveloperSwitches();
    if (player && flightLevel())
        showReadouts();
}

// Returns the record at the index equal to the level number, so level 7 needs a list of at least
// eight records. A level outside the list gets a shared empty record, which lets callers use the
// reference without a check.
const LevelConfig& GameplayController::levelConfig() const {
    static const LevelConfig kEmpty;
    if (selectedLevel < 0 ||
        static_cast<std::size_t>(selectedLevel) >= levelConfigs.size()) {
        // The config is asked for repeatedly, so the error is logged once per controller instead
        // of on every call.
        if (!warnedNoRecord_) {
            warnedNoRecord_ = true;
            sky::log::error("Gameplay_Script_Handler: lbconfig has no record for level " +
                            std::to_string(selectedLevel) + " (it holds " +
                            std::to_string(levelConfigs.size()) + "); the level runs with none");
        }
        return kEmpty;
    }
    // The cast is sound because negative levels have already been turned away.
    return levelConfigs[static_cast<std::size_t>(selectedLevel)];
}

// --- helpers ----------------------------------------------------------------------------------

sky::SettingsStore* GameplayController::store() const {
    // May be null; the read helpers below then fall back to defaults, and the write helpers log an
    // error.
    return world().service<sky::SettingsStore>();
}

// With no store the key's own default is returned, so callers cannot tell a missing store from an
// untouched setting.
int GameplayController::storedInt(sky::keys::IntKey key) const {
    auto* s = store();
    return s ? sky::keys::read(*s, key) : key.def;
}

// Always gives a volume from 0 to 1, whatever was stored: 1.7 becomes 1, -0.2 becomes 0. A value
// that is not a finite number becomes 1, and it is tested first because clamp would let NaN
// through.
float GameplayController::storedMusicVolume() const {
    auto* s = store();
    const float v = s ? sky::keys::read(*s, sky::keys::kSavedMusicVolume) : 1.f;
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}

// Plane 0 is owned without any stored key. Planes 1 to 4 use the key one place lower in the table,
// so plane 3 reads kKeys[2], which is kUnlockedPlane3.
bool GameplayController::planeOwned(int plane) const {
    static constexpr sky::keys::TextKey kKeys[] = {sky::keys::kUnlockedPlane1, sky::keys::kUnlockedPlane2,
                                                   sky::keys::kUnlockedPlane3, sky::keys::kUnlockedPlane4};
    if (plane == 0)
        return true;
    // This check also protects the table index below; a new plane needs both a key in the table
    // and a higher limit here.
    if (plane < 1 || plane > 4)
        return false;
    auto* s = store();
    // Without a store, planes 1 to 4 count as locked, and any stored text other than the unlocked
    // value does too.
    return s && sky::keys::read(*s, kKeys[plane - 1]) == sky::keys::kUnlockedValue;
}

// A lost write is logged as an error, while a read without a store falls back silently. Callers
// get no result, so they cannot react to the failure.
void GameplayController::storeInt(sky::keys::IntKey key, int value) const {
    if (auto* s = store()) {
        sky::keys::write(*s, key, value);
    } else {
        sky::log::error("Gameplay_Script_Handler: no settings store; " + std::string(key.name) +
                        " not saved");
    }
}

// The text counterpart of storeInt, with the same behaviour when there is no store; the log names
// the key but not the value.
void GameplayController::storeText(sky::keys::TextKey key, std::string_view value) const {
    if (auto* s = store()) {
        sky::keys::write(*s, key, value);
    } else {
        sky::log::error("Gameplay_Script_Handler: no settings store; " + std::string(key.name) +
                        " not saved");
    }
}

// Searched afresh on each call instead of being cached, so it follows whichever aeroplane is the
// current player. It is null when there is no player or the player has no flight model, and
// callers must check.
sky::FlightModelHooks* GameplayController::flightModel() const {
    return player ? sky::findHook<sky::FlightModelHooks>(*player) : nullptr;
}

// The cast gives null both when no panel is set and when the panel's component does not implement
// the hooks, so one null check covers the two cases.
sky::ParkingPanelHooks* GameplayController::parkingPanelHooks() const {
    return dynamic_cast<sky::ParkingPanelHooks*>(parkingPanel.get());
}

// Null while no sound manager is registered; the helpers that use it then skip their sound work.
SoundManager* GameplayController::soundManager() const {
    return SoundManager::instance.get();
}

void GameplayController::click() const {
    if (auto* s = soundManager())
        s->playClick();
}

// Two listeners may be involved, the sound manager's and the one on this object, and each is
// switched only if it exists.
void GameplayController::setSoundListenerEnabled(bool enabled) const {
    if (auto* s = soundManager()) {
        if (auto* listener = s->object().component<sky::AudioListener>()) {
            listener->setEnabled(enabled);
        }
    }
    // The scene's own listener goes with it, so a level end is silent; a reloaded gameplay
    // scene brings a fresh one and is heard again although the manager's stays off.
    if (auto* own = object().component<sky::AudioListener>())
        own->setEnabled(enabled);
}

// Switches the player's audio source component itself and leaves its clip and volume alone.
void GameplayController::setPlayerAudioEnabled(bool enabled) const {
    if (!player)
        return;
    if (auto* source = player->component<sky::AudioSource>())
        source->setEnabled(enabled);
}

// A kinematic body is no longer moved by forces or gravity, so passing true holds the player still
// as far as physics goes, and passing false hands it back to the simulation.
void GameplayController::setPlayerKinematic(bool kinematic) const {
    if (!player)
        return;
    if (auto* body = player->component<sky::Rigidbody>())
        body->setKinematic(kinematic);
}

// The axes are matched by name, so an axis renamed in the input bindings has to be renamed here
// too.
void GameplayController::withdrawAxes() const {
    auto* in = world().service<sky::input::InputState>();
    if (!in)
        return;
    for (const char* axis : {"Vertical", "Horizontal", "Mouse Y", "Mouse X"})
        in->withdrawAxis(axis);
}

// Does nothing when the world has no input service.
void GameplayController::vibrate() const {
    if (auto* in = world().service<sky::input::InputState>())
        in->vibrate();
}

// --- scene data ------------------------------------------------------------------------------

SKY_REGISTER_COMPONENT(GameplayController,
                       [](sky::data::TypeBuilder<GameplayController>& t) {
                           using G = GameplayController;
                           // The quoted names are the contract with the scene data: a member may
                           // be renamed freely, but changing its text here would cut it off from
                           // existing data.
                           t.field("objectiveDialog", &G::objectiveDialog);
                           t.field("secondaryObjectiveDialog", &G::secondaryObjectiveDialog);
                           t.field("objectiveTexts", &G::objectiveTexts);
                           t.field("secondaryObjectiveTexts", &G::secondaryObjectiveTexts);
                           t.field("topBar", &G::topBar);
                           t.field("controlsPanel", &G::controlsPanel);
                           t.field("flightButtons", &G::flightButtons);
                           t.field("loadingScreenObject", &G::loadingScreenObject);
                           t.field("pauseDialog", &G::pauseDialog);
                           t.field("levelFailDialog", &G::levelFailDialog);
                           t.field("levelCompleteDialog", &G::levelCompleteDialog);
                           t.field("levelObjects", &G::levelObjects);
                           t.field("levelEnded",
                                   &G::levelEnded);
                           t.field("resultAdvertShown", &G::resultAdvertShown);
                           // The two debug flags are registered so that data or a test can request
                           // a level end; runDeveloperSwitches consumes them on a later update.
                           t.field("debugCompleteLevel", &G::debugCompleteLevel);
                           t.field("debugFailLevel", &G::debugFailLevel);
                           t.field("rateDialog", &G::rateDialog);
                           // Scene data can fill this in before onCreated runs, which is why
                           // onCreated already tests it for level 2.
                           t.field("selectedLevel", &G::selectedLevel);
                           t.field("unlockedLevel", &G::unlockedLevel);
                           t.field("thunderSky", &G::thunderSky);
                           t.field("daySky", &G::daySky);
                           t.field("cloudySky", &G::cloudySky);
                           t.field("planeTemplates", &G::planeTemplates);
                           t.field("throttleBar", &G::throttleBar);
                           t.field("planeCamera", &G::planeCamera);
                           t.field("explosionTemplate", &G::explosionTemplate);
                           t.field("altitudeSlider", &G::altitudeSlider);
                           t.field("landingGearRaised", &G::landingGearRaised);
                           t.field("doubleSpeed", &G::doubleSpeed);
                           t.field("altitudeText", &G::altitudeText);
                           t.field("speedText", &G::speedText);
                           t.field("coinText", &G::coinText);
                           t.field("doubleSpeedButton", &G::doubleSpeedButton);
                           t.field("landingGearButton", &G::landingGearButton);
                           t.field("engineExplosionTemplate", &G::engineExplosionTemplate);
                           t.field("engineSmokeTemplate", &G::engineSmokeTemplate);
                           t.field("firstFlightTutorial", &G::firstFlightTutorial);
                           t.field("testMode", &G::testMode);
                           t.field("testLevel", &G::testLevel);
                           t.field("minimap", &G::minimap);
                           t.field("busTemplate", &G::busTemplate);
                           t.field("carTemplate", &G::carTemplate);
                           t.field("trailerTemplate", &G::trailerTemplate);
                           t.field("vehicleCamera", &G::vehicleCamera);
                           t.field("respawnButton", &G::respawnButton);
                           t.field("respawnPoint", &G::respawnPoint);
                           t.field("cabinAnnouncements", &G::cabinAnnouncements);
                           // The order of these records matters, because levelConfig uses the
                           // level number as the index, starting from 0.
                           t.field("levelConfigs", &G::levelConfigs);
                           t.field("joystickMode", &G::joystickMode);
                           t.field("joystickControls", &G::joystickControls);
                           t.field("throttleControls", &G::throttleControls);
                           t.field("joystickSprite", &G::joystickSprite);
                           t.field("tiltButtonSprite", &G::tiltButtonSprite);
                           // Read-only in scene data, readable by tests and the harness.
                           t.field("player", &G::player);
                           t.field("playerVehicle", &G::playerVehicle);
                           t.field("selectedPlane", &G::selectedPlane);
                           t.field("coinsEarned", &G::coinsEarned);
                           t.field("tiltCalibration", &G::tiltCalibration);
                           t.field("nextCheckpoint", &G::nextCheckpoint);

                           // The operations publish methods under text names, so a name has to
                           // stay as it is even if the method behind it is renamed.
                           t.op("hideGameplayButtons", &G::hideGameplayButtons);
                           t.op("showGameplayButtons", &G::showGameplayButtons);
                           t.op("spawnWeather", &G::spawnWeather);
                           t.op("startEngine", &G::startEngine);
                           t.op("calibrateTilt", &G::calibrateTilt);
                           // The one operation among the flight controls that takes an argument:
                           // the button whose image is to change, which may be null.
                           t.op("switchControls", &G::switchControls);
                           t.op("toggleDoubleSpeed", &G::toggleDoubleSpeed);
                           t.op("applyBrakes", &G::applyBrakes);
                           t.op("releaseBrakes", &G::releaseBrakes);
                           t.op("toggleLandingGear", &G::toggleLandingGear);
                           t.op("showObjective", &G::showObjective);
                           t.op("confirmObjective", &G::confirmObjective);
                           t.op("showSecondaryObjective", &G::showSecondaryObjective);
                           t.op("confirmSecondaryObjective", &G::confirmSecondaryObjective);
                           t.op("showDirectionArrow", &G::showDirectionArrow);
                           t.op("completeLevel", &G::completeLevel);
                           t.op("failLevel", &G::failLevel);
                           t.op("pauseGame", &G::pauseGame);
                           t.op("resumeGame", &G::resumeGame);
                           t.op("restartLevel", &G::restartLevel);
                           t.op("returnToMenu", &G::returnToMenu);
                           t.op("nextLevel", &G::nextLevel);
                           t.op("rateGame", &G::rateGame);
                           t.op("dismissRatePrompt", &G::dismissRatePrompt);
                           t.op("respawn", &G::respawn);
                           // SkyportGame::focusLost calls this method directly as well, so its
                           // behaviour must suit both routes.
                           t.op("pauseOnFocusLoss", &G::pauseOnFocusLoss);
                       });
