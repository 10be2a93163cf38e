// The two level endings (the first one wins), the coin count-up on the result dialog, the
// end-of-level advert step, and the result dialogs' buttons.
#include <algorithm>
#include <string>

#include "core/links.h"
#include "app/platform/platform.h"
#include "app/ui/ui.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"
#include "core/game_services.h"
#include "core/coin_wallet.h"
#include "core/sound_manager.h"

using sky::GameServices;

namespace {

// The result dialog's line fits what the player did: flew the aeroplane, parked the vehicle in
// its spots, or drove it.
const char* completionLine(const LevelConfig* record) {
    // Without a record the aeroplane line is used, so the dialog still gets a text when the level
    // number has no configuration.
    if (!record || record->flightLevel)
        return "Well flown, captain!";
    if (record->spotPosition1 || record->spotPosition2)
        return "Nicely parked, driver!";
    return "Well driven, driver!";
}

}  // namespace

// Shares levelEnded with failLevel(): whichever runs first sets it, and the other then returns at
// once, so a crash just after a finish changes nothing. The stored unlock, the dialog choice and
// the coins are settled before the count-up and advert sequences start.
void GameplayController::completeLevel() {
    if (levelEnded)
        return;
    levelEnded = true;
    world().setTimeScale(1);
    sky::log::info("called1");
    GameServices::call(world(), &GameServices::logLevelCompleted, "logLevelCompleted",
                       std::string("Level Completed"), levelStartedText_);
    sky::log::info("called2");
    // Progress moves on when the finished level is the newest unlocked one. With 5 stored,
    // finishing level 5 stores 6, while replaying level 3 leaves 5 in place.
    if (selectedLevel == storedInt(sky::keys::kUnlockLevel)) {
        storeInt(sky::keys::kUnlockLevel, selectedLevel + 1);
        unlockedLevel = storedInt(sky::keys::kUnlockLevel);
    }
    sky::log::info("called3");
    vibrate();
    sky::log::info("called4");
    if (auto* s = soundManager()) {
        s->stopMusic();
        s->playLevelEndJingle(s->levelCompleteJingle);
    }
    sky::log::info("called5");
    hideGameplayButtons();
    sky::log::info("called6");
    // The flag is stored before the prompt opens, so finishing level 3 again goes straight to the
    // result dialog. While the prompt is up the result dialog stays back until dismissRatePrompt()
    // shows it.
    if (selectedLevel == 3 && storedInt(sky::keys::kRateDialogShow) != 1) {
        storeInt(sky::keys::kRateDialogShow, 1);
        sky::setActive(rateDialog, true);
    } else {
        sky::setActive(rateDialog, false);
        sky::setActive(levelCompleteDialog, true);
    }
    {
        // levelConfigs is indexed by the level number itself, and entry 0 stands for no level. A
        // number outside the list leaves record null, which completionLine() accepts.
        const bool known = selectedLevel > 0 &&
                           selectedLevel < static_cast<int>(levelConfigs.size());
        const LevelConfig* record =
            known ? &levelConfigs[static_cast<std::size_t>(selectedLevel)] : nullptr;
        // Written even when the rating prompt holds the dialog back, so the line is already in
        // place when dismissRatePrompt() opens it.
        if (auto* body = sky::childPath(levelCompleteDialog.get(), {1, 1}))
            if (auto* text = body->component<sky::ui::Text>())
                text->setText(completionLine(record));
    }
    sky::log::info("called7");
    // Cleared first, so that without a wallet the count-up shows 0 instead of an older amount.
    coinsEarned = 0;
    if (auto* wallet = CoinWallet::instance.get()) {
        // Rewards count from 0 and levels from 1: level 1 asks for reward 0.
        coinsEarned = wallet->levelReward(selectedLevel - 1);
        // The whole reward is paid here, before the count-up starts. The counting is display only,
        // so leaving the dialog halfway loses no coins.
        wallet->setBalance(
            CoinWallet::addCoinsSaturating(wallet->storedBalance(), coinsEarned));
    } else {
        sky::log::error("level complete: no coin wallet; the level's coins are not paid");
    }
    sky::log::info("called8");
    // countUpCoins() reads coinsEarned, so it has to start after the reward is known.
    startSequence(countUpCoins());
    sky::log::info("called9");
    setPlayerAudioEnabled(false);
    setPlayerKinematic(true);
    sky::log::info("called10");
    setSoundListenerEnabled(false);
    loadNextLevelObjectActive(false);
    GameServices::call(world(), &GameServices::destroyBanner, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    startSequence(showResultAdvertLater());
    sky::log::info("called11");
}

// The counterpart of completeLevel() behind the same levelEnded guard: it silences and freezes the
// player in the same way and schedules the same advert, but leaves the stored unlock and the coins
// alone.
void GameplayController::failLevel() {
    if (levelEnded)
        return;
    GameServices::call(world(), &GameServices::logLevelFailed, "logLevelFailed", std::string("levelFailed"),
                       levelStartedText_);
    levelEnded = true;
    if (auto* s = soundManager()) {
        s->stopMusic();
        s->playLevelEndJingle(s->levelFailJingle);
    }
    hideGameplayButtons();
    vibrate();
    sky::setActive(levelFailDialog, true);
    world().setTimeScale(1);
    loadNextLevelObjectActive(false);
    setPlayerAudioEnabled(false);
    setPlayerKinematic(true);
    setSoundListenerEnabled(false);
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    startSequence(showResultAdvertLater());
}

// Acts on the selected level's own object, not on the following one. Both endings pass false to
// take the finished level away; a number outside the list is ignored.
void GameplayController::loadNextLevelObjectActive(bool active) {
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(levelObjects.size()))
        return;
    sky::setActive(levelObjects[static_cast<std::size_t>(selectedLevel)], active);
}

// Counts up in steps of 50 and ends on the exact reward: the amount shown is the amount paid,
// also when it is not a multiple of 50 (125 shows 0, 50, 100, 125).
sky::Sequence GameplayController::countUpCoins() {
    // 64 bits: the step past a reward near the int limit must not wrap.
    const long long reward = std::max(0, coinsEarned);
    // The text is written before the exit test, so the last amount is on screen when the loop
    // ends. For 125, shown reaches 150, is cut to 125 and stops; a reward of 0 writes 0 and ends
    // without waiting.
    for (long long shown = 0;; shown += 50) {
        const long long now = std::min(shown, reward);
        if (auto* text = coinText.get())
            text->setText(std::to_string(now));
        if (now == reward)
            break;
        co_await sky::waitSeconds(0.001);
    }
}

sky::Sequence GameplayController::showResultAdvertLater() {
    co_await sky::waitSeconds(0.5);
    showResultAdvert();
}

// The flag lets the advert step run once, however often it is requested.
void GameplayController::showResultAdvert() {
    if (resultAdvertShown)
        return;
    resultAdvertShown = true;
    storeInt(sky::keys::kChartBoastPart, 1);
    sky::log::info("Interstitial Call Sent Now Show Ad = Gameplay(Fail/Complete) Interstitial");
    GameServices::call(world(), &GameServices::destroyBanner, "DestroyBannerAd");
    GameServices::call(world(), &GameServices::showBigBannerLeft, "showBigBannerLeft");
    GameServices::call(world(), &GameServices::showInterstitial, "ShowInterstitialAd");
}

void GameplayController::restartLevel() {
    click();
    // startLevel() compares this with the level it starts: a match skips the cutscene, so a retry
    // does not replay the intro.
    restartedLevel_ = selectedLevel;
    world().setTimeScale(1);
    withdrawAxes();
    world().loadScene(world().sceneIndex());
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

void GameplayController::returnToMenu() {
    click();
    world().setTimeScale(1);
    withdrawAxes();
    world().loadScene(1);
    GameServices::call(world(), &GameServices::showInterstitial, "ShowInterstitialAd");
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

void GameplayController::nextLevel() {
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
    click();
    if (auto* s = soundManager())
        s->stopLevelEndJingle();
    // Level numbers index levelObjects, so the last playable level is size - 1. With 13 entries,
    // level 11 leads on to 12, while finishing 12 takes the other branch to scene 1. The new
    // number is stored because readStoredSelection() takes the level from storage at the next
    // start.
    if (selectedLevel + 1 < static_cast<int>(levelObjects.size())) {
        storeInt(sky::keys::kSelectedLevel, selectedLevel + 1);
        selectedLevel = storedInt(sky::keys::kSelectedLevel);
        world().loadScene(2);
    } else {
        setSoundListenerEnabled(true);
        storeText(sky::keys::kComingFromGp, sky::keys::kComingFromGpYes);
        storeInt(sky::keys::kChartBoastPart, 0);
        world().loadScene(1);
    }
    GameServices::call(world(), &GameServices::hideBigBanner, "hideBigBanner");
}

// Opening the store page does not close the prompt; dismissRatePrompt() does that and leads on to
// the result dialog.
void GameplayController::rateGame() {
    click();
    sky::links::open(world(), sky::links::kStorePage, "the game's store page");
    GameServices::call(world(), &GameServices::logDesignEvent, "logDesignEvent",
                       std::string("User Rated from Gameplay"));
}

void GameplayController::dismissRatePrompt() {
    click();
    sky::setActive(rateDialog, false);
    sky::setActive(levelCompleteDialog, true);
}
