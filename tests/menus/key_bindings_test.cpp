// The settings' list of movable keys: it covers every key of the game's bindings with no clash
// among the defaults, refuses keys in use, and reads a damaged stored text entry by entry,
// keeping what is sound.
#include <gtest/gtest.h>

#include <set>

#include "app/engine/engine.h"
#include "app/store/store.h"
#include "game/bindings.h"
#include "menus/key_bindings.h"

namespace kb = key_bindings;
using sky::Key;
using sky::input::InputState;
using sky::input::KeySlot;

namespace {

// The result of find is dereferenced unchecked, so an id passed here must be one the action list
// holds.
std::string keysOf(const InputState& in, const char* id) { return kb::keysText(in, *kb::find(id)); }

// The check runs in both directions. The first loop gathers the slots of each action and compares
// default keys pairwise; the later loops walk the bindings and look for each keyed slot in that
// set. A binding without default keys may be absent from the list.
TEST(KeyBindingList, CoversEveryKeyedBindingAndDefaultsNeverClash) {
    InputState in(sky::game::gameBindings());
    std::set<std::string> covered;
    for (const kb::Action& a : kb::actions()) {
        EXPECT_FALSE(kb::defaultKeysOf(in, a).empty()) << a.id << " names a slot the bindings lack";
        // The slot's kind goes in front of its name, so a button and an axis half with the same
        // name stay two entries. The slot lambda further down must build its text the same way, or
        // the lookups would miss.
        for (const KeySlot& s : a.slots) covered.insert(std::to_string(int(s.kind)) + s.name);
        for (const kb::Action& b : kb::actions()) {
            // Contexts are bit masks: an AND of zero means the two actions never act together and
            // may share a key. An action is told from itself by address, which needs actions() to
            // hand out the same list in both loops.
            if (&a == &b || (a.contexts & b.contexts) == 0) continue;
            for (Key k : kb::defaultKeysOf(in, a)) {
                for (Key other : kb::defaultKeysOf(in, b)) EXPECT_NE(k, other) << a.id << " and " << b.id;
            }
        }
    }
    const auto slot = [](KeySlot::Kind kind, const std::string& name) { return std::to_string(int(kind)) + name; };
    for (const auto& b : in.bindings().buttons) {
        EXPECT_TRUE(b.keys.empty() || covered.count(slot(KeySlot::Kind::Button, b.name))) << b.name;
    }
    for (const auto& a : in.bindings().axes) {
        // The two halves of an axis are looked up separately, since either one may have no keys.
        EXPECT_TRUE(a.negative.empty() || covered.count(slot(KeySlot::Kind::AxisNegative, a.name))) << a.name;
        EXPECT_TRUE(a.positive.empty() || covered.count(slot(KeySlot::Kind::AxisPositive, a.name))) << a.name;
    }
}

// The rows all share one InputState, so they rely on refusal only answering and not changing a
// binding. The assignment comes after the loop for the same reason: before it, the rows would no
// longer meet the default keys.
TEST(KeyBindingList, KeysInUseWhereTheActionActsAreRefused) {
    InputState in(sky::game::gameBindings());
    struct Case {
        const char* action;
        Key key;
        const char* refusal;  // empty: taken
    };
    const Case cases[] = {
        {"StartEngine", Key::R, "R is already used by Throttle up; choose another key."},
        {"StartEngine", Key::Enter, "Enter is already used by OK in dialogs; choose another key."},
        {"TiltLeft", Key::Num2, "2 is already used by Game speed X1 / X2; choose another key."},
        {"Up", Key::S, "S is already used by Down / reverse; choose another key."},
        {"Respawn", Key::E, ""},   // the engine's key, but only flying uses it
        {"MenuUp", Key::E, ""},    // menus and flying never act at once
        {"StartEngine", Key::Q, ""},
        {"StartEngine", Key::F11, "F11 switches full screen; choose another key."},
        {"Pause", Key::F9, "F9 is kept for testing; choose another key."},
        {"Back", Key::B, "Back stays on Escape, like a phone's back key."},
    };
    for (const Case& c : cases) {
        auto r = kb::refusal(in, *kb::find(c.action), c.key);
        // No refusal and an empty expected text are made equal by value_or, so a row with ""
        // passes when the key is free. The other rows compare the whole sentence, so a new wording
        // must be changed here too.
        EXPECT_EQ(r.value_or(""), c.refusal) << c.action << " on " << sky::input::keyName(c.key);
    }
    // Taking one key moves every place of the action: the stick's up and the gas pedal.
    kb::assign(in, *kb::find("Up"), Key::M);
    // Comparing with a one-element list also shows that the old keys were replaced, not added to.
    EXPECT_EQ(in.keys({KeySlot::Kind::AxisPositive, "Vertical"}), std::vector<Key>{Key::M});
    EXPECT_EQ(in.keys({KeySlot::Kind::Button, "Accelerate"}), std::vector<Key>{Key::M});
    // Two slots changed but one entry is written, because the text goes by action. Actions still
    // on their defaults are left out.
    EXPECT_EQ(kb::storedText(in), "Up=M");
}

TEST(KeyBindingStore, DamagedEntriesKeepTheirDefaultsAndTheRestApplies) {
    struct Case {
        const char* stored;
        int refused;
        const char* startEngine;  // the keys after reading
        const char* throttleUp;
        const char* logged;  // part of the warning; empty: none
    };
    // With the defaults E and R, "StartEngine=R" meets the untouched ThrottleUp and falls back to
    // E. In "StartEngine=Q;ThrottleUp=Q" both entries want Q: ThrottleUp keeps it, StartEngine
    // returns to E, and one refusal is counted. When one action is given twice, the first entry
    // stands.
    const Case cases[] = {
        {"", 0, "E", "R", ""},
        {"StartEngine=Q;ThrottleUp=Left Shift", 0, "Q", "Left Shift", ""},
        {" StartEngine = Q ; ", 0, "Q", "R", ""},
        {"StartEngine=Q;garbage", 1, "Q", "R", "\"garbage\" is not action=key"},
        {"Nope=W;StartEngine=Q", 1, "Q", "R", "no action \"Nope\""},
        {"ThrottleUp=Blah;StartEngine=Q", 1, "Q", "R", "no key \"Blah\" for ThrottleUp; ThrottleUp keeps its default"},
        {"StartEngine=R", 1, "E", "R", "StartEngine on R clashes with ThrottleUp"},
        {"StartEngine=Q;ThrottleUp=Q", 1, "E", "Q", "clashes with ThrottleUp"},
        {"StartEngine=Q;StartEngine=Z", 1, "Q", "R", "StartEngine is given twice"},
        {"StartEngine=F11", 1, "E", "R", "StartEngine cannot go on F11"},
        {"Back=B;ThrottleUp=Z", 1, "E", "Z", "Back cannot go on B"},
        {"StartEngine=", 1, "E", "R", "no key \"\" for StartEngine"},
    };
    for (const Case& c : cases) {
        // Each row needs fresh defaults, or keys taken by one row would cause clashes in the next.
        InputState in(sky::game::gameBindings());
        sky::log::startCapture();
        // The return value counts refused entries, not applied ones, so an empty text gives 0.
        EXPECT_EQ(kb::applyStoredText(in, c.stored), c.refused) << c.stored;
        EXPECT_EQ(keysOf(in, "StartEngine"), c.startEngine) << c.stored;
        EXPECT_EQ(keysOf(in, "ThrottleUp"), c.throttleUp) << c.stored;
        // No row names LandingGear, so its default G must survive whatever the text holds.
        EXPECT_EQ(keysOf(in, "LandingGear"), "G") << c.stored;
        // This tests the first character: an empty expected text means the row must log no warning
        // at all.
        if (*c.logged) {
            EXPECT_TRUE(sky::log::capturedContains(c.logged)) << c.stored;
            EXPECT_TRUE(sky::log::capturedContains("stored \"KeyBindings\"")) << c.stored;
        } else {
            EXPECT_TRUE(sky::log::captured(sky::log::Level::Warn).empty()) << c.stored;
        }
        sky::log::stopCapture();
    }
}

// At start the stored keys reach the input service; a damaged text is left as it is (and
// every other setting too) until the player changes a key, which writes only sound entries.
TEST(KeyBindingStore, StartReadsTheStoreAndLosesNothingElse) {
    // The world is given plain pointers, so the store and the input state are declared before it
    // and are destroyed after it.
    auto store = sky::SettingsStore::openInMemory();
    InputState in(sky::game::gameBindings());
    sky::World world;
    world.provide(store.get());
    world.provide(&in);
    // One sound entry, one unknown key name and one clash, as R is ThrottleUp's default. Only
    // StartEngine may change; LandingGear stays on G and Calibrate on V.
    const std::string damaged = "StartEngine=Q;LandingGear=Nowhere;Calibrate=R";
    store->setString("KeyBindings", damaged);
    store->setFloat("ControlSensitivity", 0.8f);
    store->setInt("totalCoins_Earned", 1234);
    kb::applyStored(world);
    EXPECT_EQ(keysOf(in, "StartEngine"), "Q");
    EXPECT_EQ(keysOf(in, "LandingGear"), "G");
    EXPECT_EQ(keysOf(in, "Calibrate"), "V");
    EXPECT_EQ(store->getString("KeyBindings", ""), damaged);
    EXPECT_FLOAT_EQ(store->getFloat("ControlSensitivity", 0), 0.8f);
    EXPECT_EQ(store->getInt("totalCoins_Earned", 0), 1234);
    kb::assign(in, *kb::find("Pause"), Key::O);
    kb::store(*store, in);
    // Pause was assigned last yet stands first, so the order is not that of the changes. The two
    // refused entries are gone because the text is built from the keys now in force.
    EXPECT_EQ(store->getString("KeyBindings", ""), "Pause=O;StartEngine=Q");
    in.resetKeys();
    kb::store(*store, in);
    // With every key back on its default there is nothing to store, and the setting is removed
    // instead of being kept as an empty text.
    EXPECT_FALSE(store->hasKey("KeyBindings"));
}

}  // namespace
