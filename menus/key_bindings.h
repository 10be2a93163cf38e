// The keyboard actions a player can move to keys of their own: each with the places its keys
// sit in the input bindings, where it acts (menus, flying, driving), the rule that two actions
// acting in the same place never share a key, and the player's choices kept in the settings
// store as one text ("StartEngine=Q;Brake=Left Shift": only the actions moved off their
// default keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/input.h"

namespace sky {
class SettingsStore;
class World;
}  // namespace sky

namespace key_bindings {

/// Where an action acts; two actions conflict on a key only where both act.
enum Context : unsigned { kMenus = 1, kFlying = 2, kDriving = 4, kPlaying = kFlying | kDriving, kEverywhere = 7 };

struct Action {
    std::string id;     ///< the name in the store and of the settings row
    std::string label;  ///< what the player reads: "Throttle up"
    unsigned contexts = kEverywhere;
    std::vector<sky::input::KeySlot> slots;  ///< every place its keys sit; all get the new key
    bool fixed = false;  ///< shown but not movable (the back key)
};

/// Every action of the settings list, in the list's order.
const std::vector<Action>& actions();
const Action* find(std::string_view id);

/// The keys of the action now, in order without repeats ("W, Up" for Up).
std::vector<sky::Key> keysOf(const sky::input::InputState& input, const Action& action);
std::vector<sky::Key> defaultKeysOf(const sky::input::InputState& input, const Action& action);
std::string keysText(const sky::input::InputState& input, const Action& action);

/// Why a key cannot go to an action, as the player reads it; nothing when it can. A key
/// another action uses where this one acts is refused, never swapped; a few keys belong to
/// the program itself (full screen, the testing keys) and the back key stays on Escape.
std::optional<std::string> refusal(const sky::input::InputState& input, const Action& action, sky::Key key);
/// Puts the action on this key alone (the caller has checked refusal()).
void assign(sky::input::InputState& input, const Action& action, sky::Key key);

/// The stored text of the keys now: the moved actions only, empty when none is moved.
std::string storedText(const sky::input::InputState& input);
/// Applies a stored text to keys at their defaults. A damaged entry (not "action=key", an
/// unknown action or key, a key the action may not take, an action given twice, or a key that
/// clashes with another action) is logged and that action keeps its default; every other entry
/// still applies. Returns how many entries were refused.
int applyStoredText(sky::input::InputState& input, std::string_view text);

/// Reads the player's keys from the store into the input service (at start, before the first
/// scene) and writes them back after a change (the key is removed when nothing is moved).
void applyStored(sky::World& world);
void store(sky::SettingsStore& store, const sky::input::InputState& input);

}  // namespace key_bindings
