// Flight controls and the display: engine start, calibration, control mode, game speed,
// brakes, landing gear, and the altitude and speed readouts.
#include <cmath>
#include <string>

#include "app/packages/animator.h"
#include "app/input/input.h"
#include "app/ui/ui.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"

using sky::SceneObject;

namespace {

// A whole number, halves rounded away from zero.
std::string fixedNoDecimals(float v) {
    return std::to_string(std::llround(static_cast<double>(v)));
}

sky::Sequence showButtonsAfter(Gameplay_Script_Handler* self, float seconds) {
    co_await sky::waitSeconds(seconds);
    self->show_all_game_play_buttons();
}

}  // namespace

void Gameplay_Script_Handler::startEngine() {
    if (player) {
        for (auto* animator : sky::findHooks<sky::PropellerAnimatorHooks>(*player)) {
            if (auto* c = sky::asComponent(animator))
                c->setEnabled(true);
        }
    }
    if (selectedLevel_Prefs == 7 || selectedLevel_Prefs == 4)
        startSequence(playPreTakeOFF());
    sky::setActive(sky::childPath(gp_3.get(), {1}), true);
    sky::setActive(sky::childPath(gp_3.get(), {0}), false);
    if (storedInt(sky::keys::kTutorialState) == 0 && selectedLevel_Prefs == 2 && tutorialScript) {
        if (auto* tutorial = sky::findHook<sky::TutorialHooks>(*tutorialScript)) {
            tutorial->setClickStartButton(true);
        }
    }
}

void Gameplay_Script_Handler::callibrateAirplane() {
    hide_all_game_play_buttons();
    if (auto* in = world().service<sky::input::InputState>())
        initialAccelVal = in->acceleration().x;
    if (auto* model = flightModel())
        model->SetInitialAccelValue(initialAccelVal);
    // delayedControlsState: the buttons come back 4 s of game time later.
    startSequence(showButtonsAfter(this, 4));
}

void Gameplay_Script_Handler::ChangeControls(SceneObject* button) {
    auto enableAdapter = [this](auto* hook, bool on) {
        if (auto* c = sky::asComponent(hook))
            c->setEnabled(on);
    };
    sky::TiltControlHooks* tilt = player ? sky::findHook<sky::TiltControlHooks>(*player) : nullptr;
    sky::JoystickControlHooks* stick =
        player ? sky::findHook<sky::JoystickControlHooks>(*player) : nullptr;
    auto* image = button ? button->component<sky::ui::Image>() : nullptr;
    if (isJoystick) {
        isJoystick = false;
        sky::setActive(joystickControls, false);
        enableAdapter(stick, false);
        enableAdapter(tilt, true);
        for (auto& c : airplanethrottlecontrols)
            sky::setActive(c, true);
        if (image)
            image->setSprite(tiltbuttonsprite);
    } else {
        isJoystick = true;
        for (auto& c : airplanethrottlecontrols)
            sky::setActive(c, false);
        enableAdapter(tilt, false);
        enableAdapter(stick, true);
        if (image)
            image->setSprite(joysticksprite);
        sky::setActive(joystickControls, true);
    }
}

void Gameplay_Script_Handler::timeSpeedButton_Handler() {
    SceneObject* labelObject = sky::childPath(timeSpeedButton.get(), {0});
    auto* label = labelObject ? labelObject->component<sky::ui::Text>() : nullptr;
    if (time2x) {
        time2x = false;
        if (label)
            label->setText("X1");
        world().setTimeScale(1);
    } else {
        time2x = true;
        if (label)
            label->setText("X2");
        world().setTimeScale(2);
    }
}

void Gameplay_Script_Handler::applyBrakes() {
    if (auto* model = flightModel())
        model->applyingBrakes(true);
    if (throttleBar) {
        if (auto* bar = throttleBar->component<sky::ui::Scrollbar>())
            bar->setValue(0);
    }
}

void Gameplay_Script_Handler::disableBrakes() {
    if (auto* model = flightModel())
        model->applyingBrakes(false);
}

void Gameplay_Script_Handler::landingGearState() {
    landingGearOn = !landingGearOn;
    if (!player)
        return;
    if (auto* gear = sky::findHook<sky::LandingGearHooks>(*player))
        gear->changeLandingState(landingGearOn);
}

void Gameplay_Script_Handler::showAlltitude() {
    auto* slider = altitudeSlider ? altitudeSlider->component<sky::ui::Slider>() : nullptr;
    if (player && airplaneLevel()) {
        if (auto* model = flightModel()) {
            float altitude = model->altitudeReading();
            if (slider)
                slider->setValue(altitude);
            if (auto* t = attitudeVal.get())
                t->setText(fixedNoDecimals(altitude));
            if (auto* t = speedval.get())
                t->setText(fixedNoDecimals(model->doubleSpeedReading()));
        }
    }
    if (slider && slider->value() > 100)
        checkAltitude();
}

void Gameplay_Script_Handler::checkAltitude() {
    if (!landingGear_Button || !landingGear_Button->activeSelf())
        return;
    // The hint is the button's animation.
    if (auto* hint = landingGear_Button->component<sky::Animator>())
        hint->setEnabled(true);
}
