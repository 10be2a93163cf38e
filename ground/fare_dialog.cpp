/*
 * Runs one fare round: enabling the dialog draws a fare, splits it in two and labels the coins,
 * then nearly stops game time. Taps add up in collected, which collect() compares with fare. A
 * match restores time, stores the coins and completes the level; a mismatch clears the taps and
 * leaves the dialog open for another try.
 */
#include "ground/fare_dialog.h"

#include <charconv>
#include <string>

#include "app/store/store.h"
#include "gameplay/gameplay_controller.h"
#include "core/hierarchy.h"
#include "core/stored_keys.h"
#include "core/coin_wallet.h"

namespace {

// The value label is the button's first child; the result is null when that child or its text is
// missing.
sky::ui::Text* valueText(sky::SceneObject* button) {
    sky::SceneObject* holder = sky::childPath(button, {0});
    return holder ? holder->component<sky::ui::Text>() : nullptr;
}

}  // namespace

void FareDialog::onEnabled() {
    setButtonsInteractable(true);
    generateValues();
    labelButtons();
    world().setTimeScale(kOpenTimeScale);
    collected = 0;
    showSum();
}

void FareDialog::setButtonsInteractable(bool on) {
    for (auto& b : coinButtons) {
        if (auto* button = b ? b->component<sky::ui::Button>() : nullptr) {
            button->setInteractable(on);
        }
    }
}

void FareDialog::generateValues() {
    GameplayController* g = GameplayController::instance.get();
    CoinWallet* wallet = CoinWallet::instance.get();
    if (!g || !wallet) {
        sky::log::error("collectFairHandler: no gameplay controller or coin wallet; the fare is 0");
    }
    // The reward index is one lower than selectedLevel, so level 1 reads reward 0.
    fare = g && wallet ? wallet->levelReward(g->selectedLevel - 1) : 0;
    // The first part is drawn between a quarter and three quarters of the fare, and the second is
    // the rest: for a fare of 100, a draw of 40 leaves 60.
    firstPart = world().random().range(fare / 4, fare * 3 / 4);
    secondPart = fare - firstPart;
}

void FareDialog::label(std::size_t button, int value) {
    if (button >= coinButtons.size()) {
        sky::log::error("collectFairHandler: no coin button " + std::to_string(button));
        return;
    }
    if (auto* text = valueText(coinButtons[button].get())) text->setText(std::to_string(value));
}

// One right coin goes on button 0 or 1 and the other on button 2 or 3. With parts 40 and 60, the
// first branch of each choice puts 40 on button 0 and 60 on button 2; the decoys are a part less a
// small random amount.
void FareDialog::labelButtons() {
    if (auto* due = valueText(requiredCoins.get())) due->setText(std::to_string(fare));
    sky::Random& random = world().random();
    if (random.range(0, 2) == 0) {
        label(0, firstPart);
        label(1, firstPart - random.range(5, 10));
    } else {
        label(1, firstPart);
        label(0, secondPart - random.range(5, 10));
    }
    if (random.range(10, 12) == 10) {
        label(2, secondPart);
        label(3, firstPart - random.range(5, 10));
    } else {
        label(3, secondPart);
        label(2, secondPart - random.range(5, 10));
    }
}

void FareDialog::showSum() {
    if (auto* line = sumText.get()) {
        line->setText("Recieved: " + std::to_string(collected));
    }
}

void FareDialog::tapCoin(sky::SceneObject* t) {
    sky::ui::Text* text = t ? t->component<sky::ui::Text>() : nullptr;
    if (!text) {
        sky::log::error("collectFairHandler.buttonClick: the object passed carries no text");
        return;
    }
    tapCoin(*text);
}

// The button is disabled before its text is read, so a coin counts once until refresh() frees it.
void FareDialog::tapCoin(sky::ui::Text& t) {
    if (sky::SceneObject* owner = t.object().parent()) {
        if (auto* button = owner->component<sky::ui::Button>()) button->setInteractable(false);
    }
    int value = 0;
    const std::string& s = t.text;
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check rejects trailing characters: "12a" yields 12 but stops early, so nothing is
    // added.
    if (err != std::errc() || end != s.data() + s.size()) {
        sky::log::error("collectFairHandler: coin button text '" + s + "' is not a whole number");
        return;
    }
    collected += value;
    showSum();
}

void FareDialog::collect() {
    if (collected != fare) {
        refresh();
        startSequence(promptError());
        return;
    }
    // Undoes the scale set in onEnabled(); without this the game would stay almost frozen after
    // the dialog closes.
    world().setTimeScale(1);
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kEarnedCoins, sky::keys::read(*store, sky::keys::kEarnedCoins) + fare);
    } else {
        sky::log::error("collectFairHandler: no settings store; the collected fare is not kept");
    }
    if (auto* g = GameplayController::instance.get()) g->completeLevel();
    object().setActive(false);
}

void FareDialog::refresh() {
    setButtonsInteractable(true);
    if (auto* line = sumText.get()) line->setText("");
    collected = 0;
}

sky::Sequence FareDialog::promptError() {
    sky::setActive(errorMessage, true);
    // Three seconds of game time at kOpenTimeScale would take 300000 real seconds, hence the wait
    // in real time.
    co_await sky::waitRealSeconds(kErrorSeconds);
    sky::setActive(errorMessage, false);
    co_await sky::nextFrame();
}

SKY_REGISTER_COMPONENT(FareDialog, [](sky::data::TypeBuilder<FareDialog>& t) {
    t.field("fare", &FareDialog::fare);
    t.field("firstPart", &FareDialog::firstPart);
    t.field("secondPart", &FareDialog::secondPart);
    t.field("requiredCoins", &FareDialog::requiredCoins);
    t.field("coinButtons", &FareDialog::coinButtons);
    t.field("sumText", &FareDialog::sumText);
    t.field("collected", &FareDialog::collected);
    t.field("errorMessage", &FareDialog::errorMessage);
    t.op("tapCoin", static_cast<void (FareDialog::*)(sky::SceneObject*)>(
                            &FareDialog::tapCoin));
    t.op("collect", &FareDialog::collect);
    t.op("refresh", &FareDialog::refresh);
});
