// Command-line parsing: what each option sets, and the clear refusals of bad values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runtime/options.h"

namespace sky::test {
namespace {

std::optional<RuntimeOptions> parse(std::vector<std::string> args, std::string* error) {
    args.insert(args.begin(), "skyport");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ValuesAreTakenAndAFixedFrameTimeIsMarkedAsGiven) {
    std::string error;
    auto plain = parse({}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->fixedDtGiven);  // a window follows real time by default
    auto o = parse({"--dt", "0.02", "--frames", "900", "--demo", "1", "--size", "640x360",
                    "--quality", "2", "--seed", "7"},
                   &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->fixedDtGiven);
    EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
    EXPECT_EQ(o->frames, 900);
    EXPECT_EQ(o->demo, 1);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 360);
    EXPECT_EQ(o->quality, 2);
    EXPECT_EQ(o->seed, 7u);
}

TEST(Options, BadValuesAndConflictsAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--dt", "0"}, {"--dt", "2"}, {"--dt", "fast"}, {"--dt"}, {"--quality", "9"},
        {"--size", "wide"}, {"--frames", "many"}, {"--no-such-option"},
        // not a number, or so short a frame that a level never ends
        {"--dt", "nan"}, {"--dt", "-nan"}, {"--dt", "inf"}, {"--dt", "1e-300"},
        // one answer taken silently out of two
        {"--demo", "1", "--demo", "2"}, {"--demo", "2", "--campaign"},
        {"--check-data", "--campaign"}, {"--frames", "10", "--frames", "20"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty()) << testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace sky::test
