/*
 * Runs the fare dialog as a small sum: the player must pick coin buttons that add up to the fare.
 * Enabling the object draws a new fare split, labels the buttons and changes the time scale;
 * clicks then add to CollectedFair. Collect() either clears a wrong sum and shows the error, or
 * stores the coins, completes the level and closes the dialog. Fare and CollectedFair are the
 * state these steps share.
 */
#include "ground/collect_fair_handler.h"

#include <charconv>
#include <string>

#include "app/store/store.h"
#include "gameplay/gameplay_script_handler.h"
#include "core/hierarchy.h"
#include "core/stored_keys.h"
#include "core/my_store_handler.h"

namespace {

// Expects the text on the first child of the given object and returns null if either is missing.
sky::ui::Text* valueText(sky::SceneObject* button) {
    sky::SceneObject* holder = sky::childPath(button, {0});
    return holder ? holder->component<sky::ui::Text>() : nullptr;
}

}  // namespace

// The values must be drawn before the labels are written, as the labels are made from them.
// Buttons switched off by clicks in an earlier round are switched on again here.
void collectFairHandler::onEnabled() {
    setButtonsInteractable(true);
    GenerateValues();
    SetButtonText();
    world().setTimeScale(kOpenTimeScale);
    CollectedFair = 0;
    showSum();
}

void collectFairHandler::setButtonsInteractable(bool on) {
    for (auto& b : Buttons) {
        if (auto* button = b ? b->component<sky::ui::Button>() : nullptr) {
            button->setInteractable(on);
        }
    }
}

void collectFairHandler::GenerateValues() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get();
    if (!g || !wallet) {
        sky::log::error("collectFairHandler: no gameplay controller or coin wallet; the fare is 0");
    }
    // The level number is passed less one, so level 1 asks for index 0.
    Fare = g && wallet ? wallet->assignCoinsPerLevel(g->selectedLevel_Prefs - 1) : 0;
    // The first part lies between a quarter and three quarters of the fare and the second is the
    // rest, so the two always add up to it. For a fare of 100 the first could be 40 and the second
    // 60.
    buttonVal0 = world().random().range(Fare / 4, Fare * 3 / 4);
    buttonVal1 = Fare - buttonVal0;
}

void collectFairHandler::label(std::size_t button, int value) {
    if (button >= Buttons.size()) {
        sky::log::error("collectFairHandler: no coin button " + std::to_string(button));
        return;
    }
    if (auto* text = valueText(Buttons[button].get())) text->setText(std::to_string(value));
}

void collectFairHandler::SetButtonText() {
    if (auto* due = valueText(RequiedCoins.get())) due->setText(std::to_string(Fare));
    sky::Random& random = world().random();
    // One button of the first pair gets the first part and one of the second pair gets the other,
    // so a right answer is on offer. The remaining two are decoys, lowered by a random amount.
    // With parts 40 and 60, the labels could be 40, 33, 60 and 35: the first and third make 100.
    if (random.range(0, 2) == 0) {
        label(0, buttonVal0);
        label(1, buttonVal0 - random.range(5, 10));
    } else {
        label(1, buttonVal0);
        label(0, buttonVal1 - random.range(5, 10));
    }
    if (random.range(10, 12) == 10) {
        label(2, buttonVal1);
        label(3, buttonVal0 - random.range(5, 10));
    } else {
        label(3, buttonVal1);
        label(2, buttonVal1 - random.range(5, 10));
    }
}

void collectFairHandler::showSum() {
    if (auto* line = CurrentCollectedFair.get()) {
        line->setText("Recieved: " + std::to_string(CollectedFair));
    }
}

void collectFairHandler::buttonClick(sky::SceneObject* t) {
    sky::ui::Text* text = t ? t->component<sky::ui::Text>() : nullptr;
    if (!text) {
        sky::log::error("collectFairHandler.buttonClick: the object passed carries no text");
        return;
    }
    buttonClick(*text);
}

void collectFairHandler::buttonClick(sky::ui::Text& t) {
    if (sky::SceneObject* owner = t.object().parent()) {
        // Switching the button off makes each coin count once until Refresh() or reopening
        // switches it on again.
        if (auto* button = owner->component<sky::ui::Button>()) button->setInteractable(false);
    }
    int value = 0;
    const std::string& s = t.text;
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must parse: "12a" stops early and an empty text or a number too large for int
    // gives an error. The sum is then left unchanged.
    if (err != std::errc() || end != s.data() + s.size()) {
        sky::log::error("collectFairHandler: coin button text '" + s + "' is not a whole number");
        return;
    }
    CollectedFair += value;
    showSum();
}

void collectFairHandler::Collect() {
    // The sum must match exactly. Paying too much is refused as well, and every coin must then be
    // picked again.
    if (CollectedFair != Fare) {
        Refresh();
        startSequence(PropmtError());
        return;
    }
    // Normal speed is restored before the level-complete call, so a speed set by that call would
    // not be overwritten here.
    world().setTimeScale(1);
    if (auto* store = world().service<sky::SettingsStore>()) {
        sky::keys::write(*store, sky::keys::kEarnedCoins, sky::keys::read(*store, sky::keys::kEarnedCoins) + Fare);
    } else {
        sky::log::error("collectFairHandler: no settings store; the collected fare is not kept");
    }
    if (auto* g = Gameplay_Script_Handler::gsh.get()) g->level_complete_dailoug();
    object().setActive(false);
}

void collectFairHandler::Refresh() {
    setButtonsInteractable(true);
    // Blanks the line instead of showing a zero; the next coin writes it again through showSum().
    if (auto* line = CurrentCollectedFair.get()) line->setText("");
    CollectedFair = 0;
}

sky::Sequence collectFairHandler::PropmtError() {
    sky::setActive(Error, true);
    // Waits in real time because the dialog has changed the game's time scale, which would
    // otherwise alter how long the message stays.
    co_await sky::waitRealSeconds(kErrorSeconds);
    sky::setActive(Error, false);
    co_await sky::nextFrame();
}

SKY_REGISTER_COMPONENT(collectFairHandler, [](sky::data::TypeBuilder<collectFairHandler>& t) {
    t.field("Fare", &collectFairHandler::Fare);
    t.field("buttonVal0", &collectFairHandler::buttonVal0);
    t.field("buttonVal1", &collectFairHandler::buttonVal1);
    t.field("RequiedCoins", &collectFairHandler::RequiedCoins);
    t.field("Buttons", &collectFairHandler::Buttons);
    t.field("CurrentCollectedFair", &collectFairHandler::CurrentCollectedFair);
    t.field("CollectedFair", &collectFairHandler::CollectedFair);
    t.field("Error", &collectFairHandler::Error);
    // buttonClick is overloaded, so the cast picks the version taking a scene object, which scene
    // data can pass.
    t.op("buttonClick", static_cast<void (collectFairHandler::*)(sky::SceneObject*)>(
                            &collectFairHandler::buttonClick));
    t.op("Collect", &collectFairHandler::Collect);
    t.op("Refresh", &collectFairHandler::Refresh);
});
