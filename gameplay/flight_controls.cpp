// Flight controls and the display: engine start, calibration, control mode, game speed,
// brakes, landing gear, and the altitude and speed readouts.
#include <cmath>
#include <string>

#include "app/packages/animator.h"
#include "app/input/input.h"
#include "app/ui/ui.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"

using sky::SceneObject;

namespace {

// A whole number, halves rounded away from zero.
std::string fixedNoDecimals(float v) {
    // For example, 2.5 gives "3" and -2.5 gives "-3".
    return std::to_string(std::llround(static_cast<double>(v)));
}

// Runs as a sequence and holds a plain pointer to the controller across the wait, so the
// controller must still exist when the wait ends.
sky::Sequence showButtonsAfter(GameplayController* self, float seconds) {
    co_await sky::waitSeconds(seconds);
    self->showGameplayButtons();
}

}  // namespace

// Without a player the propellers are skipped, but the buttons still change over.
void GameplayController::startEngine() {
    if (player) {
        // The hooks are interfaces, so each is turned back into its component before it can be
        // enabled.
        for (auto* animator : sky::findHooks<sky::PropellerAnimatorHooks>(*player)) {
            if (auto* c = sky::asComponent(animator))
                c->setEnabled(true);
        }
    }
    // Only levels 4 and 7 start the announcement sequence here.
    if (selectedLevel == 7 || selectedLevel == 4)
        startSequence(preTakeOffAnnouncement());
    // The buttons are found by position: child 1 appears and child 0 goes. Reordering the children
    // in the scene would swap the wrong ones.
    sky::setActive(sky::childPath(flightButtons.get(), {1}), true);
    sky::setActive(sky::childPath(flightButtons.get(), {0}), false);
    // The tutorial is told only on level 2 and only while its stored state is 0.
    if (storedInt(sky::keys::kTutorialState) == 0 && selectedLevel == 2 && firstFlightTutorial) {
        if (auto* tutorial = sky::findHook<sky::TutorialHooks>(*firstFlightTutorial)) {
            tutorial->setStartButtonPressed(true);
        }
    }
}

// Takes the sideways reading at this moment as the calibration. If there is no input service, the
// previous value is sent to the flight model again.
void GameplayController::calibrateTilt() {
    hideGameplayButtons();
    if (auto* in = world().service<sky::input::InputState>())
        tiltCalibration = in->acceleration().x;
    if (auto* model = flightModel())
        model->setTiltCalibration(tiltCalibration);
    // delayedControlsState: the buttons come back 4 s of game time later.
    startSequence(showButtonsAfter(this, 4));
}

// Flips between tilt and joystick. The throttle controls are shown only with tilt, and a null
// button merely leaves the sprite unchanged. The mode flag changes even when there is no player to
// carry the adapters.
void GameplayController::switchControls(SceneObject* button) {
    auto enableAdapter = [](auto* hook, bool on) {
        if (auto* c = sky::asComponent(hook))
            c->setEnabled(on);
    };
    sky::TiltControlHooks* tilt = player ? sky::findHook<sky::TiltControlHooks>(*player) : nullptr;
    sky::JoystickControlHooks* stick =
        player ? sky::findHook<sky::JoystickControlHooks>(*player) : nullptr;
    auto* image = button ? button->component<sky::ui::Image>() : nullptr;
    if (joystickMode) {
        joystickMode = false;
        sky::setActive(joystickControls, false);
        // The old adapter is switched off before the new one goes on, here and in the other
        // branch, so the two are not both enabled in between.
        enableAdapter(stick, false);
        enableAdapter(tilt, true);
        for (auto& c : throttleControls)
            sky::setActive(c, true);
        if (image)
            image->setSprite(tiltButtonSprite);
    } else {
        joystickMode = true;
        for (auto& c : throttleControls)
            sky::setActive(c, false);
        enableAdapter(tilt, false);
        enableAdapter(stick, true);
        if (image)
            image->setSprite(joystickSprite);
        sky::setActive(joystickControls, true);
    }
}

// Keeps the flag, the label and the world's time scale in step. The label is the button's first
// child; if it is missing, the speed still changes. At X2 the 4 s wait after a calibration lasts
// about 2 s of real time.
void GameplayController::toggleDoubleSpeed() {
    SceneObject* labelObject = sky::childPath(doubleSpeedButton.get(), {0});
    auto* label = labelObject ? labelObject->component<sky::ui::Text>() : nullptr;
    if (doubleSpeed) {
        doubleSpeed = false;
        if (label)
            label->setText("X1");
        world().setTimeScale(1);
    } else {
        doubleSpeed = true;
        if (label)
            label->setText("X2");
        world().setTimeScale(2);
    }
}

// Braking also pulls the throttle bar to zero, and releaseBrakes does not bring the earlier
// throttle back.
void GameplayController::applyBrakes() {
    if (auto* model = flightModel())
        model->setAirBrakes(true);
    if (throttleBar) {
        if (auto* bar = throttleBar->component<sky::ui::Scrollbar>())
            bar->setValue(0);
    }
}

void GameplayController::releaseBrakes() {
    if (auto* model = flightModel())
        model->setAirBrakes(false);
}

void GameplayController::toggleLandingGear() {
    // The flag flips before the player check, so it changes even when no gear can follow it.
    landingGearRaised = !landingGearRaised;
    if (!player)
        return;
    if (auto* gear = sky::findHook<sky::LandingGearHooks>(*player))
        gear->setGearRaised(landingGearRaised);
}

void GameplayController::showReadouts() {
    auto* slider = altitudeSlider ? altitudeSlider->component<sky::ui::Slider>() : nullptr;
    if (player && flightLevel()) {
        if (auto* model = flightModel()) {
            float altitude = model->altitudeReading();
            if (slider)
                slider->setValue(altitude);
            if (auto* t = altitudeText.get())
                t->setText(fixedNoDecimals(altitude));
            if (auto* t = speedText.get())
                t->setText(fixedNoDecimals(model->doubleSpeedReading()));
        }
    }
    // The test reads the slider, not the model, so it also runs on the slider's last value when no
    // flight model was found. A value of exactly 100 does not trigger it.
    if (slider && slider->value() > 100)
        checkAltitude();
}

// Called on every refresh above the threshold. Enabling the animation again is harmless, and a
// hidden button gets no hint.
void GameplayController::checkAltitude() {
    if (!landingGearButton || !landingGearButton->activeSelf())
        return;
    // The hint is the button's animation.
    if (auto* hint = landingGearButton->component<sky::Animator>())
        hint->setEnabled(true);
}
