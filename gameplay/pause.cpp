// Pause and resume, the respawn button, and pausing when the window loses focus.
#include "app/physics/components.h"
#include "gameplay/gameplay_controller.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/sound_manager.h"

using sky::GameServices;

namespace {

// The near-pause step: the game keeps running behind the dialog for half a second.
sky::Sequence nearPause(sky::World* world) {
    // The wait comes first, so the dialog opens over a game still at normal speed, and the
    // near-stop follows only if this sequence has not been stopped by then.
    co_await sky::waitSeconds(0.5);
    world->setTimeScale(GameplayController::kNearPauseTimeScale);
}

}  // namespace

// Opens the pause dialog and schedules the slowdown rather than applying it here. What is switched
// off here (music, player audio, gameplay buttons) is switched back on by resumeGame(), so a
// change on one side needs its match on the other.
void GameplayController::pauseGame() {
    click();
    if (auto* s = soundManager())
        s->stopMusic();
    sky::log::info("Interstitial Call Sent Now Show Ad = Pause Interstitial");
    GameServices::call(world(), &GameServices::destroyBanner, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::showInterstitial, "ShowInterstitialAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    GameServices::call(world(), &GameServices::logDesignEvent, "logDesignEvent",
                       "Game Paused:Level" + levelStartedText_);
    setPlayerAudioEnabled(false);
    if (flightLevel()) {
        // The path goes to the second child of the dialog and then to that one's first child.
        sky::setActive(sky::childPath(pauseDialog.get(), {1, 0}), true);
    } else if (levelConfig().groundVehicleLevel) {
        setPlayerKinematic(true);
    }
    hideGameplayButtons();
    // The id is kept so that resumeGame() can cancel the step. Otherwise a resume after 0.2 s
    // would be followed by the slowdown 0.3 s later, with the dialog already gone.
    nearPauseSteps_.push_back(startSequence(nearPause(&world())));
    sky::setActive(pauseDialog, true);
}

void GameplayController::resumeGame() {
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
    GameServices::call(world(), &GameServices::showBanner, "showBannerad");
    click();
    if (auto* s = soundManager())
        s->resumeMusic();
    setPlayerAudioEnabled(true);
    // Same test as in pauseGame(), where the flight branch wins, so the kinematic state is
    // released just where pausing set it.
    if (!flightLevel() && levelConfig().groundVehicleLevel)
        setPlayerKinematic(false);
    showGameplayButtons();
    for (sky::SequenceId id : nearPauseSteps_)
        stopSequence(id);
    nearPauseSteps_.clear();
    world().setTimeScale(1);
    sky::setActive(pauseDialog, false);
}

void GameplayController::pauseOnFocusLoss() {
    if (levelEnded)
        return;
    // A dialog already open means the game is paused. Pausing again would repeat the click, the
    // adverts and the analytics event, and queue another slowdown.
    if (pauseDialog && pauseDialog->activeSelf())
        return;
    pauseGame();
}

void GameplayController::respawn() {
    sky::setActive(respawnButton, true);
    auto* zone = sky::RespawnZoneHooks::current();
    if (!zone || !zone->reached() || !playerVehicle || !respawnPoint)
        return;
    glm::vec3 to = respawnPoint->transform().position();
    // A vehicle with a rigid body is moved through the body, otherwise through its transform. Both
    // ways keep the vehicle's present rotation; the respawn point gives the position only.
    if (auto* body = playerVehicle->component<sky::Rigidbody>()) {
        body->teleport(to, playerVehicle->transform().rotation());
    } else {
        playerVehicle->transform().setPosition(to);
    }
}
