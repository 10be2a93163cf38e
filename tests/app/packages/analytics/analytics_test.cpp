/*
 * Writes analytics events through a log opened on a temporary folder and reads the resulting JSON
 * lines back. Events are kept in memory for the session and also appended to a file when one can
 * be opened; without a file, memory alone holds them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/engine/log.h"
#include "app/packages/analytics/analytics.h"

using sky::analytics::Analytics;

namespace {

// The process id and test name keep parallel runs apart, so it must be created inside a running
// test. The constructor clears leftovers but does not create the folder.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("sky-analytics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A line that is not valid JSON makes parse() throw and fails the test; a file that cannot be
// opened gives an empty list.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(Analytics, EachEventIsOneJsonLineInTheDataFolder) {
    TempDir dir;
    double now = 1700000000.5;
    {
        // The clock reads `now` by reference, so the 2 s added between events appear in the second
        // line's time.
        auto a = Analytics::open(dir.path, [&] { return now; });
        a->logEvent("play_button_clicked");
        now += 2;
        a->logEvent("AppLaunchTime", "launch", "12:00");
        a->logEvent("earn_virtual_currency", "coins", std::int64_t{200});
    }
    auto lines = readLines(dir.path / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"name":"play_button_clicked","time":1700000000.5})"));
    EXPECT_EQ(lines[1]["param"], nlohmann::json::parse(R"({"name":"launch","value":"12:00"})"));
    EXPECT_EQ(lines[1]["time"], 1700000002.5);
    EXPECT_EQ(lines[2]["param"]["value"], 200);

    // A second session appends instead of starting over.
    auto again = Analytics::open(dir.path);
    // The file is read while this session is still open, so the line must be on disk when
    // logEvent() returns.
    again->logEvent("level_started_level_Started_1");
    EXPECT_EQ(readLines(dir.path / "analytics.jsonl").size(), 4u);
    EXPECT_EQ(again->eventNames(), std::vector<std::string>{"level_started_level_Started_1"});
}

TEST(Analytics, WithoutADataFolderEventsStayInMemory) {
    auto a = Analytics::open({});
    a->logEvent("x");
    EXPECT_TRUE(a->path().empty());
    ASSERT_EQ(a->events().size(), 1u);
    EXPECT_FALSE(a->events()[0].parameter.has_value());
}

TEST(Analytics, AnUnwritableFolderIsLoggedAndEventsAreKept) {
    TempDir dir;
    std::filesystem::create_directories(dir.path);
    // A plain file at the folder's path blocks opening even for root, whom permission bits would
    // not stop.
    std::ofstream(dir.path / "blocker") << "a file where a folder should be";
    sky::log::setQuiet(true);
    sky::log::startCapture();
    auto a = Analytics::open(dir.path / "blocker");
    a->logEvent("still_counted");
    EXPECT_TRUE(sky::log::capturedContains("analytics: cannot open"));
    sky::log::stopCapture();
    EXPECT_TRUE(a->path().empty());
    EXPECT_EQ(a->eventNames(), std::vector<std::string>{"still_counted"});
}

TEST(Analytics, TextThatIsNotUtf8DoesNotBreakTheLine) {
    // The byte 0xff never occurs in valid UTF-8, so a strict JSON writer would reject this name.
    sky::analytics::Event e{"bad\xff name", std::nullopt, 1};
    std::string line = Analytics::toJsonLine(e);
    nlohmann::json parsed;
    EXPECT_NO_THROW(parsed = nlohmann::json::parse(line));
    EXPECT_EQ(parsed["time"], 1);
}
