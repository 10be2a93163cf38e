// Level start: stored selection, spawning the aeroplane or ground vehicle, weather, the
// loading screen, and showing and hiding the on-screen controls.
#include "app/audio/components.h"
#include "app/input/input.h"
#include "app/render/components.h"
#include "app/scenedata/scenedata.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_controller.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/sound_manager.h"

using sky::GameServices;
using sky::SceneObject;

// Prepares the whole level in a fixed order. The stored selection is read and checked first,
// because levelConfig(), the spawn functions and the level object lookup all depend on
// selectedLevel. The intro decision follows before any sequence starts, since the loading screen
// and the vehicle controls both wait according to playsIntro_.
void GameplayController::startLevel() {
    instance = this;
    if (auto* s = soundManager()) {
        s->playMusic(s->gameplayMusic);
        // The gameplay music plays a little under the menu's, scaled by the player's setting.
        if (auto* music = s->sourceAt(SoundManager::kMusicChild))
            music->setVolume(kGameplayMusicVolume * storedMusicVolume());
    }
    // The test level goes through storage, so readStoredSelection() checks it like a normal
    // choice. It replaces the player's stored selection.
    if (testMode)
        storeInt(sky::keys::kSelectedLevel, testLevel);
    readStoredSelection();
    world().setTimeScale(1);
    storeInt(sky::keys::kChartBoastPart, 1);

    sky::log::info("Hide Banner and Log Screen Event Call Sent");
    GameServices::call(world(), &GameServices::logLevelStarted, "logLevelStarted",
                       std::string("level Started"), levelStartedText_);
    GameServices::call(world(), &GameServices::showBanner, "showBannerad");

    activeMinimap = minimap;
    const LevelConfig& config = levelConfig();
    // The cutscene plays unless this start is a restart of the same level. After restarting level
    // 3 the marker is 3 and the intro is skipped; the marker then goes back to 0, which matches no
    // level, so the next ordinary start plays it again.
    playsIntro_ = config.hasCutscene && restartedLevel_ != selectedLevel;
    restartedLevel_ = 0;
    introSkipped_ = false;
    if (config.hasCutscene && !playsIntro_)
        sky::setActive(config.cutscene, false);
    SceneObject* minimapHolder = minimap ? minimap->parent() : nullptr;
    auto findDisplay = [this] {
        auto* display = world().findComponent<sky::ParkingPanelHooks>();
        parkingPanel = sky::Ref<sky::Component>(display ? sky::asComponent(display) : nullptr);
    };
    // A record with both flags set counts as a flight level; with neither, no player is spawned.
    if (config.flightLevel) {
        sky::setActive(minimapHolder, false);
        spawnPlane(selectedPlane);
        findDisplay();
    } else if (config.groundVehicleLevel) {
        sky::setActive(minimapHolder, true);
        findDisplay();
        sky::setActive(sky::childPath(controlsPanel.get(), {0}), false);
        spawnGroundVehicle();
    }
    if (selectedLevel < static_cast<int>(levelObjects.size()))
        activateLevel(selectedLevel);
    // Aeroplane 0 flies without a landing gear button.
    sky::setActive(landingGearButton, selectedPlane != 0);
    startSequence(showLoadingScreen());
    spawnWeather(world().random().range(1, 3));
    startCabinAnnouncements();
}

// Turns stored numbers into ones that are usable as indexes. Replacements are made in memory and
// the stored values stay as they are. The order matters for the aeroplane: its range is checked
// before ownership is asked, so planeOwned() gets a number from the list, or 0.
void GameplayController::readStoredSelection() {
    selectedLevel = storedInt(sky::keys::kSelectedLevel);
    if (selectedLevel < 1 || selectedLevel > kLevelCount) {
        sky::log::error("stored " + std::string(sky::keys::kSelectedLevel.name) + " = " +
                        std::to_string(selectedLevel) + " is not a level (1 to " +
                        std::to_string(kLevelCount) + "); playing level 1");
        selectedLevel = 1;
    }
    unlockedLevel = storedInt(sky::keys::kUnlockLevel);
    selectedPlane = storedInt(sky::keys::kSelectedPlane);
    if (selectedPlane < 0 || selectedPlane >= static_cast<int>(planeTemplates.size())) {
        // Aeroplane 0 can land here only when the template list is empty. That case is not
        // reported at this point; spawnPlane() logs it.
        if (selectedPlane != 0) {
            sky::log::error("stored " + std::string(sky::keys::kSelectedPlane.name) + " = " +
                            std::to_string(selectedPlane) + " names no aeroplane (there are " +
                            std::to_string(planeTemplates.size()) + "); using aeroplane 0");
        }
        selectedPlane = 0;
    }
    // Tapping a locked aeroplane in the selection stores it, and direct-start levels fly the
    // stored one: only an aeroplane the player owns may fly.
    if (!planeOwned(selectedPlane)) {
        sky::log::info("stored aeroplane " + std::to_string(selectedPlane) +
                       " is not owned; flying aeroplane 0");
        selectedPlane = 0;
    }
    // The level number as text, sent along with the started, completed and failed events.
    levelStartedText_ = std::to_string(selectedLevel);
}

// The start point is the first child of the selected level's object, for aeroplanes and ground
// vehicles alike. The result can be null, so callers test it before spawning.
SceneObject* GameplayController::startPoint() const {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levelObjects.size()) ||
        !levelObjects[static_cast<std::size_t>(selectedLevel)]) {
        sky::log::error("Gameplay_Script_Handler: no level object for level " +
                        std::to_string(selectedLevel) + "; nothing to spawn at");
        return nullptr;
    }
    return sky::childPath(levelObjects[static_cast<std::size_t>(selectedLevel)].get(), {0});
}

void GameplayController::spawnPlane(int temp) {
    if (temp < 0 || temp >= static_cast<int>(planeTemplates.size())) {
        sky::log::error("Gameplay_Script_Handler: allPlanes has no aeroplane " +
                        std::to_string(temp));
        return;
    }
    SceneObject* start = startPoint();
    if (!start)
        return;
    player = sky::instantiate(world(), planeTemplates[static_cast<std::size_t>(temp)],
                              start->transform().position(), start->transform().rotation());
    // One camera goes off as the other comes on; spawnVehicle() makes the opposite switch.
    sky::setActive(vehicleCamera, false);
    sky::setActive(planeCamera, true);
    // The camera gets its target 0.3 seconds later, by which time the camera or the aeroplane may
    // be gone, so both are tested again inside.
    invokeAfterReal(0.3f, [this] {
        if (planeCamera && player) {
            GameServices::call(world(), &GameServices::setPlaneCameraTarget, "setPlaneCameraTarget",
                               *planeCamera, *player);
        }
    });
    startSequence(watchCheckpointDirection(4));
}

// The three flags are tested independently. A record with more than one set spawns several
// vehicles at the same start point, and the last one spawned, in the order bus, car, trailer,
// becomes the player.
void GameplayController::spawnGroundVehicle() {
    const LevelConfig& config = levelConfig();
    if (config.usesBus)
        spawnVehicle(busTemplate);
    if (config.usesCar) {
        if (selectedLevel == 9) {
            // Queued before the car exists. That works because the callback reads player when it
            // fires, half a second later, and not when it is queued.
            invokeAfterReal(0.5f, [this] {
                if (!player)
                    return;
                if (auto* parking = sky::findHook<sky::VehicleParkingHooks>(*player)) {
                    parking->setHandsOverToPassengers(true);
                }
            });
        }
        spawnVehicle(carTemplate);
    }
    if (config.usesTrailer)
        spawnVehicle(trailerTemplate);
}

void GameplayController::spawnVehicle(const sky::data::TemplateRef& which) {
    SceneObject* start = startPoint();
    if (!start)
        return;
    SceneObject* copy = sky::instantiate(world(), which, start->transform().position(),
                                         start->transform().rotation());
    if (!copy)
        return;
    // Ground vehicles fill both references, whereas spawnPlane() sets player alone.
    // confirmObjective() uses playerVehicle to find the passenger camera.
    playerVehicle = copy;
    player = copy;
    sky::setActive(planeCamera, false);
    sky::setActive(vehicleCamera, true);
    if (vehicleCamera) {
        GameServices::call(world(), &GameServices::setVehicleCameraTarget, "setVehicleCameraTarget",
                           *vehicleCamera, *copy);
    }
    if (activeMinimap) {
        GameServices::call(world(), &GameServices::setMinimapTarget, "setMinimapTarget", *activeMinimap, *copy);
    }
    startSequence(showVehicleControlsLater());
}

// Brings up the driving controls once the intro is over, or after half a second without one. It
// waits separately from showLoadingScreen(), but a skip ends both waits because they share
// introSkipped_.
sky::Sequence GameplayController::showVehicleControlsLater() {
    const LevelConfig& config = levelConfig();
    if (playsIntro_)
        co_await waitForIntro(static_cast<float>(config.cutsceneSeconds));
    else
        co_await sky::waitSeconds(0.5);
    if (auto* display = parkingPanelHooks())
        display->showVehicleControls(true);
}

void GameplayController::spawnWeather(int temp) {
    auto* settings = world().findComponent<sky::RenderSettings>(true);
    auto setSky = [settings](const std::string& sky) {
        if (settings)
            settings->sky = sky;
    };
    // Ground levels get the day sky whatever number was drawn, and their light keeps its
    // intensity.
    if (!levelConfig().flightLevel) {
        setSky(daySky);
        return;
    }
    auto* light = world().findComponent<sky::Light>();
    auto setLight = [light](float intensity) {
        if (light)
            light->intensity = intensity;
    };
    switch (temp) {
        case 3:
            setSky(cloudySky);
            setLight(0.82f);
            break;
        case 2:
            setSky(thunderSky);
            sky::setActive(sky::childPath(planeCamera.get(), {0, 0, 0}), true);
            // Dim under the storm clouds, but bright enough that the place keeps its colours.
            setLight(0.5f);
            break;
        case 1:
            setSky(daySky);
            setLight(0.82f);
            break;
        // Other numbers leave sky and light as the scene has them.
        default:
            break;
    }
}

void GameplayController::activateLevel(int levelNumber) {
    if (levelNumber < 0 || levelNumber >= static_cast<int>(levelObjects.size()))
        return;
    sky::setActive(levelObjects[static_cast<std::size_t>(levelNumber)], true);
}

// Leads from the loading screen to the objective. With a cutscene of 12 seconds the loading screen
// goes after 0.2 seconds and the objective comes about 12 seconds later, or sooner when the player
// skips. The cutscene object is switched off after the objective has been requested.
sky::Sequence GameplayController::showLoadingScreen() {
    sky::setActive(loadingScreenObject, true);
    co_await sky::waitSeconds(0.2);
    sky::setActive(loadingScreenObject, false);
    const LevelConfig& config = levelConfig();
    if (playsIntro_)
        co_await waitForIntro(static_cast<float>(config.cutsceneSeconds));
    else
        co_await sky::waitSeconds(0);
    showObjective();
    if (config.hasCutscene)
        sky::setActive(config.cutscene, false);
}

// Waits until the time is up or the player taps or presses a key. The end is fixed when the wait
// begins: started at 10 with 8 seconds, it ends at 18. Without an input service time alone ends
// it.
sky::Sequence GameplayController::waitForIntro(float seconds) {
    const double end = world().time().time + seconds;
    co_await sky::waitUntil([this, end] {
        if (auto* in = world().service<sky::input::InputState>()) {
            bool tapped = false;
            for (const auto& p : in->pointers()) tapped |= p.down;
            if (tapped || in->anyKeyDown()) {
                // Several sequences can be polling at once; the test keeps the log to one line per
                // skip.
                if (!introSkipped_)
                    sky::log::info("intro skipped");
                introSkipped_ = true;
            }
        }
        return introSkipped_ || world().time().time >= end;
    });
}

void GameplayController::hideGameplayButtons() {
    sky::setActive(topBar, false);
    sky::setActive(controlsPanel, false);
    sky::setActive(flightButtons, false);
}

void GameplayController::showGameplayButtons() {
    sky::setActive(topBar, true);
    sky::setActive(controlsPanel, true);
    sky::setActive(flightButtons, true);
}

sky::Sequence GameplayController::showGameplayButtonsAfter(float disable_time) {
    co_await sky::waitSeconds(disable_time);
    showGameplayButtons();
    // The tutorial step belongs to level 2 and runs while the stored tutorial state is still 0. It
    // comes after the buttons are shown, and on a flight level it starts the engine.
    if (storedInt(sky::keys::kTutorialState) == 0 && selectedLevel == 2)
        startTutorialScenario();
}

void GameplayController::startTutorialScenario() {
    if (levelConfig().flightLevel)
        startEngine();
}
