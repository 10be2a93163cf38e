// The controller of the gameplay scene and of the one level it plays: turns the stored level
// and aeroplane into a running level, drives the flight controls and the display, the
// objectives, direction arrows and announcements, pause, and the two level endings.
// One per gameplay scene; every other component reaches it through `gsh`.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"
#include "app/scenedata/registry.h"
#include "app/ui/ui.h"
#include "gameplay/level_config.h"
#include "core/stored_keys.h"
#include "gameplay/voice_over_handler.h"

namespace sky {
class SettingsStore;
class FlightModelHooks;
class ParkingDisplayHooks;
}  // namespace sky
class SoundManager_Script;

class Gameplay_Script_Handler : public sky::Component {
    SKY_COMPONENT(Gameplay_Script_Handler)
public:
    // --- scene data and run-time state, in the order the scene editor lists them -----------
    sky::Ref<sky::SceneObject> objective_dailoug;
    sky::Ref<sky::SceneObject> secObjective_dailoug;
    std::vector<std::string> objectiveText;  ///< by level number minus 1
    std::vector<std::string> secObjective;
    sky::Ref<sky::SceneObject> gp_1, gp_2, gp_3;
    sky::Ref<sky::SceneObject> loadingScreenObject;
    sky::Ref<sky::SceneObject> pause_dailoug;
    sky::Ref<sky::SceneObject> level_fail;
    sky::Ref<sky::SceneObject> level_complete;
    std::vector<sky::Ref<sky::SceneObject>> totalLevels;  ///< by level number; entry 0 unused
    bool level_complete_or_fail_event = false;            ///< the level-end guard
    bool displayAdsOnce = false;
    bool level_complete_test = false;
    bool level_fail_test = false;
    sky::Ref<sky::SceneObject> rate_us_dialoug;
    int selectedLevel_Prefs = 0;
    int unlockedLevel_Prefs = 0;
    sky::Ref<sky::SceneObject> player;
    std::string thunder = "thunder";
    std::string dayLight = "day";
    std::string thickcloud = "thickcloud";
    std::vector<sky::data::TemplateRef> allPlanes;
    sky::Ref<sky::SceneObject> throttleBar;
    sky::Ref<sky::SceneObject> planeCamera;
    sky::data::TemplateRef explosionPrefab;
    sky::Ref<sky::SceneObject> altitudeSlider;
    int loadPlaneNumber = 0;
    bool landingGearOn = false;
    bool time2x = false;
    float initialAccelVal = 0;
    sky::Ref<sky::ui::Text> attitudeVal;
    sky::Ref<sky::ui::Text> speedval;
    sky::Ref<sky::ui::Text> coinText;
    sky::Ref<sky::SceneObject> timeSpeedButton;
    sky::Ref<sky::SceneObject> landingGear_Button;
    sky::data::TemplateRef engineExplosion;
    sky::data::TemplateRef engineSmoke;
    int coinsEarned = 0;
    sky::Ref<sky::SceneObject> tutorialScript;
    /// The live controller.
    static inline sky::Ref<Gameplay_Script_Handler> gsh;
    bool Testmode = false;
    int testlevelnumber = 1;
    /// The minimap, taken from `minimap` at start (the package's component sits on it).
    sky::Ref<sky::SceneObject> biminimap;
    sky::Ref<sky::SceneObject> minimap;
    sky::data::TemplateRef vehicle;
    sky::data::TemplateRef car;
    sky::data::TemplateRef trailer;
    sky::Ref<sky::SceneObject> vehicleCamera;
    sky::Ref<sky::SceneObject> playerbus;
    /// The scene's parking display (a `ParkingUIHandler`).
    sky::Ref<sky::Component> puh;
    sky::Ref<sky::SceneObject> respwanbutton;
    sky::Ref<sky::SceneObject> trigger;
    sky::Ref<VoiceOverHandler> VoiceOvers;
    std::vector<LevelbasedConfig> lbconfig;  ///< by level number; entry 0 unused
    sky::Ref<sky::SceneObject> nextcheckpointtransorm;
    bool isJoystick = false;
    sky::Ref<sky::SceneObject> joystickControls;
    std::vector<sky::Ref<sky::SceneObject>> airplanethrottlecontrols;
    std::string joysticksprite;
    std::string tiltbuttonsprite;

    static constexpr int kLevelCount = 12;
    static constexpr double kNearPauseTimeScale = 1e-7;

    // --- level start and on-screen controls (level_start.cpp) ---------------------------------
    void hide_all_game_play_buttons();
    void show_all_game_play_buttons();
    sky::Sequence disable_game_play_buttons_on_start(float disable_time);
    void scenerioInitiatation();
    void spawnWeather(int temp);
    void spawnPlane(int temp);
    void SpwanBus();
    void loadNextLevel(int levelNumber);
    sky::Sequence loadScreenDisplay();
    sky::Sequence busControlDelAY();

    // --- flight controls and display (flight_controls.cpp) ------------------------------------
    void startEngine();
    void callibrateAirplane();
    void ChangeControls(sky::SceneObject* button);
    void timeSpeedButton_Handler();
    void applyBrakes();
    void disableBrakes();
    void landingGearState();
    void showAlltitude();
    void checkAltitude();

    // --- objectives, direction arrows, announcements (objectives.cpp) ---------------------------
    void initializeObjective_Text();
    void objective_text(const std::string& temp);
    void Ok_dailoug_pressed();
    void openSecondaryObjective(int temp);
    void objective_textSec(int temp);
    void Ok_dailoug_pressedSec();
    sky::Sequence CheckPointDirection(float delay);
    void SetHitDirection(sky::SceneObject* targetSet);
    float AngleBetweenTwoVectors(sky::SceneObject* vec1, sky::SceneObject* vec2) const;
    bool DetermineEnemyDirection(sky::SceneObject* target);
    void StartingVoiceOver();
    sky::Sequence midFlightVoiceOver();
    sky::Sequence playPreTakeOFF();
    sky::Sequence minor_delayinobjective();

    // --- level end, pause and results (level_end.cpp, pause.cpp) ------------------------------
    void level_complete_dailoug();
    void level_fail_dailoug();
    sky::Sequence delayedCoinTextShower();
    sky::Sequence delayedAds_Call();
    void showAds();
    void pause_game_play();
    void resume_game_play();
    void restart_game_play();
    void home();
    void next_button_pressed();
    void rateUSButton();
    void not_now_rate();
    void respawan();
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
    const LevelbasedConfig& levelConfig() const;
    bool airplaneLevel() const { return levelConfig().Airplanemode; }
    /// Last checkpoint position in the aeroplane's own frame.
    glm::vec3 relativePointValue() const { return relativePoint; }
    const std::string& levelStartedText() const { return LevelStarted; }
    /// The store link the rate button opens.
    static constexpr const char* kStorePage = "market://details?id=com.skyport.game";

private:
    void startLevel();
    void readStoredSelection();
    void spawnVehicle(const sky::data::TemplateRef& which);
    void loadNextLevelObjectActive(bool active);
    sky::SceneObject* startPoint() const;
    sky::FlightModelHooks* flightModel() const;
    sky::ParkingDisplayHooks* parkingDisplay() const;
    SoundManager_Script* soundManager() const;
    void click() const;
    void setSoundListenerEnabled(bool enabled) const;
    void setPlayerAudioEnabled(bool enabled) const;
    void setPlayerKinematic(bool kinematic) const;
    void withdrawAxes() const;
    void vibrate() const;
    int storedInt(sky::keys::IntKey key) const;
    void storeInt(sky::keys::IntKey key, int value) const;
    void storeText(sky::keys::TextKey key, std::string_view value) const;
    sky::SettingsStore* store() const;

    glm::vec3 relativePoint{0.f};
    std::string LevelStarted;
    std::vector<sky::SequenceId> nearPauseSteps_;
    mutable bool warnedNoRecord_ = false;
};
