// Objective dialogs, the direction check that points an arrow at the next checkpoint when it
// lies behind the aeroplane, and the timing of the cabin announcements.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "app/ui/ui.h"
#include "core/flight_hooks.h"
#include "gameplay/gameplay_controller.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"

using sky::SceneObject;

namespace {

// Both objective dialogs keep their label at the same child path, {1, 1}. A missing holder is
// passed over silently, while a holder without a Text is logged as a layout error.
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

void GameplayController::showObjective() {
    // Level 3's intro shows the objective over its last titles and the level start shows it
    // again when the intro's time is up: once answered, it does not come back.
    if (objectiveConfirmed_)
        return;
    // Texts count from 0 and levels from 1, so level 1 shows entry 0. Without a matching text the
    // dialog still opens, because confirming it is what brings up the controls.
    int index = selectedLevel - 1;
    if (index >= 0 && index < static_cast<int>(objectiveTexts.size())) {
        setObjectiveText(objectiveTexts[static_cast<std::size_t>(index)]);
    } else {
        sky::log::error("Gameplay_Script_Handler: objectiveText has no text for level " +
                        std::to_string(selectedLevel));
    }
    sky::setActive(objectiveDialog, true);
}

void GameplayController::setObjectiveText(const std::string& temp) {
    writeDialogText(objectiveDialog.get(), temp);
}

void GameplayController::confirmObjective() {
    // Set before anything else, so that a later showObjective() from the loading sequence finds
    // the objective answered and leaves the dialog closed.
    objectiveConfirmed_ = true;
    if (levelConfig().hasPassengers) {
        if (auto* passengers = sky::PassengerHooks::current()) {
            passengers->setPassengerCamera(sky::childPath(playerVehicle.get(), {0}));
        }
    }
    if (vehicleCamera) {
        sky::GameServices::call(world(), &sky::GameServices::setVehicleCameraUsable, "setVehicleCameraUsable",
                                *vehicleCamera, true);
    }
    // Level 11 sets its own flight values and keeps the dialog open a little longer. The early
    // return matters: confirmObjectiveAfterDelay() closes the dialog, clicks and shows the buttons
    // itself.
    if (selectedLevel == 11) {
        if (auto* model = flightModel()) {
            model->setMaxEnginePower(15);
            model->setAirBrakesEffect(10);
            model->setDragIncreaseFactor(0.001f);
        }
        startSequence(confirmObjectiveAfterDelay());
        return;
    }
    sky::setActive(objectiveDialog, false);
    click();
    startSequence(showGameplayButtonsAfter(0));
}

// Swaps the first group of the controls panel for the second and sets its scrollbar to 0.67 while
// the dialog is still open. After 1.5 seconds it ends with the same three steps as the ordinary
// confirmation.
sky::Sequence GameplayController::confirmObjectiveAfterDelay() {
    sky::setActive(sky::childPath(controlsPanel.get(), {0}), false);
    SceneObject* throttleGroup = sky::childPath(controlsPanel.get(), {1});
    sky::setActive(throttleGroup, true);
    if (SceneObject* bar = sky::childPath(throttleGroup, {3})) {
        if (auto* scrollbar = bar->component<sky::ui::Scrollbar>())
            scrollbar->setValue(0.67f);
    }
    co_await sky::waitSeconds(1.5);
    sky::setActive(objectiveDialog, false);
    click();
    startSequence(showGameplayButtonsAfter(0));
}

void GameplayController::showSecondaryObjective(int temp) {
    sky::setActive(secondaryObjectiveDialog, true);
    setSecondaryObjectiveText(temp);
}

void GameplayController::setSecondaryObjectiveText(int temp) {
    // Here the number is a direct index from 0, not a level number. One outside the list keeps the
    // previous text, though the dialog has already been opened.
    if (temp < 0 || temp >= static_cast<int>(secondaryObjectiveTexts.size())) {
        sky::log::error("Gameplay_Script_Handler: secObjective has no text " +
                        std::to_string(temp));
        return;
    }
    writeDialogText(secondaryObjectiveDialog.get(), secondaryObjectiveTexts[static_cast<std::size_t>(temp)]);
}

void GameplayController::confirmSecondaryObjective() {
    sky::setActive(secondaryObjectiveDialog, false);
    click();
}

// --- direction check ----------------------------------------------------------------------------

sky::Sequence GameplayController::watchCheckpointDirection(float delay) {
    for (;;) {
        // spawnPlane() passes 4 and each later round waits 3, so the checks come about 4, 7 and 10
        // seconds after the spawn.
        co_await sky::waitSeconds(delay);
        // No checkpoint or no display: this check does nothing and the repetition ends.
        if (!nextCheckpoint || !parkingPanelHooks())
            co_return;
        showDirectionArrow(nextCheckpoint.get());
        delay = 3;
    }
}

void GameplayController::showDirectionArrow(SceneObject* targetSet) {
    if (!targetSet || !player)
        return;
    float angle = angleToTarget(targetSet, player.get());
    // An arrow appears when the checkpoint lies more than 90 degrees off the nose, that is, behind
    // the player. At exactly 90 there is none.
    if (angle <= 90)
        return;
    auto* display = parkingPanelHooks();
    if (!display)
        return;
    // 2 is passed for a target on the right and 3 for one on the left.
    display->showDirectionArrow(targetIsOnRight(targetSet) ? 2 : 3);
}

// Angle in degrees between the forward direction of vec2 and the line from vec2 to vec1, so the
// viewer goes second. A target straight ahead gives 0 and one straight behind gives 180. A missing
// object or two equal positions also give 0, which showDirectionArrow() treats as ahead.
float GameplayController::angleToTarget(SceneObject* vec1, SceneObject* vec2) const {
    if (!vec1 || !vec2)
        return 0;
    glm::vec3 towards = vec1->transform().position() - vec2->transform().position();
    glm::vec3 forward = vec2->transform().forward();
    float lengths = glm::length(towards) * glm::length(forward);
    if (lengths <= 1e-15f)
        return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN; the clamp
    // prevents that.
    float cosine = std::clamp(glm::dot(towards, forward) / lengths, -1.f, 1.f);
    return glm::degrees(std::acos(cosine));
}

bool GameplayController::targetIsOnRight(SceneObject* target) {
    if (!target || !player)
        return true;
    // In the player's local space the sign of x gives the side whatever the heading. An x of 0,
    // such as a target straight behind, counts as right.
    checkpointOffset_ = player->transform().inverseTransformPoint(target->transform().position());
    return checkpointOffset_.x >= 0;
}

// --- announcements
// ---------------------------------------------------------------------------------

void GameplayController::startCabinAnnouncements() {
    // Levels 9 and 12 start watching the altitude at once and level 10 after 10 seconds; other
    // levels start no announcement here.
    if (selectedLevel == 9 || selectedLevel == 12) {
        startSequence(inFlightAnnouncement());
    } else if (selectedLevel == 10) {
        invokeAfter(10, [this] { startSequence(inFlightAnnouncement()); });
    }
}

sky::Sequence GameplayController::inFlightAnnouncement() {
    co_await sky::waitUntil([this] {
        auto* model = flightModel();
        // A missing flight model counts as not high enough, so the wait goes on until one exists
        // and reads above 600.
        return model && model->altitudeReading() > 600;
    });
    if (auto* voice = cabinAnnouncements.get())
        voice->playInFlight();
}

sky::Sequence GameplayController::preTakeOffAnnouncement() {
    co_await sky::waitSeconds(3);
    if (auto* voice = cabinAnnouncements.get())
        voice->playPreTakeOff();
}
