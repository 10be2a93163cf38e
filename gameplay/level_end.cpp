// The two level endings (the first one wins), the coin count-up on the result dialog, the
// end-of-level advert step, and the result dialogs' buttons.
#include <string>

#include "app/platform/platform.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/my_store_handler.h"
#include "core/sound_manager_script.h"

using sky::GameServices;

void Gameplay_Script_Handler::level_complete_dailoug() {
    if (level_complete_or_fail_event)
        return;
    level_complete_or_fail_event = true;
    world().setTimeScale(1);
    sky::log::info("called1");
    GameServices::call(world(), &GameServices::logLevelCompleted, "logLevelCompleted",
                       std::string("Level Completed"), LevelStarted);
    sky::log::info("called2");
    if (selectedLevel_Prefs == storedInt(sky::keys::kUnlockLevel)) {
        storeInt(sky::keys::kUnlockLevel, selectedLevel_Prefs + 1);
        unlockedLevel_Prefs = storedInt(sky::keys::kUnlockLevel);
    }
    sky::log::info("called3");
    vibrate();
    sky::log::info("called4");
    if (auto* s = soundManager()) {
        s->gp_Sound_Stop();
        s->levelFail_Or_CompleteSound(s->levelComplete);
    }
    sky::log::info("called5");
    hide_all_game_play_buttons();
    sky::log::info("called6");
    if (selectedLevel_Prefs == 3 && storedInt(sky::keys::kRateDialogShow) != 1) {
        storeInt(sky::keys::kRateDialogShow, 1);
        sky::setActive(rate_us_dialoug, true);
    } else {
        sky::setActive(rate_us_dialoug, false);
        sky::setActive(level_complete, true);
    }
    sky::log::info("called7");
    coinsEarned = 0;
    if (auto* wallet = MyStoreHandler::myStoreInstance.get()) {
        coinsEarned = wallet->assignCoinsPerLevel(selectedLevel_Prefs - 1);
        wallet->setTotalCoins(
            MyStoreHandler::addCoinsSaturating(wallet->getTotalCoins(), coinsEarned));
    } else {
        sky::log::error("level complete: no coin wallet; the level's coins are not paid");
    }
    sky::log::info("called8");
    startSequence(delayedCoinTextShower());
    sky::log::info("called9");
    setPlayerAudioEnabled(false);
    setPlayerKinematic(true);
    sky::log::info("called10");
    setSoundListenerEnabled(false);
    loadNextLevelObjectActive(false);
    GameServices::call(world(), &GameServices::DestroyBannerAd, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    startSequence(delayedAds_Call());
    sky::log::info("called11");
}

void Gameplay_Script_Handler::level_fail_dailoug() {
    if (level_complete_or_fail_event)
        return;
    GameServices::call(world(), &GameServices::logLevelFailed, "logLevelFailed", std::string("levelFailed"),
                       LevelStarted);
    level_complete_or_fail_event = true;
    if (auto* s = soundManager()) {
        s->gp_Sound_Stop();
        s->levelFail_Or_CompleteSound(s->levelFail);
    }
    hide_all_game_play_buttons();
    vibrate();
    sky::setActive(level_fail, true);
    world().setTimeScale(1);
    loadNextLevelObjectActive(false);
    setPlayerAudioEnabled(false);
    setPlayerKinematic(true);
    setSoundListenerEnabled(false);
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    startSequence(delayedAds_Call());
}

void Gameplay_Script_Handler::loadNextLevelObjectActive(bool active) {
    if (selectedLevel_Prefs < 0 || selectedLevel_Prefs >= static_cast<int>(totalLevels.size()))
        return;
    sky::setActive(totalLevels[static_cast<std::size_t>(selectedLevel_Prefs)], active);
}

sky::Sequence Gameplay_Script_Handler::delayedCoinTextShower() {
    // 64 bits: the step past a reward near the int limit must not wrap.
    for (long long shown = 0; shown <= coinsEarned; shown += 50) {
        if (auto* text = coinText.get())
            text->setText(std::to_string(shown));
        co_await sky::waitSeconds(0.001);
    }
}

sky::Sequence Gameplay_Script_Handler::delayedAds_Call() {
    co_await sky::waitSeconds(0.5);
    showAds();
}

void Gameplay_Script_Handler::showAds() {
    if (displayAdsOnce)
        return;
    displayAdsOnce = true;
    storeInt(sky::keys::kChartBoastPart, 1);
    sky::log::info("Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial");
    GameServices::call(world(), &GameServices::DestroyBannerAd, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    GameServices::call(world(), &GameServices::ShowInterstitialAd, "ShowInterstitialAd");
}

void Gameplay_Script_Handler::restart_game_play() {
    click();
    world().setTimeScale(1);
    withdrawAxes();
    world().loadScene(world().sceneIndex());
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

void Gameplay_Script_Handler::home() {
    click();
    world().setTimeScale(1);
    withdrawAxes();
    world().loadScene(1);
    GameServices::call(world(), &GameServices::ShowInterstitialAd, "ShowInterstitialAd");
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

void Gameplay_Script_Handler::next_button_pressed() {
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
    click();
    if (auto* s = soundManager())
        s->Stop_levelFail_Or_CompleteSound();
    if (selectedLevel_Prefs + 1 < static_cast<int>(totalLevels.size())) {
        storeInt(sky::keys::kSelectedLevel, selectedLevel_Prefs + 1);
        selectedLevel_Prefs = storedInt(sky::keys::kSelectedLevel);
        world().loadScene(2);
    } else {
        setSoundListenerEnabled(true);
        storeText(sky::keys::kComingFromGp, sky::keys::kComingFromGpYes);
        storeInt(sky::keys::kChartBoastPart, 0);
        world().loadScene(1);
    }
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

void Gameplay_Script_Handler::rateUSButton() {
    click();
    if (auto* platform = world().service<sky::Platform>()) {
        platform->openUrl(kStorePage);
    } else {
        sky::log::warn("no platform to open the store page");
    }
    GameServices::call(world(), &GameServices::logDesignEvent, "logDesignEvent",
                       std::string("User Rated from Gameplay"));
}

void Gameplay_Script_Handler::not_now_rate() {
    click();
    sky::setActive(rate_us_dialoug, false);
    sky::setActive(level_complete, true);
}
