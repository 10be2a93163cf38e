// Flight controls: game speed against pause and resume, brakes, control mode, landing gear,
// calibration, engine start and the altitude display.
#include <gtest/gtest.h>

#include "tests/gameplay/gameplay_fixture.h"

namespace {

// One step of a press sequence and what must hold after it.
struct Step {
    // Wait lets 0.75 s pass, long enough for the delayed slow-down after a pause; the other three
    // call the controller once.
    enum Action { Speed, Pause, Resume, Wait } action;
    double scale;       // time scale afterwards
    const char* label;  // speed label afterwards
    bool doubleSpeed;
};

class FlightControls : public GameplayFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because startLevel works on what it builds.
        GameplayFixture::SetUp();
        startLevel(1, 1);
    }
    std::string speedLabel() { return text("/SpeedButton/Label"); }

    // Plays the steps in order and checks time scale, flag and label after each one, so a wrong
    // state is caught at the step that caused it.
    void runSteps(const std::vector<Step>& steps) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            switch (s.action) {
                case Step::Speed:
                    gsh().toggleDoubleSpeed();
                    break;
                case Step::Pause:
                    gsh().pauseGame();
                    break;
                case Step::Resume:
                    gsh().resumeGame();
                    break;
                case Step::Wait:
                    run(0.75);
                    break;
            }
            // Adds the step's index to any failure message until the end of this pass.
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_DOUBLE_EQ(world.timeScale(), s.scale);
            EXPECT_EQ(gsh().doubleSpeed, s.doubleSpeed);
            EXPECT_EQ(speedLabel(), s.label);
        }
    }
};

TEST_F(FlightControls, SpeedButtonTwiceReturnsToNormal) {
    runSteps({{Step::Speed, 2, "X2", true}, {Step::Speed, 1, "X1", false}});
    EXPECT_EQ(speedLabel(), "X1");
}

TEST_F(FlightControls, PauseWithDoubleSpeedThenResumeRunsAtNormalSpeed) {
    // Pausing leaves the scale at 2 until the wait lets the slow-down happen. Resuming then sets
    // 1, not 2, while the flag and the label still say double speed.
    runSteps({{Step::Speed, 2, "X2", true},
              {Step::Pause, 2, "X2", true},
              {Step::Wait, GameplayController::kNearPauseTimeScale, "X2", true},
              {Step::Resume, 1, "X2", true},
              {Step::Wait, 1, "X2", true}});
    EXPECT_EQ(speedLabel(), "X2");
    // The flag is still true after the resume, so this press only clears it and the scale stays 1.
    // The next press sets it again and gives 2.
    gsh().toggleDoubleSpeed();
    EXPECT_EQ(speedLabel(), "X1");
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    gsh().toggleDoubleSpeed();
    EXPECT_EQ(speedLabel(), "X2");
    EXPECT_DOUBLE_EQ(world.timeScale(), 2);
}

TEST_F(FlightControls, ResumeBeforeTheNearPauseStepCancelsIt) {
    gsh().pauseGame();
    // At 0.2 s the slow-down has not happened yet. The full second after the resume would reveal
    // one that was still pending.
    run(0.2);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
    gsh().resumeGame();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
}

TEST_F(FlightControls, PausingTwiceThenResumingRunsAtNormalSpeed) {
    gsh().pauseGame();
    run(0.3);
    // Pausing again must not leave a second slow-down behind; the last second of running would
    // show it taking effect after the resume.
    gsh().pauseGame();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), GameplayController::kNearPauseTimeScale);
    gsh().resumeGame();
    run(1.0);
    EXPECT_DOUBLE_EQ(world.timeScale(), 1);
}

TEST_F(FlightControls, BackKeyPausesAlsoOverTheResultDialog) {
    // Feeds a real key press through the input system, and the next frame reacts to it, so the
    // path from key to pause is covered and not just pauseGame().
    input->update(std::vector<sky::InputEvent>{{.type = sky::InputEvent::Type::KeyDown,
                                                .key = sky::Key::Escape}},
                  1.f / 60);
    world.frame(kFrame);
    EXPECT_TRUE(active("/Pause"));
    EXPECT_TRUE(active("/Pause/FlightPart/FlightKeys"));
    EXPECT_EQ(designEvents.back(), "Game Paused:Level1");
    EXPECT_TRUE(
        sky::log::capturedContains("Interstitial Call Sent Now Show Ad = Pause Interstitial"));
    gsh().resumeGame();
    gsh().failLevel();
    gsh().pauseGame();
    EXPECT_TRUE(active("/Pause"));
    EXPECT_TRUE(active("/LevelFail"));
}

TEST_F(FlightControls, FocusLossPausesOnceAndNotAfterTheLevelEnded) {
    gsh().pauseOnFocusLoss();
    EXPECT_TRUE(active("/Pause"));
    gsh().pauseOnFocusLoss();
    // Still one event, so the second focus loss did not pause again. The count also stays at 1
    // after the level has been completed.
    EXPECT_EQ(designEvents.size(), 1u);
    gsh().resumeGame();
    gsh().completeLevel();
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
    // Moved while the brakes are on, so 0.4 afterwards shows that releasing neither brings back
    // 0.8 nor closes the throttle again.
    bar->setValue(0.4f);
    gsh().releaseBrakes();
    EXPECT_FALSE(flight()->brakes);
    EXPECT_FLOAT_EQ(bar->value(), 0.4f);
}

TEST_F(FlightControls, ChangeControlsSwapsAdaptersControlsAndPicture) {
    auto* tilt = gsh().player->component<FakeTiltControl>();
    auto* stick = gsh().player->component<FakeJoystickControl>();
    sky::SceneObject* button = &obj("/ModeButton");
    // The pressed button is passed along because the picture that changes is its own.
    gsh().switchControls(button);
    EXPECT_TRUE(gsh().joystickMode);
    EXPECT_TRUE(stick->enabled());
    EXPECT_FALSE(tilt->enabled());
    EXPECT_TRUE(active("/Joystick"));
    EXPECT_FALSE(active("/ThrottleControl"));
    EXPECT_EQ(button->component<sky::ui::Image>()->spriteName(), "textures/joystick.png");
    gsh().switchControls(button);
    EXPECT_FALSE(gsh().joystickMode);
    EXPECT_FALSE(stick->enabled());
    EXPECT_TRUE(tilt->enabled());
    EXPECT_FALSE(active("/Joystick"));
    EXPECT_TRUE(active("/ThrottleControl"));
    EXPECT_EQ(button->component<sky::ui::Image>()->spriteName(), "textures/tilt.png");
}

TEST_F(FlightControls, GearButtonTogglesAndPassesTheNewState) {
    // Read instead of assumed, so the test holds for either starting state: two presses end where
    // they began, with one gear call each.
    bool start = gsh().landingGearRaised;
    gsh().toggleLandingGear();
    EXPECT_EQ(flight()->gearRaised, !start);
    gsh().toggleLandingGear();
    EXPECT_EQ(flight()->gearRaised, start);
    EXPECT_EQ(flight()->gearCalls, 2);
}

TEST_F(FlightControls, CalibrationFeedsTheTiltAndHidesButtonsForFourGameSeconds) {
    // Shown first, or the check that calibration hides the buttons could pass without it doing so.
    gsh().showGameplayButtons();
    gsh().calibrateTilt();
    EXPECT_FLOAT_EQ(flight()->accel, input->acceleration().x);
    EXPECT_FALSE(active("/gp1"));
    world.setTimeScale(2);  // game time runs twice as fast: about 2 s of real time
    // At double speed 1.9 s is 3.8 s of game time, and 0.2 s more makes 4.2 s, on either side of
    // the four-second mark.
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
    // The texts are rounded, not cut off: 87.5 shows as 88 and 120.4 as 120, while the slider
    // keeps the fraction.
    EXPECT_EQ(text("/Canvas/AltitudeText"), "88");
    EXPECT_EQ(text("/Canvas/SpeedText"), "120");
    EXPECT_FLOAT_EQ(obj("/Altitude").component<sky::ui::Slider>()->value(), 87.5f);
}

// Derives straight from GameplayFixture, because FlightControls would already have started level
// 1.
class TutorialLevel : public GameplayFixture {};

TEST_F(TutorialLevel, LevelTwoStartsEngineOnOkUntilTutorialFinished) {
    startLevel(2);
    gsh().confirmObjective();
    frames(1);
    EXPECT_TRUE(active("/gp3/Flying"));
    EXPECT_TRUE(obj("/Tutorial").component<FakeTutorial>()->startButtonPressed);

    // Written before the level starts again, so that the tutorial already counts as finished and
    // confirming the objective no longer starts the engine.
    store->setInt("TutorialState", 1);
    startLevel(2);
    gsh().confirmObjective();
    frames(1);
    EXPECT_FALSE(active("/gp3/Flying"));
    EXPECT_FALSE(obj("/Tutorial").component<FakeTutorial>()->startButtonPressed);
}

}  // namespace
