// Objective dialogs, the direction check that points an arrow at the next checkpoint when it
// lies behind the aeroplane, and the timing of the cabin announcements.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/ui/ui.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"

using sky::SceneObject;

namespace {

void writeDialogText(SceneObject* dialog, const std::string& text) {
    SceneObject* holder = sky::childPath(dialog, {1, 1});
    auto* label = holder ? holder->component<sky::ui::Text>() : nullptr;
    if (label) {
        label->setText(text);
    } else if (holder) {
        sky::log::error("scene layout: '" + holder->name() + "' has no Text for the objective");
    }
}

}  // namespace

void Gameplay_Script_Handler::initializeObjective_Text() {
    int index = selectedLevel_Prefs - 1;
    if (index >= 0 && index < static_cast<int>(objectiveText.size())) {
        objective_text(objectiveText[static_cast<std::size_t>(index)]);
    } else {
        sky::log::error("Gameplay_Script_Handler: objectiveText has no text for level " +
                        std::to_string(selectedLevel_Prefs));
    }
    sky::setActive(objective_dailoug, true);
}

void Gameplay_Script_Handler::objective_text(const std::string& temp) {
    writeDialogText(objective_dailoug.get(), temp);
}

void Gameplay_Script_Handler::Ok_dailoug_pressed() {
    if (levelConfig().arepassenger) {
        if (auto* passengers = sky::PassengerHooks::current()) {
            passengers->setPassengerCamera(sky::childPath(playerbus.get(), {0}));
        }
    }
    if (vehicleCamera) {
        sky::GameServices::call(world(), &sky::GameServices::setVehicleCameraUsable, "setVehicleCameraUsable",
                                *vehicleCamera, true);
    }
    if (selectedLevel_Prefs == 11) {
        if (auto* model = flightModel()) {
            model->setMaxEnginePower(15);
            model->setAirBrakesEffect(10);
            model->setDragIncreaseFactor(0.001f);
        }
        startSequence(minor_delayinobjective());
        return;
    }
    sky::setActive(objective_dailoug, false);
    click();
    startSequence(disable_game_play_buttons_on_start(0));
}

sky::Sequence Gameplay_Script_Handler::minor_delayinobjective() {
    sky::setActive(sky::childPath(gp_2.get(), {0}), false);
    SceneObject* throttleGroup = sky::childPath(gp_2.get(), {1});
    sky::setActive(throttleGroup, true);
    if (SceneObject* bar = sky::childPath(throttleGroup, {3})) {
        if (auto* scrollbar = bar->component<sky::ui::Scrollbar>())
            scrollbar->setValue(0.67f);
    }
    co_await sky::waitSeconds(1.5);
    sky::setActive(objective_dailoug, false);
    click();
    startSequence(disable_game_play_buttons_on_start(0));
}

void Gameplay_Script_Handler::openSecondaryObjective(int temp) {
    sky::setActive(secObjective_dailoug, true);
    objective_textSec(temp);
}

void Gameplay_Script_Handler::objective_textSec(int temp) {
    if (temp < 0 || temp >= static_cast<int>(secObjective.size())) {
        sky::log::error("Gameplay_Script_Handler: secObjective has no text " +
                        std::to_string(temp));
        return;
    }
    writeDialogText(secObjective_dailoug.get(), secObjective[static_cast<std::size_t>(temp)]);
}

void Gameplay_Script_Handler::Ok_dailoug_pressedSec() {
    sky::setActive(secObjective_dailoug, false);
    click();
}

// --- direction check ----------------------------------------------------------------------------

sky::Sequence Gameplay_Script_Handler::CheckPointDirection(float delay) {
    for (;;) {
        co_await sky::waitSeconds(delay);
        // No checkpoint or no display: this check does nothing and the repetition ends.
        if (!nextcheckpointtransorm || !parkingDisplay())
            co_return;
        SetHitDirection(nextcheckpointtransorm.get());
        delay = 3;
    }
}

void Gameplay_Script_Handler::SetHitDirection(SceneObject* targetSet) {
    if (!targetSet || !player)
        return;
    float angle = AngleBetweenTwoVectors(targetSet, player.get());
    if (angle <= 90)
        return;
    auto* display = parkingDisplay();
    if (!display)
        return;
    display->SetHitDirection(DetermineEnemyDirection(targetSet) ? 2 : 3);
}

float Gameplay_Script_Handler::AngleBetweenTwoVectors(SceneObject* vec1, SceneObject* vec2) const {
    if (!vec1 || !vec2)
        return 0;
    glm::vec3 towards = vec1->transform().position() - vec2->transform().position();
    glm::vec3 forward = vec2->transform().forward();
    float lengths = glm::length(towards) * glm::length(forward);
    if (lengths <= 1e-15f)
        return 0;
    float cosine = std::clamp(glm::dot(towards, forward) / lengths, -1.f, 1.f);
    return glm::degrees(std::acos(cosine));
}

bool Gameplay_Script_Handler::DetermineEnemyDirection(SceneObject* target) {
    if (!target || !player)
        return true;
    relativePoint = player->transform().inverseTransformPoint(target->transform().position());
    return relativePoint.x >= 0;
}

// --- announcements
// ---------------------------------------------------------------------------------

void Gameplay_Script_Handler::StartingVoiceOver() {
    if (selectedLevel_Prefs == 9 || selectedLevel_Prefs == 12) {
        startSequence(midFlightVoiceOver());
    } else if (selectedLevel_Prefs == 10) {
        invokeAfter(10, [this] { startSequence(midFlightVoiceOver()); });
    }
}

sky::Sequence Gameplay_Script_Handler::midFlightVoiceOver() {
    co_await sky::waitUntil([this] {
        auto* model = flightModel();
        return model && model->altitudeReading() > 600;
    });
    if (auto* voice = VoiceOvers.get())
        voice->playPostTakeOff_Meal();
}

sky::Sequence Gameplay_Script_Handler::playPreTakeOFF() {
    co_await sky::waitSeconds(3);
    if (auto* voice = VoiceOvers.get())
        voice->playPreTakeOff();
}
