// Direction arrows, the repeating direction check, the objective dialogs and level 11's
// special start.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/gameplay/gameplay_fixture.h"

namespace {

class Objectives : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        startLevel(1);
        // The aeroplane at the origin, nose along +z.
        gsh().player->transform().setPosition({0, 0, 0});
        gsh().player->transform().setRotation(glm::quat(1, 0, 0, 0));
        checkpoint = &world.createObject("Checkpoint");
    }
    /// Puts the checkpoint at `degrees` off the nose (positive: to the right), 100 units away.
    void placeAt(float degrees, float height = 0) {
        float r = glm::radians(degrees);
        float x = 100 * std::sin(r);
        if (std::abs(x) < 1e-3f)
            x = 0;  // dead ahead or behind lies on the centre plane
        checkpoint->transform().setPosition({x, height, 100 * std::cos(r)});
    }
    std::string visibleArrows() {
        std::string out;
        for (const char* a : {"rightUp", "leftup", "rightbottom", "leftBottom"}) {
            if (active(std::string("/ParkingUI/") + a))
                out += std::string(out.empty() ? "" : ",") + a;
        }
        return out;
    }
    sky::SceneObject* checkpoint = nullptr;
};

struct ArrowCase {
    float degrees;
    float height;
    const char* arrows;  // visible afterwards, starting from none
};

class ArrowTable : public Objectives, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTable, CheckpointBehindShowsOneLowerArrow) {
    placeAt(GetParam().degrees, GetParam().height);
    gsh().showDirectionArrow(checkpoint);
    EXPECT_EQ(visibleArrows(), GetParam().arrows);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, ArrowTable,
    ::testing::Values(ArrowCase{100, 0, "rightbottom"}, ArrowCase{80, 0, ""},
                      ArrowCase{-100, 0, "leftBottom"}, ArrowCase{-80, 0, ""},
                      ArrowCase{180, 0, "rightbottom"},    // behind on the centre plane: right
                      ArrowCase{90, 0, ""},                // exactly abeam is not behind
                      ArrowCase{-170, 500, "leftBottom"},  // far above and behind
                      ArrowCase{0, 0, ""}));

TEST_F(Objectives, ArrowStaysUntilTheOtherSideIsShown) {
    placeAt(-120);
    gsh().showDirectionArrow(checkpoint);
    EXPECT_EQ(visibleArrows(), "leftBottom");
    placeAt(-10);  // turned: the checkpoint lies ahead now
    gsh().showDirectionArrow(checkpoint);
    EXPECT_EQ(visibleArrows(), "leftBottom");
    placeAt(150);
    gsh().showDirectionArrow(checkpoint);
    EXPECT_EQ(visibleArrows(), "rightbottom");
    EXPECT_GT(gsh().checkpointOffset().x, 0);
}

TEST_F(Objectives, DirectionCheckRunsFourSecondsAfterSpawnThenEveryThree) {
    // The controller spawned the aeroplane one frame ago; put the checkpoint behind on the left.
    placeAt(-150);
    gsh().nextCheckpoint = checkpoint;
    run(3.8);
    EXPECT_EQ(visibleArrows(), "");
    run(0.3);
    EXPECT_EQ(visibleArrows(), "leftBottom");
    placeAt(150);
    run(2.8);
    EXPECT_EQ(visibleArrows(), "leftBottom");
    run(0.3);
    EXPECT_EQ(visibleArrows(), "rightbottom");
}

TEST_F(Objectives, DirectionCheckEndsWhenThereIsNoCheckpoint) {
    run(4.2);  // first check: no checkpoint, the repetition ends
    placeAt(150);
    gsh().nextCheckpoint = checkpoint;
    run(7);
    EXPECT_EQ(visibleArrows(), "");
}

TEST_F(Objectives, SecondaryObjectiveOpensWithItsTextAndCloses) {
    gsh().showSecondaryObjective(1);
    EXPECT_TRUE(active("/SecObjective"));
    EXPECT_EQ(text("/SecObjective/Body/Text"), "Follow the river");
    gsh().confirmSecondaryObjective();
    EXPECT_FALSE(active("/SecObjective"));
    gsh().showSecondaryObjective(5);  // no such text: logged, the dialog still opens
    EXPECT_TRUE(sky::log::capturedContains("secObjective has no text 5"));
}

TEST_F(GameplayFixture, LevelElevenOkSetsUpTheAeroplaneAndClosesLater) {
    startLevel(11);
    run(0.3);
    gsh().confirmObjective();
    EXPECT_FLOAT_EQ(obj("/gp2/ThrottleGroup/Bar").component<sky::ui::Scrollbar>()->value(),
                    0.67f);
    EXPECT_TRUE(active("/gp2/ThrottleGroup"));
    EXPECT_FALSE(active("/gp2/Steer"));
    EXPECT_FLOAT_EQ(flight()->maxEnginePower, 15);
    EXPECT_FLOAT_EQ(flight()->airBrakesEffect, 10);
    EXPECT_FLOAT_EQ(flight()->dragIncreaseFactor, 0.001f);
    EXPECT_TRUE(active("/Objective"));
    run(1.4);
    EXPECT_TRUE(active("/Objective"));
    run(0.2);
    EXPECT_FALSE(active("/Objective"));
    frames(1);
    EXPECT_TRUE(active("/gp1"));
}

TEST_F(GameplayFixture, PassengerLevelHandsTheSeatCameraToThePassengers) {
    configs[4] = LevelConfig{};
    configs[4].groundVehicleLevel = true;
    configs[4].usesBus = true;
    configs[4].hasPassengers = true;
    startLevel(4);
    gsh().confirmObjective();
    auto* passengers = obj("/Passengers").component<FakePassengers>();
    EXPECT_EQ(passengers->calls, 1);
    ASSERT_TRUE(passengers->Camera);
    EXPECT_EQ(passengers->Camera->name(), "SeatCamera");
    EXPECT_EQ(count("vehicleCameraUsable"), 1);

    configs[4].hasPassengers = false;
    startLevel(4);
    gsh().confirmObjective();
    EXPECT_EQ(obj("/Passengers").component<FakePassengers>()->calls, 0);
}

}  // namespace
