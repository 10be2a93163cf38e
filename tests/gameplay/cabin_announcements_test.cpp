// When the cabin announcements play, and what the level endings and pause do to the
// player's vehicle.
#include <gtest/gtest.h>

#include "app/audio/components.h"
#include "app/physics/components.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

// Tells which clip the source holds, not whether it is playing. The tests take an empty path to
// mean that nothing has been announced yet.
std::string announcement(sky::World& world) {
    return world.findByPath("/VoiceOvers")->component<sky::AudioSource>()->clip.path;
}

TEST_F(GameplayFixture, PreTakeOffAnnouncementThreeSecondsAfterEngineStartInLevelFour) {
    startLevel(4);
    gsh().startEngine();
    // 2.9 s and then 0.2 s more place the two checks just before and just after three seconds.
    run(2.9);
    EXPECT_EQ(announcement(world), "");
    run(0.2);
    EXPECT_EQ(announcement(world), "audio/pre_take_off.wav");
}

TEST_F(GameplayFixture, NoPreTakeOffAnnouncementInOtherLevels) {
    startLevel(5);
    gsh().startEngine();
    run(4);
    EXPECT_EQ(announcement(world), "");
}

TEST_F(GameplayFixture, LevelTenMealAnnouncementWaitsTenSecondsThenForAltitude) {
    startLevel(10);
    // Already high enough from the start, so only the ten-second wait can hold the announcement
    // back.
    flight()->altitude = 700;
    run(9.9);
    EXPECT_EQ(announcement(world), "");
    run(0.2);
    EXPECT_EQ(announcement(world), "audio/meal.wav");
}

TEST_F(GameplayFixture, LevelNineMealAnnouncementOnTheFirstFrameAboveSixHundred) {
    startLevel(9);
    // Exactly 600 does not count, even for a whole second; 600.5 is enough within a single frame.
    flight()->altitude = 600;
    run(1);
    EXPECT_EQ(announcement(world), "");
    flight()->altitude = 600.5f;
    frames(1);
    EXPECT_EQ(announcement(world), "audio/meal.wav");
}

TEST_F(GameplayFixture, EndingFreezesThePlayerAndSilencesIt) {
    startLevel(1);
    auto* body = gsh().player->component<sky::Rigidbody>();
    // Unfrozen first, so that the check below shows the ending froze the body.
    body->setKinematic(false);  // flying
    gsh().failLevel();
    EXPECT_TRUE(body->kinematic());
    EXPECT_FALSE(gsh().player->component<sky::AudioSource>()->enabled());
}

TEST_F(GameplayFixture, PauseFreezesAGroundVehicleButNotAnAeroplane) {
    // Replaced before startLevel, so that level 6 starts as a ground-vehicle level with the bus.
    configs[6] = LevelConfig{};
    configs[6].groundVehicleLevel = true;
    configs[6].usesBus = true;
    startLevel(6);
    auto* body = gsh().player->component<sky::Rigidbody>();
    auto* engine = gsh().player->component<sky::AudioSource>();
    gsh().pauseGame();
    EXPECT_TRUE(body->kinematic());
    EXPECT_FALSE(engine->enabled());
    EXPECT_FALSE(active("/Pause/FlightPart/FlightKeys"));
    gsh().resumeGame();
    EXPECT_FALSE(body->kinematic());
    EXPECT_TRUE(engine->enabled());

    startLevel(1);
    // The earlier pointer belongs to the bus of level 6, so the body is fetched again from the new
    // player.
    body = gsh().player->component<sky::Rigidbody>();
    body->setKinematic(false);
    gsh().pauseGame();
    EXPECT_FALSE(body->kinematic());
    gsh().resumeGame();
    EXPECT_FALSE(body->kinematic());
}

}  // namespace
