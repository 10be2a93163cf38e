// Level start: stored selection, spawning the aeroplane or ground vehicle, weather, the
// loading screen, and showing and hiding the on-screen controls.
#include "app/audio/components.h"
#include "app/render/components.h"
#include "app/scenedata/scenedata.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/sound_manager_script.h"

using sky::GameServices;
using sky::SceneObject;

void Gameplay_Script_Handler::startLevel() {
    gsh = this;
    if (auto* s = soundManager()) {
        s->playMusic_Sound(s->gpSound);
        if (auto* music = s->sourceAt(SoundManager_Script::kMusicChild))
            music->setVolume(0.7f);
    }
    if (Testmode)
        storeInt(sky::keys::kSelectedLevel, testlevelnumber);
    readStoredSelection();
    world().setTimeScale(1);
    storeInt(sky::keys::kChartBoastPart, 1);

    sky::log::info("Hide Banner and Log Screen Event Call Sent");
    GameServices::call(world(), &GameServices::logLevelStarted, "logLevelStarted",
                       std::string("level Started"), LevelStarted);
    GameServices::call(world(), &GameServices::showBannerad, "showBannerad");

    biminimap = minimap;
    const LevelbasedConfig& config = levelConfig();
    SceneObject* minimapHolder = minimap ? minimap->parent() : nullptr;
    auto findDisplay = [this] {
        auto* display = world().findComponent<sky::ParkingDisplayHooks>();
        puh = sky::Ref<sky::Component>(display ? sky::asComponent(display) : nullptr);
    };
    if (config.Airplanemode) {
        sky::setActive(minimapHolder, false);
        spawnPlane(loadPlaneNumber);
        findDisplay();
    } else if (config.VehicleMode) {
        sky::setActive(minimapHolder, true);
        findDisplay();
        sky::setActive(sky::childPath(gp_2.get(), {0}), false);
        SpwanBus();
    }
    if (selectedLevel_Prefs < static_cast<int>(totalLevels.size()))
        loadNextLevel(selectedLevel_Prefs);
    sky::setActive(landingGear_Button, loadPlaneNumber != 0);
    startSequence(loadScreenDisplay());
    spawnWeather(world().random().range(1, 3));
    StartingVoiceOver();
}

void Gameplay_Script_Handler::readStoredSelection() {
    selectedLevel_Prefs = storedInt(sky::keys::kSelectedLevel);
    if (selectedLevel_Prefs < 1 || selectedLevel_Prefs > kLevelCount) {
        sky::log::error("stored " + std::string(sky::keys::kSelectedLevel.name) + " = " +
                        std::to_string(selectedLevel_Prefs) + " is not a level (1 to " +
                        std::to_string(kLevelCount) + "); playing level 1");
        selectedLevel_Prefs = 1;
    }
    unlockedLevel_Prefs = storedInt(sky::keys::kUnlockLevel);
    loadPlaneNumber = storedInt(sky::keys::kSelectedPlane);
    if (loadPlaneNumber < 0 || loadPlaneNumber >= static_cast<int>(allPlanes.size())) {
        if (loadPlaneNumber != 0) {
            sky::log::error("stored " + std::string(sky::keys::kSelectedPlane.name) + " = " +
                            std::to_string(loadPlaneNumber) + " names no aeroplane (there are " +
                            std::to_string(allPlanes.size()) + "); using aeroplane 0");
        }
        loadPlaneNumber = 0;
    }
    LevelStarted = std::to_string(selectedLevel_Prefs);
}

SceneObject* Gameplay_Script_Handler::startPoint() const {
    if (selectedLevel_Prefs < 0 || selectedLevel_Prefs >= static_cast<int>(totalLevels.size()) ||
        !totalLevels[static_cast<std::size_t>(selectedLevel_Prefs)]) {
        sky::log::error("Gameplay_Script_Handler: no level object for level " +
                        std::to_string(selectedLevel_Prefs) + "; nothing to spawn at");
        return nullptr;
    }
    return sky::childPath(totalLevels[static_cast<std::size_t>(selectedLevel_Prefs)].get(), {0});
}

void Gameplay_Script_Handler::spawnPlane(int temp) {
    if (temp < 0 || temp >= static_cast<int>(allPlanes.size())) {
        sky::log::error("Gameplay_Script_Handler: allPlanes has no aeroplane " +
                        std::to_string(temp));
        return;
    }
    SceneObject* start = startPoint();
    if (!start)
        return;
    player = sky::instantiate(world(), allPlanes[static_cast<std::size_t>(temp)],
                              start->transform().position(), start->transform().rotation());
    sky::setActive(vehicleCamera, false);
    sky::setActive(planeCamera, true);
    invokeAfterReal(0.3f, [this] {
        if (planeCamera && player) {
            GameServices::call(world(), &GameServices::setPlaneCameraTarget, "setPlaneCameraTarget",
                               *planeCamera, *player);
        }
    });
    startSequence(CheckPointDirection(4));
}

void Gameplay_Script_Handler::SpwanBus() {
    const LevelbasedConfig& config = levelConfig();
    if (config.IsBus)
        spawnVehicle(vehicle);
    if (config.IsCar) {
        if (selectedLevel_Prefs == 9) {
            invokeAfterReal(0.5f, [this] {
                if (!player)
                    return;
                if (auto* parking = sky::findHook<sky::VehicleParkingHooks>(*player)) {
                    parking->setIsPassenger(true);
                }
            });
        }
        spawnVehicle(car);
    }
    if (config.Istrailer)
        spawnVehicle(trailer);
}

void Gameplay_Script_Handler::spawnVehicle(const sky::data::TemplateRef& which) {
    SceneObject* start = startPoint();
    if (!start)
        return;
    SceneObject* copy = sky::instantiate(world(), which, start->transform().position(),
                                         start->transform().rotation());
    if (!copy)
        return;
    playerbus = copy;
    player = copy;
    sky::setActive(planeCamera, false);
    sky::setActive(vehicleCamera, true);
    if (vehicleCamera) {
        GameServices::call(world(), &GameServices::setVehicleCameraTarget, "setVehicleCameraTarget",
                           *vehicleCamera, *copy);
    }
    if (biminimap) {
        GameServices::call(world(), &GameServices::setMinimapTarget, "setMinimapTarget", *biminimap, *copy);
    }
    startSequence(busControlDelAY());
}

sky::Sequence Gameplay_Script_Handler::busControlDelAY() {
    const LevelbasedConfig& config = levelConfig();
    co_await sky::waitSeconds(config.IsCutSeen ? config.cuttime : 0.5);
    if (auto* display = parkingDisplay())
        display->Vehicle_Controls(true);
}

void Gameplay_Script_Handler::spawnWeather(int temp) {
    auto* settings = world().findComponent<sky::RenderSettings>(true);
    auto setSky = [settings](const std::string& sky) {
        if (settings)
            settings->sky = sky;
    };
    if (!levelConfig().Airplanemode) {
        setSky(dayLight);
        return;
    }
    auto* light = world().findComponent<sky::Light>();
    auto setLight = [light](float intensity) {
        if (light)
            light->intensity = intensity;
    };
    switch (temp) {
        case 3:
            setSky(thickcloud);
            setLight(0.82f);
            break;
        case 2:
            setSky(thunder);
            sky::setActive(sky::childPath(planeCamera.get(), {0, 0, 0}), true);
            setLight(0.25f);
            break;
        case 1:
            setSky(dayLight);
            setLight(0.82f);
            break;
        default:
            break;
    }
}

void Gameplay_Script_Handler::loadNextLevel(int levelNumber) {
    if (levelNumber < 0 || levelNumber >= static_cast<int>(totalLevels.size()))
        return;
    sky::setActive(totalLevels[static_cast<std::size_t>(levelNumber)], true);
}

sky::Sequence Gameplay_Script_Handler::loadScreenDisplay() {
    sky::setActive(loadingScreenObject, true);
    co_await sky::waitSeconds(0.2);
    sky::setActive(loadingScreenObject, false);
    const LevelbasedConfig& config = levelConfig();
    co_await sky::waitSeconds(config.IsCutSeen ? config.cuttime : 0);
    initializeObjective_Text();
    if (config.IsCutSeen)
        sky::setActive(config.Cutscene, false);
}

void Gameplay_Script_Handler::hide_all_game_play_buttons() {
    sky::setActive(gp_1, false);
    sky::setActive(gp_2, false);
    sky::setActive(gp_3, false);
}

void Gameplay_Script_Handler::show_all_game_play_buttons() {
    sky::setActive(gp_1, true);
    sky::setActive(gp_2, true);
    sky::setActive(gp_3, true);
}

sky::Sequence Gameplay_Script_Handler::disable_game_play_buttons_on_start(float disable_time) {
    co_await sky::waitSeconds(disable_time);
    show_all_game_play_buttons();
    if (storedInt(sky::keys::kTutorialState) == 0 && selectedLevel_Prefs == 2)
        scenerioInitiatation();
}

void Gameplay_Script_Handler::scenerioInitiatation() {
    if (levelConfig().Airplanemode)
        startEngine();
}
