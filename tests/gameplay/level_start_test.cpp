// Level start: which level and aeroplane the stored selection gives (also from a damaged
// store), where the vehicle is spawned, and the loading-screen and objective timeline.
#include <gtest/gtest.h>

#include "app/render/components.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

struct SelectionCase {
    const char* name;
    int storedLevel;  // -1: absent
    int storedPlane;  // -1: absent
    int level;
    int plane;
    const char* logged;  // a line the fallback must write, or nullptr
    bool owned = true;   // the stored aeroplane has been bought
};

class SelectionTest : public GameplayFixture,
                      public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, StoredSelectionPicksLevelAndAeroplane) {
    const SelectionCase& c = GetParam();
    if (c.storedLevel != -1)
        store->setInt("Selected_level", c.storedLevel);
    if (c.storedPlane != -1)
        store->setInt("Selected_plane", c.storedPlane);
    // Aeroplane 0 needs no purchase. The out-of-range 9 is marked as bought too, so its fallback
    // comes from the range check and not from ownership.
    if (c.owned && c.storedPlane > 0)
        store->setString("unlockedPlane_" + std::to_string(c.storedPlane), "yes");
    loadGameplay();

    EXPECT_EQ(gsh().selectedLevel, c.level);
    EXPECT_EQ(gsh().selectedPlane, c.plane);
    // No unlock is stored, so this stays at 1 even when level 7 is played: the selection is not
    // limited by what is unlocked.
    EXPECT_EQ(gsh().unlockedLevel, 1);
    EXPECT_EQ(gsh().levelStartedText(), std::to_string(c.level));
    ASSERT_TRUE(gsh().player);
    EXPECT_EQ(gsh().player->name(), "Plane" + std::to_string(c.plane));
    // Spawned at child 0 of the level object, which is now active.
    EXPECT_FLOAT_EQ(gsh().player->transform().position().z, 10.f * c.level);
    EXPECT_TRUE(active("/Levels/Level" + std::to_string(c.level)));
    EXPECT_EQ(active("/GearButton"), c.plane != 0);
    if (c.logged) {
        EXPECT_TRUE(sky::log::capturedContains(c.logged)) << c.logged;
    }
    // A fallback never rewrites what the store holds.
    if (c.storedLevel != -1) {
        EXPECT_EQ(storedInt("Selected_level"), c.storedLevel);
    }
    EXPECT_EQ(storedInt("ChartBoastPart"), 1);
    EXPECT_TRUE(sky::log::capturedContains("Hide Banner and Log Screen Event Call Sent"));
    EXPECT_EQ(count("level Started:" + std::to_string(c.level)), 1);
    EXPECT_EQ(count("showBannerad"), 1);
}

// The value -1 stands for an absent key, so the negative rows use -5 and -3. A bad aeroplane falls
// back to 0 and leaves the level alone; a bad level falls back to 1 and leaves the aeroplane
// alone, as LevelZero shows with aeroplane 1.
INSTANTIATE_TEST_SUITE_P(
    Store, SelectionTest,
    ::testing::Values(SelectionCase{"Empty", -1, -1, 1, 0, nullptr},
                      SelectionCase{"Chosen", 7, 2, 7, 2, nullptr},
                      SelectionCase{"LevelZero", 0, 1, 1, 1, "is not a level"},
                      SelectionCase{"LevelTooHigh", 57, 0, 1, 0, "playing level 1"},
                      SelectionCase{"LevelNegative", -5, 0, 1, 0, "playing level 1"},
                      SelectionCase{"PlaneTooHigh", 4, 9, 4, 0, "using aeroplane 0"},
                      SelectionCase{"PlaneNegative", 4, -3, 4, 0, "using aeroplane 0"},
                      SelectionCase{"PlaneNotBought", 5, 2, 5, 0, "is not owned", false}),
    [](const auto& info) { return std::string(info.param.name); });

// startLevel writes 3 and test mode replaces it with 7. The restart builds a new controller from
// the same fixture fields, so the 2 stored in between is overridden as well.
TEST_F(GameplayFixture, TestModeOverwritesTheStoredLevelOnEveryStart) {
    testMode = true;
    testLevel = 7;
    startLevel(3);
    EXPECT_EQ(gsh().selectedLevel, 7);
    EXPECT_EQ(storedInt("Selected_level"), 7);
    store->setInt("Selected_level", 2);
    gsh().restartLevel();
    frames(1);
    EXPECT_EQ(gsh().selectedLevel, 7);
}

struct WeatherCase {
    int choice;
    const char* sky;
    float light;
    bool rain;
};

class WeatherTest : public GameplayFixture, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTest, ChoiceSetsSkyLightAndRain) {
    const WeatherCase& c = GetParam();
    startLevel(1);
    auto& settings = *obj("/Sky").component<sky::RenderSettings>();
    auto& light = *obj("/Sky").component<sky::Light>();
    // Level start has already chosen some weather, so the scene is put back to a sky and light
    // that no choice sets. Choices 0 and 4 must then leave both as they are.
    settings.sky = "none";
    light.intensity = 0.3f;
    obj("/PlaneCamera/Rig/Weather/Rain").setActive(false);
    gsh().spawnWeather(c.choice);
    EXPECT_EQ(settings.sky, c.sky);
    EXPECT_FLOAT_EQ(light.intensity, c.light);
    EXPECT_EQ(active("/PlaneCamera/Rig/Weather/Rain"), c.rain);
}

INSTANTIATE_TEST_SUITE_P(Choices, WeatherTest,
                         ::testing::Values(WeatherCase{1, "day", 0.82f, false},
                                           WeatherCase{2, "thunder", 0.5f, true},
                                           WeatherCase{3, "thickcloud", 0.82f, false},
                                           WeatherCase{0, "none", 0.3f, false},
                                           WeatherCase{4, "none", 0.3f, false}));

TEST_F(GameplayFixture, GroundLevelAlwaysHasDaylightAndKeepsTheLight) {
    // A fresh record drops the flight flag that SetUp gives every level.
    configs[6] = LevelConfig{};
    configs[6].groundVehicleLevel = true;
    configs[6].usesBus = true;
    startLevel(6);
    EXPECT_EQ(obj("/Sky").component<sky::RenderSettings>()->sky, "day");
    // Daylight on a flight level would set 0.82, but here the light keeps the 0.5 from
    // buildGameplay. Even a direct request for thunder must then change nothing.
    EXPECT_FLOAT_EQ(obj("/Sky").component<sky::Light>()->intensity, 0.5f);
    gsh().spawnWeather(2);
    EXPECT_EQ(obj("/Sky").component<sky::RenderSettings>()->sky, "day");
    EXPECT_FALSE(active("/PlaneCamera/Rig/Weather/Rain"));
}

TEST_F(GameplayFixture, LevelStartNeverChoosesThickCloud) {
    for (int i = 0; i < 20; ++i) {
        // The weather is drawn while the level starts, so each seed has to be set before the load.
        // Thick cloud is choice 3, which the weather table reaches by calling spawnWeather
        // directly.
        world.random().seed(static_cast<std::uint64_t>(i));
        startLevel(1);
        EXPECT_NE(obj("/Sky").component<sky::RenderSettings>()->sky, "thickcloud");
    }
}

TEST_F(GameplayFixture, LoadingScreenThenObjectiveOneFrameLater) {
    startLevel(5);
    EXPECT_TRUE(active("/Loading"));
    EXPECT_FALSE(active("/Objective"));
    run(0.18);
    EXPECT_TRUE(active("/Loading"));
    // Past 0.2 s the loading screen hides; the objective opens on the following frame.
    while (active("/Loading"))
        frames(1);
    EXPECT_FALSE(active("/Objective"));
    frames(1);
    EXPECT_TRUE(active("/Objective"));
    EXPECT_EQ(text("/Objective/Body/Text"), "Objective 5");
    // The button groups stay hidden until the objective is dismissed.
    EXPECT_FALSE(active("/gp1"));
    // The dialog closes inside the call, while the button groups need one more frame.
    gsh().confirmObjective();
    EXPECT_FALSE(active("/Objective"));
    frames(1);
    EXPECT_TRUE(active("/gp1"));
    EXPECT_TRUE(active("/gp2"));
    EXPECT_TRUE(active("/gp3"));
}

TEST_F(GameplayFixture, CutsceneDelaysObjectiveAndVehicleControls) {
    configs[8] = LevelConfig{};
    configs[8].groundVehicleLevel = true;
    configs[8].usesBus = true;
    // No cutscene object is given, so buildGameplay creates Cutscene8 and puts it in the record.
    configs[8].hasCutscene = true;
    configs[8].cutsceneSeconds = 5;
    startLevel(8);
    double start = world.time().time;
    ASSERT_TRUE(gsh().playerVehicle);
    EXPECT_EQ(gsh().playerVehicle->name(), "Bus");
    sky::SceneObject* cutscene = gsh().levelConfig().cutscene.get();
    ASSERT_NE(cutscene, nullptr);

    double controlsAt = -1, objectiveAt = -1;
    // Each time is taken when its object is first seen active. The six-second limit ends the loop
    // if the objective never opens, leaving -1, which then fails the comparison.
    while (world.time().time - start < 6 && objectiveAt < 0) {
        frames(1);
        double t = world.time().time - start;
        if (controlsAt < 0 && active("/ParkingUI/VehicleControls"))
            controlsAt = t;
        if (objectiveAt < 0 && active("/Objective"))
            objectiveAt = t;
    }
    // The vehicle controls appear when the 5 s cutscene ends, and the objective follows after the
    // usual 0.2 s loading delay. The tolerances are a little over one and two frames of 1/60 s.
    EXPECT_NEAR(controlsAt, 5.0, 0.02);
    EXPECT_NEAR(objectiveAt, 5.2, 0.04);
    EXPECT_FALSE(cutscene->activeSelf());
}

// Bus and trailer are both spawned and each is passed to the camera in turn, but the trailer comes
// later and ends up as the player. The bus stays in the world.
TEST_F(GameplayFixture, VehicleLevelSpawnsEveryFlaggedVehicleLastOneWins) {
    configs[6] = LevelConfig{};
    configs[6].groundVehicleLevel = true;
    configs[6].usesBus = true;
    configs[6].usesTrailer = true;
    startLevel(6);
    ASSERT_TRUE(gsh().player);
    EXPECT_EQ(gsh().player->name(), "Trailer");
    EXPECT_EQ(gsh().playerVehicle.get(), gsh().player.get());
    EXPECT_EQ(count("vehicleCamera:Bus"), 1);
    EXPECT_EQ(count("vehicleCamera:Trailer"), 1);
    EXPECT_EQ(count("minimap:Trailer"), 1);
    EXPECT_TRUE(active("/VehicleCamera"));
    EXPECT_FALSE(active("/PlaneCamera"));
    EXPECT_TRUE(active("/MinimapHolder"));
    EXPECT_FALSE(active("/gp2/Steer"));
    EXPECT_EQ(world.findByName("Bus") != nullptr, true);
}

// After the first frame the camera has been given no target yet; that happens once within the next
// 0.35 s, or 21 frames.
TEST_F(GameplayFixture, AeroplaneLevelHidesMinimapAndFollowsPlaneAfterRealDelay) {
    startLevel(1);
    EXPECT_FALSE(active("/MinimapHolder"));
    EXPECT_TRUE(active("/PlaneCamera"));
    EXPECT_EQ(count("planeCamera:Plane0"), 0);
    run(0.35);
    EXPECT_EQ(count("planeCamera:Plane0"), 1);
}

TEST_F(GameplayFixture, LevelNineCarBecomesPassengerCarAfterHalfARealSecond) {
    configs[9] = LevelConfig{};
    configs[9].groundVehicleLevel = true;
    configs[9].usesCar = true;
    startLevel(9);
    auto* parking = gsh().player->component<FakeParking>();
    ASSERT_NE(parking, nullptr);
    // Real time: it fires even at the near-pause time scale.
    world.setTimeScale(1e-7);
    // At this scale 0.45 s of frames moves the scaled clock by only 0.000000045 s, so a timer on
    // scaled time could not fire. The two runs bracket the half second at 0.45 s and 0.55 s.
    run(0.45);
    EXPECT_FALSE(parking->handsOverToPassengers);
    run(0.1);
    EXPECT_TRUE(parking->handsOverToPassengers);
}

// Five records are indices 0 to 4, so level 9 lies past the end. The start sequence still goes on
// without a player: 0.3 s covers the loading delay and the frame before the objective opens.
TEST_F(GameplayFixture, MissingRecordForLevelIsLoggedAndNothingSpawns) {
    configs.resize(5);  // records for levels 1 to 4 only
    startLevel(9);
    EXPECT_FALSE(gsh().player);
    EXPECT_TRUE(sky::log::capturedContains("lbconfig has no record for level 9"));
    run(0.3);
    EXPECT_TRUE(active("/Objective"));
}

}  // namespace
