// The keys page of the settings: one row per keyboard action with the keys it is on. Tapping a
// row waits for a key; the key pressed goes to that action unless another action already uses
// it where both act (refused with a message, and the wait goes on) or the key is the program's
// own; Escape while waiting cancels. RESET KEYS brings every default back. Each change is
// stored at once. The pause dialog's key lists show the same keys (BoundKeysText).
#pragma once

#include <string>
#include <vector>

#include "app/engine/engine.h"
#include "app/platform/events.h"
#include "app/ui/ui.h"

namespace key_bindings {
struct Action;
}

/// One row: the action's label and keys (its Button calls the dialog's chooseKey).
class KeyBindingRow : public sky::Component {
    SKY_COMPONENT(KeyBindingRow)
public:
    std::string action;  ///< an action id of key_bindings::actions()
    sky::Ref<sky::ui::Text> label;
    sky::Ref<sky::ui::Text> keys;

    void onCreated() override;
    bool wantsUpdate() const override { return false; }
    /// Writes the keys text: the action's keys, or the waiting prompt in the waiting colour.
    void show(const std::string& text, const sky::data::Color* waitingColor);

private:
    sky::data::Color restColor_{1, 1, 1, 1};
};

class KeyBindingsDialog : public sky::Component {
    SKY_COMPONENT(KeyBindingsDialog)
public:
    sky::Ref<sky::ui::Text> message;
    sky::data::Color waitingColor{1.f, 0.85f, 0.25f, 1.f};  ///< the keys text of the row waiting

    /// Shows (true) or hides the page; hiding ends a wait.
    void open(bool on);
    /// Every action back on its default keys.
    void resetKeys();
    /// Starts waiting for a key for the row of this action (the row's tap).
    void chooseKey(std::string action);
    void choose(KeyBindingRow& row);

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;
    bool wantsUpdate() const override { return true; }

    static constexpr const char* kIdleMessage = "Tap an action, then press its new key.";

private:
    std::vector<KeyBindingRow*> rows();
    void refreshRows();
    void take(sky::Key key);
    void stopWaiting();
    void say(const std::string& text);
    void click() const;
    sky::Ref<KeyBindingRow> waiting_;
};

/// A key text of the pause dialog's controls list: the keys in use of one or more actions
/// ("R / F"), then the gamepad part as written in `gamepad` ("pad RB, RT / LB, LT"), filled in
/// each time it is shown.
class BoundKeysText : public sky::Component {
    SKY_COMPONENT(BoundKeysText)
public:
    std::vector<std::string> actions;  ///< action ids of key_bindings::actions()
    std::string gamepad;

    void onEnabled() override;
    bool wantsUpdate() const override { return false; }
};
