// The controller of the gameplay scene and of the one level it plays: turns the stored level
// and aeroplane into a running level, drives the flight controls and the display, the
// objectives, direction arrows and announcements, pause, and the two level endings.
// One per gameplay scene; every other component reaches it through `instance`.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "gameplay/level_config.h"
#include "core/stored_keys.h"
#include "gameplay/cabin_announcements.h"

namespace sky {
class SettingsStore;
class FlightModelHooks;
class ParkingPanelHooks;
}  // namespace sky
class SoundManager;

class GameplayController : public sky::Component {
    SKY_COMPONENT(GameplayController)
public:
    // --- scene data and run-time state, in the order the scene editor lists them -----------
    sky::Ref<sky::SceneObject> objectiveDialog;
    sky::Ref<sky::SceneObject> secondaryObjectiveDialog;
    std::vector<std::string> objectiveTexts;  ///< by level number minus 1
    std::vector<std::string> secondaryObjectiveTexts;
    sky::Ref<sky::SceneObject> topBar, controlsPanel, flightButtons;
    sky::Ref<sky::SceneObject> loadingScreenObject;
    sky::Ref<sky::SceneObject> pauseDialog;
    sky::Ref<sky::SceneObject> levelFailDialog;
    sky::Ref<sky::SceneObject> levelCompleteDialog;
    std::vector<sky::Ref<sky::SceneObject>> levelObjects;  ///< by level number; entry 0 unused
    bool levelEnded = false;            ///< the level-end guard
    bool resultAdvertShown = false;
    bool debugCompleteLevel = false;
    bool debugFailLevel = false;
    sky::Ref<sky::SceneObject> rateDialog;
    int selectedLevel = 0;
    int unlockedLevel = 0;
    sky::Ref<sky::SceneObject> player;
    std::string thunderSky = "thunder";
    std::string daySky = "day";
    std::string cloudySky = "thickcloud";
    std::vector<sky::data::TemplateRef> planeTemplates;
    sky::Ref<sky::SceneObject> throttleBar;
    sky::Ref<sky::SceneObject> planeCamera;
    sky::data::TemplateRef explosionTemplate;
    sky::Ref<sky::SceneObject> altitudeSlider;
    int selectedPlane = 0;
    bool landingGearRaised = false;
    bool doubleSpeed = false;
    float tiltCalibration = 0;
    sky::Ref<sky::ui::Text> altitudeText;
    sky::Ref<sky::ui::Text> speedText;
    sky::Ref<sky::ui::Text> coinText;
    sky::Ref<sky::SceneObject> doubleSpeedButton;
    sky::Ref<sky::SceneObject> landingGearButton;
    sky::data::TemplateRef engineExplosionTemplate;
    sky::data::TemplateRef engineSmokeTemplate;
    int coinsEarned = 0;
    sky::Ref<sky::SceneObject> firstFlightTutorial;
    /// The live controller.
    static inline sky::Ref<GameplayController> instance;
    bool testMode = false;
    int testLevel = 1;
    /// The minimap, taken from `minimap` at start (the package's component sits on it).
    sky::Ref<sky::SceneObject> activeMinimap;
    sky::Ref<sky::SceneObject> minimap;
    sky::data::TemplateRef busTemplate;
    sky::data::TemplateRef carTemplate;
    sky::data::TemplateRef trailerTemplate;
    sky::Ref<sky::SceneObject> vehicleCamera;
    sky::Ref<sky::SceneObject> playerVehicle;
    /// The scene's parking display (a `ParkingPanel`).
    sky::Ref<sky::Component> parkingPanel;
    sky::Ref<sky::SceneObject> respawnButton;
    sky::Ref<sky::SceneObject> respawnPoint;
    sky::Ref<CabinAnnouncements> cabinAnnouncements;
    std::vector<LevelConfig> levelConfigs;  ///< by level number; entry 0 unused
    sky::Ref<sky::SceneObject> nextCheckpoint;
    bool joystickMode = false;
    sky::Ref<sky::SceneObject> joystickControls;
    std::vector<sky::Ref<sky::SceneObject>> throttleControls;
    std::string joystickSprite;
    std::string tiltButtonSprite;

    static constexpr int kLevelCount = 12;
    static constexpr double kNearPauseTimeScale = 1e-7;
    /// The gameplay music's volume at a music setting of 1.
    static constexpr float kGameplayMusicVolume = 0.7f;

    // --- level start and on-screen controls (level_start.cpp) ---------------------------------
    void hideGameplayButtons();
    void showGameplayButtons();
    sky::Sequence showGameplayButtonsAfter(float disable_time);
    void startTutorialScenario();
    void spawnWeather(int temp);
    void spawnPlane(int temp);
    void spawnGroundVehicle();
    void activateLevel(int levelNumber);
    sky::Sequence showLoadingScreen();
    sky::Sequence showVehicleControlsLater();
    /// Whether this level start shows the level's intro: once per start from the menu or Next,
    /// not after Restart. A tap or any key during it ends it (introSkipped()).
    bool playsIntro() const { return playsIntro_; }
    bool introSkipped() const { return introSkipped_; }

    // --- flight controls and display (flight_controls.cpp) ------------------------------------
    void startEngine();
    void calibrateTilt();
    void switchControls(sky::SceneObject* button);
    void toggleDoubleSpeed();
    void applyBrakes();
    void releaseBrakes();
    void toggleLandingGear();
    void showReadouts();
    void checkAltitude();

    // --- objectives, direction arrows, announcements (objectives.cpp) ---------------------------
    void showObjective();
    void setObjectiveText(const std::string& temp);
    void confirmObjective();
    void showSecondaryObjective(int temp);
    void setSecondaryObjectiveText(int temp);
    void confirmSecondaryObjective();
    sky::Sequence watchCheckpointDirection(float delay);
    void showDirectionArrow(sky::SceneObject* targetSet);
    float angleToTarget(sky::SceneObject* vec1, sky::SceneObject* vec2) const;
    bool targetIsOnRight(sky::SceneObject* target);
    void startCabinAnnouncements();
    sky::Sequence inFlightAnnouncement();
    sky::Sequence preTakeOffAnnouncement();
    sky::Sequence confirmObjectiveAfterDelay();

    // --- level end, pause and results (level_end.cpp, pause.cpp) ------------------------------
    void completeLevel();
    void failLevel();
    sky::Sequence countUpCoins();
    sky::Sequence showResultAdvertLater();
    void showResultAdvert();
    void pauseGame();
    void resumeGame();
    void restartLevel();
    void returnToMenu();
    void nextLevel();
    void rateGame();
    void dismissRatePrompt();
    void respawn();
    /// The window lost focus: a running level pauses (once; an open pause dialog stays).
    void pauseOnFocusLoss();

    // --- engine hooks -------------------------------------------------------------------------
    void onCreated() override;
    void onStart() override;
    void onUpdate() override;
    void runDeveloperSwitches();
    void onDestroyed() override;

    /// The record of the level being played; an empty record (logged once) when the scene
    /// has none for it.
    const LevelConfig& levelConfig() const;
    bool flightLevel() const { return levelConfig().flightLevel; }
    /// Last checkpoint position in the aeroplane's own frame.
    glm::vec3 checkpointOffset() const { return checkpointOffset_; }
    const std::string& levelStartedText() const { return levelStartedText_; }

private:
    void startLevel();
    void readStoredSelection();
    void spawnVehicle(const sky::data::TemplateRef& which);
    void loadNextLevelObjectActive(bool active);
    sky::SceneObject* startPoint() const;
    sky::FlightModelHooks* flightModel() const;
    sky::ParkingPanelHooks* parkingPanelHooks() const;
    SoundManager* soundManager() const;
    void click() const;
    void setSoundListenerEnabled(bool enabled) const;
    void setPlayerAudioEnabled(bool enabled) const;
    void setPlayerKinematic(bool kinematic) const;
    void withdrawAxes() const;
    void vibrate() const;
    int storedInt(sky::keys::IntKey key) const;
    /// The player's music setting, 0 to 1 (a damaged value reads as full).
    float storedMusicVolume() const;
    /// Aeroplane 0 is everyone's; the others once bought ("unlockedPlane_N" = "yes").
    bool planeOwned(int plane) const;
    void storeInt(sky::keys::IntKey key, int value) const;
    void storeText(sky::keys::TextKey key, std::string_view value) const;
    sky::SettingsStore* store() const;

    glm::vec3 checkpointOffset_{0.f};
    std::string levelStartedText_;
    std::vector<sky::SequenceId> nearPauseSteps_;
    mutable bool warnedNoRecord_ = false;

    /// Waits the intro's length, or until the player skips it.
    sky::Sequence waitForIntro(float seconds);
    bool playsIntro_ = false;
    bool introSkipped_ = false;
    bool objectiveConfirmed_ = false;  ///< this level start's objective has been answered
    /// The level Restart reloads, so that its intro is not shown again; 0 for none. It outlives
    /// the scene on purpose: Restart is the one way a level starts again without the menu.
    static inline int restartedLevel_ = 0;
};
