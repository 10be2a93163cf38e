/*
 * Keeps the table of actions a player can rebind and turns changed bindings into stored text and
 * back. Each action covers one or more input slots, and its keys live in the InputState, not here.
 * For a change in the settings, refusal gives the reason a key cannot be used and assign sets it
 * without checking. At start, applyStored resets the keys and replays the stored text, refusing
 * bad entries and undoing clashes. Storing writes just the actions that differ from their
 * defaults.
 */
#include "menus/key_bindings.h"

#include <algorithm>
#include <map>

#include "app/engine/engine.h"
#include "app/store/store.h"
#include "core/stored_keys.h"

namespace key_bindings {
namespace {

using sky::Key;
using sky::input::InputState;
using sky::input::KeySlot;
using Kind = KeySlot::Kind;

KeySlot button(std::string name) { return {Kind::Button, std::move(name)}; }
KeySlot negative(std::string axis) { return {Kind::AxisNegative, std::move(axis)}; }
KeySlot positive(std::string axis) { return {Kind::AxisPositive, std::move(axis)}; }
// A tilt slot is told apart by its kind alone, so its name stays empty.
KeySlot tilt(Kind kind) { return {kind, {}}; }

// Each row gives the id, the label the player reads, the contexts the action works in and its
// slots; the extra true on Back marks it as fixed. The ids are written to the settings store, so
// renaming one makes bindings stored under the old id unknown.
std::vector<Action> makeActions() {
    // The stick directions drive the aeroplane's stick and the vehicle's pedals and steering
    // alike (the vehicle reads the axes and its buttons together), so each moves as one.
    return {
        {"Up", "Up / accelerate", kPlaying, {positive("Vertical"), button("Accelerate")}},
        {"Down", "Down / reverse", kPlaying, {negative("Vertical"), button("Reverse")}},
        {"Left", "Left / steer left", kPlaying, {negative("Horizontal"), button("SteerLeft")}},
        {"Right", "Right / steer right", kPlaying, {positive("Horizontal"), button("SteerRight")}},
        {"Brake", "Brake (hold)", kPlaying, {button("Brake"), button("Fire1")}},
        {"Pause", "Pause", kPlaying, {button("Pause")}},
        {"Respawn", "Respawn", kDriving, {button("Respawn")}},
        {"Confirm", "OK in dialogs", kEverywhere, {button("Confirm")}},
        {"Back", "Back", kEverywhere, {button("Back")}, true},
        {"StartEngine", "Start engine", kFlying, {button("StartEngine")}},
        {"ThrottleUp", "Throttle up", kFlying, {button("ThrottleUp")}},
        {"ThrottleDown", "Throttle down", kFlying, {button("ThrottleDown")}},
        {"LandingGear", "Landing gear", kFlying, {button("LandingGear")}},
        {"ChangeControls", "Joystick / tilt mode", kFlying, {button("ChangeControls")}},
        {"Calibrate", "Calibrate tilt", kFlying, {button("Calibrate")}},
        {"DoubleSpeed", "Game speed X1 / X2", kFlying, {button("DoubleSpeed")}},
        {"TiltLeft", "Tilt left", kFlying, {tilt(Kind::TiltLeft)}},
        {"TiltRight", "Tilt right", kFlying, {tilt(Kind::TiltRight)}},
        {"TiltForward", "Tilt forward", kFlying, {tilt(Kind::TiltForward)}},
        {"TiltBack", "Tilt back", kFlying, {tilt(Kind::TiltBack)}},
        {"MenuUp", "Focus up", kMenus, {button("MenuUp")}},
        {"MenuDown", "Focus down", kMenus, {button("MenuDown")}},
        {"MenuLeft", "Focus left", kMenus, {button("MenuLeft")}},
        {"MenuRight", "Focus right", kMenus, {button("MenuRight")}},
        {"MenuPrevious", "Previous page", kMenus, {button("MenuPrevious")}},
        {"MenuNext", "Next page", kMenus, {button("MenuNext")}},
    };
}

// Keys the program keeps for itself, with the reason the player reads.
std::optional<std::string> programKey(Key key) {
    if (key == Key::F11) return "F11 switches full screen; choose another key.";
    if (key == Key::F9 || key == Key::F10) return sky::input::keyName(key) + " is kept for testing; choose another key.";
    return std::nullopt;
}

// Merges the keys of the action's slots in slot order and drops repeats. An action whose two slots
// both hold one chosen key therefore yields a single key, which storedText relies on.
std::vector<Key> collect(const InputState& input, const Action& action, bool defaults) {
    std::vector<Key> keys;
    for (const KeySlot& slot : action.slots) {
        for (Key k : defaults ? input.defaultKeys(slot) : input.keys(slot)) {
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        }
    }
    return keys;
}

bool has(const std::vector<Key>& keys, Key key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

// Another action acting where this one does that uses the key; null when none.
const Action* clash(const InputState& input, const Action& action, Key key) {
    for (const Action& other : actions()) {
        // Contexts are bit sets: two actions that share no context may use the same key.
        if (other.id == action.id || (other.contexts & action.contexts) == 0) continue;
        if (has(keysOf(input, other), key)) return &other;
    }
    return nullptr;
}

// Compares the lists in order, which works because both come from collect and follow the same slot
// order.
bool moved(const InputState& input, const Action& action) {
    return keysOf(input, action) != defaultKeysOf(input, action);
}

// Gives each slot its own defaults back, whereas assign puts one key on them all.
void resetAction(InputState& input, const Action& action) {
    for (const KeySlot& slot : action.slots) input.setKeys(slot, input.defaultKeys(slot));
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

void warn(const std::string& what) {
    sky::log::warn("settings: stored \"" + std::string(sky::keys::kKeyBindings.name) + "\": " + what);
}

}  // namespace

// Built once, on the first call, and never changed, so the pointers that find and clash return
// stay valid.
const std::vector<Action>& actions() {
    static const std::vector<Action> list = makeActions();
    return list;
}

const Action* find(std::string_view id) {
    for (const Action& a : actions()) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

std::vector<Key> keysOf(const InputState& input, const Action& action) { return collect(input, action, false); }
std::vector<Key> defaultKeysOf(const InputState& input, const Action& action) { return collect(input, action, true); }

std::string keysText(const InputState& input, const Action& action) {
    std::string text = sky::input::keyList(keysOf(input, action));
    return text.empty() ? "none" : text;
}

// Returns the text to show the player, or nothing when the key may be used; it changes no binding.
// A fixed action is refused first, whatever the key, then the program's own keys, then keys taken
// by another action.
std::optional<std::string> refusal(const InputState& input, const Action& action, Key key) {
    const std::string name = sky::input::keyName(key);
    if (action.fixed) return action.label + " stays on " + keysText(input, action) + ", like a phone's back key.";
    if (auto reason = programKey(key)) return reason;
    if (const Action* other = clash(input, action, key)) {
        return name + " is already used by " + other->label + "; choose another key.";
    }
    return std::nullopt;
}

// Replaces whatever keys the slots held. Nothing is checked here, so callers test the key first
// or, like applyStoredText, settle clashes afterwards.
void assign(InputState& input, const Action& action, Key key) {
    for (const KeySlot& slot : action.slots) input.setKeys(slot, {key});
}

// Writes entries of the form id=key, joined by semicolons in table order. The text is empty when
// there is nothing to store.
std::string storedText(const InputState& input) {
    std::string text;
    for (const Action& a : actions()) {
        if (a.fixed || !moved(input, a)) continue;
        const std::vector<Key> keys = keysOf(input, a);
        if (keys.size() != 1) continue;  // only a single chosen key is ever stored
        text += (text.empty() ? "" : ";") + a.id + "=" + sky::input::keyName(keys.front());
    }
    return text;
}

// Works in two passes: the first reads and assigns the entries, the second undoes clashes. Returns
// how many bindings were refused in both. It does not reset keys itself, so the input must be on
// its defaults beforehand for "keeps its default keys" to hold.
int applyStoredText(InputState& input, std::string_view text) {
    int refused = 0;
    std::map<std::string, bool> seen;
    std::vector<const Action*> applied;
    size_t start = 0;
    // The test is <= so that an empty last piece is still a valid substr. For "A=1;B=2", 7
    // characters long, start goes 0, 4, 8 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string entry = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        const std::string id = eq == std::string::npos ? entry : trimmed(std::string_view(entry).substr(0, eq));
        const Action* action = find(id);
        const std::string keyText = eq == std::string::npos ? std::string() : trimmed(std::string_view(entry).substr(eq + 1));
        const Key key = sky::input::keyFromName(keyText).value_or(Key::Unknown);
        std::string problem;
        // The first matching problem is the one reported. The order matters: action is known not
        // to be null by the time the last branch reads it.
        if (eq == std::string::npos) {
            problem = "\"" + entry + "\" is not action=key";
        } else if (!action) {
            problem = "no action \"" + id + "\"";
        } else if (seen[id]) {
            problem = id + " is given twice; the first one holds";
        } else if (key == Key::Unknown) {
            problem = "no key \"" + keyText + "\" for " + id;
        } else if (action->fixed || programKey(key)) {
            problem = id + " cannot go on " + keyText;
        }
        if (!problem.empty()) {
            warn(problem + "; " + (action && !seen[id] ? id + " keeps its default keys" : "entry ignored"));
            ++refused;
            // A refused entry also uses up its action: after a bad entry for Up, a later good one
            // counts as given twice and Up keeps its defaults.
            if (action) seen[id] = true;
            continue;
        }
        seen[id] = true;
        assign(input, *action, key);
        applied.push_back(action);
    }
    // Two actions on one key where both act: a damaged store, since the settings refuse it.
    // Each clashing moved action goes back to its defaults, until no clash is left; every
    // default set is clash-free, so this ends.
    for (bool again = true; again;) {
        again = false;
        for (const Action* a : applied) {
            // Actions back on their defaults are skipped, so each reset leaves one fewer to look
            // at. A moved action here still has the single key from assign, so front() is valid.
            if (!moved(input, *a)) continue;
            const Key key = keysOf(input, *a).front();
            if (const Action* other = clash(input, *a, key)) {
                warn(a->id + " on " + sky::input::keyName(key) + " clashes with " + other->id + "; " + a->id +
                     " keeps its default keys");
                // Of two moved actions on one key, the one stored first goes back, and the other
                // may then keep the key. The returned defaults can clash with another moved
                // action, hence the further round.
                resetAction(input, *a);
                ++refused;
                again = true;
            }
        }
    }
    return refused;
}

void applyStored(sky::World& world) {
    auto* s = world.service<sky::SettingsStore>();
    auto* in = world.service<InputState>();
    if (!s || !in) return;
    // Clears earlier changes first, since the stored text names only the actions that differ from
    // their defaults.
    in->resetKeys();
    applyStoredText(*in, sky::keys::read(*s, sky::keys::kKeyBindings));
}

void store(sky::SettingsStore& s, const InputState& input) {
    const std::string text = storedText(input);
    if (text.empty()) {
        // With nothing to store the entry is removed rather than written as an empty text.
        s.deleteKey(sky::keys::kKeyBindings.name);
    } else {
        sky::keys::write(s, sky::keys::kKeyBindings, text);
    }
}

}  // namespace key_bindings
