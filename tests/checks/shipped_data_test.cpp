// The shipped assets, loaded as the game loads them, against every rule of the data checks:
// one test per rule (one per control, per level part, per link). A rule listed in
// known_faults.txt must still fail; remove its line when the fault is fixed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "checks/shipped_data_checks.h"
#include "tests/checks/loaded_scenes.h"

namespace sky::checks {
namespace {

std::set<std::string> knownFaults() {
    std::set<std::string> ids;
    std::ifstream in(SKY_KNOWN_FAULTS);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (!line.empty())
            ids.insert(line);
    }
    return ids;
}

/// Each shipped scene loaded once for all rules, and released when the tests end (before the
/// program's static objects the scenes' components use go).
struct ShippedScenes : ::testing::Environment {
    std::map<int, std::unique_ptr<testing::LoadedScene>> scenes;
    std::map<int, std::unique_ptr<SceneView>> views;
    void TearDown() override {
        views.clear();
        scenes.clear();
    }
};
ShippedScenes* const shipped =
    static_cast<ShippedScenes*>(::testing::AddGlobalTestEnvironment(new ShippedScenes));

const SceneView& shippedScene(int index) {
    auto& view = shipped->views[index];
    if (!view) {
        auto& scene = shipped->scenes[index];
        scene = std::make_unique<testing::LoadedScene>();
        EXPECT_TRUE(scene->load(index)) << "scene " << index << " does not load cleanly";
        view = std::make_unique<SceneView>(scene->world, scene->file);
    }
    return *view;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}

class ShippedData : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ShippedData, FollowsTheRule) {
    const Rule& rule = shippedDataRules()[GetParam()];
    std::vector<std::string> errors;
    rule.check(shippedScene(rule.scene), errors);
    if (knownFaults().count(rule.id)) {
        EXPECT_FALSE(errors.empty()) << rule.id << " passes now: remove it from known_faults.txt";
    } else {
        EXPECT_TRUE(errors.empty()) << rule.id << ":" << joined(errors);
    }
}

std::string ruleName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = shippedDataRules()[info.param].id;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rules, ShippedData,
                         ::testing::Range<std::size_t>(0, shippedDataRules().size()), ruleName);

TEST(ShippedData, EveryKnownFaultNamesARule) {
    std::set<std::string> ids;
    for (const auto& r : shippedDataRules())
        ids.insert(r.id);
    for (const auto& known : knownFaults())
        EXPECT_TRUE(ids.count(known)) << known << " is no rule";
}

TEST(ShippedData, RuleIdsAreUnique) {
    std::set<std::string> ids;
    for (const auto& r : shippedDataRules())
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
}

}  // namespace
}  // namespace sky::checks
