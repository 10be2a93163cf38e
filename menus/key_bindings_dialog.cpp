/*
 * Runs the wait for a new key on the keys page and writes the key texts of its rows and of the
 * pause lists. choose() puts a row in waiting_ and asks the input service to capture the next key;
 * onUpdate() polls for that key and hands it to take(), which cancels, refuses, or assigns and
 * stores it. The wait lives in two places, waiting_ here and the capture in the input service, and
 * stopWaiting() drops both. Rows do not follow the bindings by themselves, so a change of keys or
 * of the waiting row is followed by refreshRows().
 */
#include "menus/key_bindings_dialog.h"

#include "app/input/input.h"
#include "app/scenedata/registry.h"
#include "app/store/store.h"
#include "core/sound_manager.h"
#include "menus/key_bindings.h"

namespace {

sky::input::InputState* inputOf(sky::World& world) { return world.service<sky::input::InputState>(); }

// Goes depth first, so a row comes out before the rows nested under it. The pointers are borrowed
// from the scene; rows() collects them again for each use instead of keeping them.
void collectRows(sky::SceneObject& o, std::vector<KeyBindingRow*>& out) {
    if (auto* row = o.component<KeyBindingRow>()) out.push_back(row);
    for (sky::SceneObject* child : o.children()) collectRows(*child, out);
}

}  // namespace

void KeyBindingRow::onCreated() {
    // Saves the text's own colour, which show() puts back when the row stops waiting.
    if (keys) restColor_ = keys->color;
    const key_bindings::Action* a = key_bindings::find(action);
    if (!a) {
        sky::log::error("KeyBindingRow on '" + object().name() + "': no action \"" + action + "\"");
        return;
    }
    if (label) label->setText(a->label);
}

void KeyBindingRow::show(const std::string& text, const sky::data::Color* waitingColor) {
    if (!keys) return;
    keys->setText(text);
    keys->color = waitingColor ? *waitingColor : restColor_;
}

std::vector<KeyBindingRow*> KeyBindingsDialog::rows() {
    std::vector<KeyBindingRow*> out;
    collectRows(object(), out);
    return out;
}

void KeyBindingsDialog::refreshRows() {
    auto* in = inputOf(world());
    if (!in) return;
    // A row whose action is unknown is skipped and keeps the text it has.
    for (KeyBindingRow* row : rows()) {
        const key_bindings::Action* a = key_bindings::find(row->action);
        if (!a) continue;
        if (row == waiting_.get()) {
            row->show("PRESS A KEY", &waitingColor);
        } else {
            row->show(key_bindings::keysText(*in, *a), nullptr);
        }
    }
}

void KeyBindingsDialog::say(const std::string& text) {
    if (message) message->setText(text);
}

void KeyBindingsDialog::click() const {
    if (auto* sound = SoundManager::instance.get()) sound->playClick();
}

void KeyBindingsDialog::open(bool on) {
    click();
    object().setActive(on);
}

void KeyBindingsDialog::onEnabled() {
    // The page opens with no row waiting, so the refresh below writes plain keys in every known
    // row.
    waiting_ = {};
    say(kIdleMessage);
    refreshRows();
}

void KeyBindingsDialog::onDisabled() { stopWaiting(); }

void KeyBindingsDialog::stopWaiting() {
    waiting_ = {};
    // The capture is switched off only while one is still running, so this can also be called when
    // no wait is on, as resetKeys() does.
    if (auto* in = inputOf(world()); in && in->capturingKey()) in->captureNextKey(false);
}

void KeyBindingsDialog::chooseKey(std::string action) {
    for (KeyBindingRow* row : rows()) {
        if (row->action == action) {
            choose(*row);
            return;
        }
    }
    sky::log::error("KeyBindingsDialog: no row for the action \"" + action + "\"");
}

void KeyBindingsDialog::choose(KeyBindingRow& row) {
    click();
    auto* in = inputOf(world());
    const key_bindings::Action* a = key_bindings::find(row.action);
    if (!in || !a) return;
    if (a->fixed) {
        // A fixed action ends a wait begun on another row. The text below is read without a check,
        // so refusal() must give a reason for a fixed action even with Key::Unknown.
        stopWaiting();
        say(*key_bindings::refusal(*in, *a, sky::Key::Unknown));
        refreshRows();
        return;
    }
    // Choosing a second row during a wait simply moves the wait there; refreshRows() then gives
    // the first row its keys back.
    waiting_ = &row;
    in->captureNextKey(true);
    say("Press a key for " + a->label + ". Escape cancels.");
    refreshRows();
}

void KeyBindingsDialog::take(sky::Key key) {
    auto* in = inputOf(world());
    KeyBindingRow* row = waiting_.get();
    const key_bindings::Action* a = row ? key_bindings::find(row->action) : nullptr;
    if (!in || !a) return;
    // Escape is tested before refusal(), so it always means cancel here and is never treated as a
    // key to assign.
    if (key == sky::Key::Escape) {
        stopWaiting();
        say("Cancelled; " + a->label + " stays on " + key_bindings::keysText(*in, *a) + ".");
    } else if (auto reason = key_bindings::refusal(*in, *a, key)) {
        // Refused, never swapped: the other action keeps its key and the wait goes on.
        in->captureNextKey(true);
        // waiting_ is left alone, so the row still shows its prompt after the refresh below.
        say(*reason);
    } else {
        key_bindings::assign(*in, *a, key);
        // Storing comes after assign(), because the stored text is made from the keys the input
        // service holds at that moment.
        if (auto* s = world().service<sky::SettingsStore>()) key_bindings::store(*s, *in);
        stopWaiting();
        say(a->label + " is now on " + sky::input::keyName(key) + ".");
        click();
    }
    refreshRows();
}

void KeyBindingsDialog::onUpdate() {
    auto* in = inputOf(world());
    if (!in) return;
    if (waiting_) {
        // Escape arrives as the captured key; the gamepad's B or Back cancels as well.
        if (auto key = in->capturedKey()) {
            take(*key);
        } else if (in->backPressed()) {
            take(sky::Key::Escape);
        }
        // Leaves before the back test below; otherwise the press that cancels a wait could also
        // close the page in the same update.
        return;
    }
    if (in->backPressed()) open(false);  // Escape, pad B or Back leaves the page
}

void KeyBindingsDialog::resetKeys() {
    click();
    // Ends the wait first, so that no captured key can land on an action after the reset.
    stopWaiting();
    auto* in = inputOf(world());
    if (!in) return;
    in->resetKeys();
    if (auto* s = world().service<sky::SettingsStore>()) key_bindings::store(*s, *in);
    say("Every action is back on its default keys.");
    refreshRows();
}

void BoundKeysText::onEnabled() {
    auto* text = object().component<sky::ui::Text>();
    auto* in = inputOf(world());
    if (!text || !in) return;
    std::string keys;
    // The text is built only on enabling, so keys changed later show up the next time the object
    // is enabled.
    for (const std::string& id : actions) {
        const key_bindings::Action* a = key_bindings::find(id);
        if (!a) {
            sky::log::error("BoundKeysText on '" + object().name() + "': no action \"" + id + "\"");
            continue;
        }
        // The separator is added only once something is collected: keys "R" and "F" give "R / F",
        // and an unknown first id leaves no leading slash.
        keys += (keys.empty() ? "" : " / ") + key_bindings::keysText(*in, *a);
    }
    text->setText(gamepad.empty() ? keys : keys + " · " + gamepad);
}

SKY_REGISTER_COMPONENT(KeyBindingRow, [](sky::data::TypeBuilder<KeyBindingRow>& t) {
    t.field("action", &KeyBindingRow::action);
    t.field("label", &KeyBindingRow::label);
    t.field("keys", &KeyBindingRow::keys);
});

SKY_REGISTER_COMPONENT(KeyBindingsDialog, [](sky::data::TypeBuilder<KeyBindingsDialog>& t) {
    t.field("message", &KeyBindingsDialog::message);
    t.field("waitingColor", &KeyBindingsDialog::waitingColor);
    t.op("open", &KeyBindingsDialog::open);
    t.op("resetKeys", &KeyBindingsDialog::resetKeys);
    t.op("chooseKey", &KeyBindingsDialog::chooseKey);
});

SKY_REGISTER_COMPONENT(BoundKeysText, [](sky::data::TypeBuilder<BoundKeysText>& t) {
    t.field("actions", &BoundKeysText::actions);
    t.field("gamepad", &BoundKeysText::gamepad);
});
