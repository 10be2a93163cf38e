// Flight controls: game speed against pause and resume, brakes, control mode, landing gear,
// calibration, engine start and the altitude display.
#include <gtest/gtest.h>

#include "tests/gameplay/gameplay_fixture.h"

namespace {

// One step of a press sequence and what must hold after it.
struct Step {
    enum Action { Speed, Pause, Resume, Wait } action;
    double scale;       // time scale afterwards
    const char* label;  // speed label afterwards
    bool time2x;
};

class FlightControls : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        startLevel(1, 1);
    }
    std::string speedLabel() { return text("/SpeedButton/Label"); }

    void runSteps(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            switch (s.action) {
                case Step::Speed:
                    gsh().timeSpeedButton_Handler();
                    break;
                case Step::Pause:
                    gsh().pause_game_play();
                    break;
                case Step::Resume:
                    gsh().resume_game_play();
                    break;
                case Step::Wait:
                    run(0.75);
                    break;
            }
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_DOUBLE_EQ(world.timeScale(), s.scale);
            EXPECT_EQ(gsh().time2x, s.time2x);
            EXPECT_EQ(speedLabel(), s.label);
        }
    }
};

TEST_F(FlightControls, SpeedButtonTwiceReturnsToNormal) {
    runSteps({{Step::Speed, 2, "X2", true}, {Step::Speed, 1, "X1", false}});
    EXPECT_EQ(speedLabel(), "X1");
}

TEST_F(FlightControls, PauseWithDoubleSpeedThenResumeRunsAtNormalSpeed) {
    runSteps({{Step::Speed, 2, "X2", true},
              {Step::Pause, 2, "X2", true},
              {Step::Wait, Gameplay_Script_Handler::kNearPauseTimeScale, "X2", true},
              {Step::Resume, 1, "X2", true},
              {Step::Wait, 1, "X2", true}});
    EXPECT_EQ(speedLabel(), "X2");
    gsh().timeSpeedButton_Handler();
    EXPECT_EQ(speedLabel(), "X1");
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    gsh().timeSpeedButton_Handler();
    EXPECT_EQ(speedLabel(), "X2");
    EXPECT_DOUBLE_EQ(world.timeScale(), 2);
}

TEST_F(FlightControls, ResumeBeforeTheNearPauseStepCancelsIt) {
    gsh().pause_game_play();
    run(0.2);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    gsh().resume_game_play();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
}

TEST_F(FlightControls, PausingTwiceThenResumingRunsAtNormalSpeed) {
    gsh().pause_game_play();
    run(0.3);
    gsh().pause_game_play();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), Gameplay_Script_Handler::kNearPauseTimeScale);
    gsh().resume_game_play();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
}

TEST_F(FlightControls, BackKeyPausesAlsoOverTheResultDialog) {
    input->update(std::vector<sky::InputEvent>{{.type = sky::InputEvent::Type::KeyDown,
                                                .key = sky::Key::Escape}},
                  1.f / 60);
    world.frame(kFrame);
    EXPECT_TRUE(active("/Pause"));
    EXPECT_TRUE(active("/Pause/FlightPart/FlightKeys"));
    EXPECT_EQ(designEvents.back(), "Game Paused:Level1");
    EXPECT_TRUE(
        sky::log::capturedContains("Interstitial Call Sent Now Show Ad = Pause Interstitial"));
    gsh().resume_game_play();
    gsh().level_fail_dailoug();
    gsh().pause_game_play();
    EXPECT_TRUE(active("/Pause"));
    EXPECT_TRUE(active("/LevelFail"));
}

TEST_F(FlightControls, FocusLossPausesOnceAndNotAfterTheLevelEnded) {
    gsh().pauseOnFocusLoss();
    EXPECT_TRUE(active("/Pause"));
    gsh().pauseOnFocusLoss();
    EXPECT_EQ(designEvents.size(), 1u);
    gsh().resume_game_play();
    gsh().level_complete_dailoug();
    gsh().pauseOnFocusLoss();
    EXPECT_FALSE(active("/Pause"));
    EXPECT_EQ(designEvents.size(), 1u);
}

TEST_F(FlightControls, BrakingClosesTheThrottleAndReleasingKeepsIt) {
    auto* bar = obj("/Throttle").component<sky::ui::Scrollbar>();
    bar->setValue(0.8f);
    gsh().applyBrakes();
    EXPECT_TRUE(flight()->brakes);
    EXPECT_FLOAT_EQ(bar->value(), 0);
    bar->setValue(0.4f);
    gsh().disableBrakes();
    EXPECT_FALSE(flight()->brakes);
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
}

TEST_F(FlightControls, ChangeControlsSwapsAdaptersControlsAndPicture) {
    auto* tilt = gsh().player->component<FakeTiltControl>();
    auto* stick = gsh().player->component<FakeJoystickControl>();
    sky::SceneObject* button = &obj("/ModeButton");
    gsh().ChangeControls(button);
    EXPECT_TRUE(gsh().isJoystick);
    EXPECT_TRUE(stick->enabled());
    EXPECT_FALSE(tilt->enabled());
    EXPECT_TRUE(active("/Joystick"));
    EXPECT_FALSE(active("/ThrottleControl"));
    EXPECT_EQ(button->component<sky::ui::Image>()->spriteName(), "textures/joystick.png");
    gsh().ChangeControls(button);
    EXPECT_FALSE(gsh().isJoystick);
    EXPECT_FALSE(stick->enabled());
    EXPECT_TRUE(tilt->enabled());
    EXPECT_FALSE(active("/Joystick"));
    EXPECT_TRUE(active("/ThrottleControl"));
    EXPECT_EQ(button->component<sky::ui::Image>()->spriteName(), "textures/tilt.png");
}

TEST_F(FlightControls, GearButtonTogglesAndPassesTheNewState) {
    bool start = gsh().landingGearOn;
    gsh().landingGearState();
    EXPECT_EQ(flight()->gearRaised, !start);
    gsh().landingGearState();
    EXPECT_EQ(flight()->gearRaised, start);
    EXPECT_EQ(flight()->gearCalls, 2);
}

TEST_F(FlightControls, CalibrationFeedsTheTiltAndHidesButtonsForFourGameSeconds) {
    gsh().show_all_game_play_buttons();
    gsh().callibrateAirplane();
    EXPECT_FLOAT_EQ(flight()->accel, input->acceleration().x);
    EXPECT_FALSE(active("/gp1"));
    world.setTimeScale(2);  // game time runs twice as fast: about 2 s of real time
    run(1.9);
    EXPECT_FALSE(active("/gp1"));
    run(0.2);
    EXPECT_TRUE(active("/gp1"));
}

TEST_F(FlightControls, EngineStartSpinsPropellersAndSwapsTheStartControl) {
    gsh().startEngine();
    for (auto* p : gsh().player->componentsOfType<FakePropeller>())
        EXPECT_TRUE(p->enabled());
    EXPECT_TRUE(active("/gp3/Flying"));
    EXPECT_FALSE(active("/gp3/StartEngine"));
}

TEST_F(FlightControls, DisplayShowsWholeNumbersOfAltitudeAndSpeed) {
    flight()->altitude = 87.5f;
    flight()->doubleSpeed = 120.4f;
    frames(1);
    EXPECT_EQ(text("/Canvas/AltitudeText"), "88");
    EXPECT_EQ(text("/Canvas/SpeedText"), "120");
    EXPECT_FLOAT_EQ(obj("/Altitude").component<sky::ui::Slider>()->value(), 87.5f);
}

class TutorialLevel : public GameplayFixture {};

TEST_F(TutorialLevel, LevelTwoStartsEngineOnOkUntilTutorialFinished) {
    startLevel(2);
    gsh().Ok_dailoug_pressed();
    frames(1);
    EXPECT_TRUE(active("/gp3/Flying"));
    EXPECT_TRUE(obj("/Tutorial").component<FakeTutorial>()->clickStartButton);

    store->setInt("TutorialState", 1);
    startLevel(2);
    gsh().Ok_dailoug_pressed();
    frames(1);
    EXPECT_FALSE(active("/gp3/Flying"));
    EXPECT_FALSE(obj("/Tutorial").component<FakeTutorial>()->clickStartButton);
}

}  // namespace
