// Pause and resume, the respawn button, and pausing when the window loses focus.
#include "app/physics/components.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/ground_hooks.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/sound_manager_script.h"

using sky::GameServices;

namespace {

// The near-pause step: the game keeps running behind the dialog for half a second.
sky::Sequence nearPause(sky::World* world) {
    co_await sky::waitSeconds(0.5);
    world->setTimeScale(Gameplay_Script_Handler::kNearPauseTimeScale);
}

}  // namespace

void Gameplay_Script_Handler::pause_game_play() {
    click();
    if (auto* s = soundManager())
        s->gp_Sound_Stop();
    sky::log::info("Interstitial Call Sent Now Show Ad = Pause Interstitial");
    GameServices::call(world(), &GameServices::DestroyBannerAd, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::ShowInterstitialAd, "ShowInterstitialAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    GameServices::call(world(), &GameServices::logDesignEvent, "logDesignEvent",
                       "Game Paused:Level" + LevelStarted);
    setPlayerAudioEnabled(false);
    if (airplaneLevel()) {
        sky::setActive(sky::childPath(pause_dailoug.get(), {1, 0}), true);
    } else if (levelConfig().VehicleMode) {
        setPlayerKinematic(true);
    }
    hide_all_game_play_buttons();
    nearPauseSteps_.push_back(startSequence(nearPause(&world())));
    sky::setActive(pause_dailoug, true);
}

void Gameplay_Script_Handler::resume_game_play() {
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
    GameServices::call(world(), &GameServices::showBannerad, "showBannerad");
    click();
    if (auto* s = soundManager())
        s->gp_Sound_Resume();
    setPlayerAudioEnabled(true);
    if (!airplaneLevel() && levelConfig().VehicleMode)
        setPlayerKinematic(false);
    show_all_game_play_buttons();
    for (sky::SequenceId id : nearPauseSteps_)
        stopSequence(id);
    nearPauseSteps_.clear();
    world().setTimeScale(1);
    sky::setActive(pause_dailoug, false);
}

void Gameplay_Script_Handler::pauseOnFocusLoss() {
    if (level_complete_or_fail_event)
        return;
    if (pause_dailoug && pause_dailoug->activeSelf())
        return;
    pause_game_play();
}

void Gameplay_Script_Handler::respawan() {
    sky::setActive(respwanbutton, true);
    auto* zone = sky::RespawnZoneHooks::current();
    if (!zone || !zone->reached() || !playerbus || !trigger)
        return;
    glm::vec3 to = trigger->transform().position();
    if (auto* body = playerbus->component<sky::Rigidbody>()) {
        body->teleport(to, playerbus->transform().rotation());
    } else {
        playerbus->transform().setPosition(to);
    }
}
