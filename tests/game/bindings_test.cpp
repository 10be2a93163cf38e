// The game's binding table: no input triggers two actions at once, and docs/controls.md lists
// every binding as the pause dialog describes it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "game/bindings.h"

using namespace sky;
using namespace sky::input;

// Within one context (plus the shared groups) an input must trigger one action only, apart
// from the two brakes of the two flight control modes, which share their keys on purpose.
TEST(BindingTable, NoInputTriggersTwoActionsInTheSameContext) {
    const BindingTable table = sky::game::gameBindings();
    // Only groups within one context are checked against each other. Pad RT, for example, serves
    // both ThrottleUp and Accelerate, which passes only as long as no context holds both.
    const std::map<std::string, std::set<std::string>> contexts = {
        {"flight", {"common", "gameplay", "flight"}},
        {"vehicle", {"common", "gameplay", "vehicle"}},
        {"menu", {"common", "menu"}},
    };
    // A button in a group outside this set would belong to no context and slip past the conflict
    // check, so it fails here instead.
    const std::set<std::string> knownGroups = {"common", "gameplay", "flight", "vehicle", "menu"};
    for (const ButtonBinding& b : table.buttons) {
        EXPECT_TRUE(knownGroups.count(b.group)) << b.name << " has group " << b.group;
        // A trigger alone is not enough: each button needs a key or a pad button.
        EXPECT_FALSE(b.keys.empty() && b.gamepadButtons.empty()) << b.name << " is unbound";
    }
    for (const auto& [context, groups] : contexts) {
        // Maps each input to the first button that claimed it, starting empty for every context.
        std::map<std::string, std::string> owner;
        for (const ButtonBinding& b : table.buttons) {
            if (!groups.count(b.group))
                continue;
            std::vector<std::string> inputs;
            // The "key " and "pad " prefixes keep a key and a pad button of the same name, such as
            // X, apart.
            for (Key k : b.keys)
                inputs.push_back("key " + keyName(k));
            for (GamepadButton g : b.gamepadButtons)
                inputs.push_back("pad " + gamepadButtonName(g));
            if (b.trigger)
                inputs.push_back("pad " + gamepadAxisName(*b.trigger));
            for (const std::string& input : inputs) {
                // emplace leaves an existing entry as it is, so when fresh is false it->second
                // names the earlier owner and b.name the later one.
                auto [it, fresh] = owner.emplace(input, b.name);
                // This depends on table order: Brake has to come before Fire1, or their shared
                // keys are reported as a conflict.
                const bool brakes = (it->second == "Brake" && b.name == "Fire1");
                EXPECT_TRUE(fresh || brakes)
                    << context << ": " << input << " bound to " << it->second << " and " << b.name;
            }
        }
    }
}

TEST(BindingTable, ControlsPageListsEveryAxisAndButton) {
    std::ifstream file(std::string(SKY_SOURCE_DIR) + "/docs/controls.md");
    ASSERT_TRUE(file) << "docs/controls.md is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string page = text.str();
    const BindingTable table = sky::game::gameBindings();
    for (const AxisBinding& a : table.axes) {
        EXPECT_NE(page.find("`" + a.name + "`"), std::string::npos) << a.name;
    }
    for (const ButtonBinding& b : table.buttons) {
        // A button needs its whole row on the page, such as "| `Fire1` | Space, Left Ctrl · pad X
        // |", so changing a binding means changing the page too. For an axis the name in
        // backquotes is enough.
        const std::string row = "| `" + b.name + "` | " + describeBinding(b) + " |";
        EXPECT_NE(page.find(row), std::string::npos) << "missing or outdated row: " << row;
    }
}

// Keys come first and pad inputs follow the dot, with commas inside each part.
TEST(BindingTable, DescriptionsNameKeysAndPad) {
    const BindingTable table = sky::game::gameBindings();
    for (const ButtonBinding& b : table.buttons) {
        if (b.name == "Fire1") {
            EXPECT_EQ(describeBinding(b), "Space, Left Ctrl · pad X");
        } else if (b.name == "ThrottleUp") {
            EXPECT_EQ(describeBinding(b), "R · pad RB, RT");
        } else if (b.name == "Accelerate") {
            EXPECT_EQ(describeBinding(b), "W, Up · pad RT");
        }
    }
}
