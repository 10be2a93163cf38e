// The log file: rotated at its size limit into one previous file, and a file that cannot be
// written (a full disk) reported once on standard error rather than failing silently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/engine/log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers check for existence where that
// matters.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id in the folder name keeps runs at the same time apart. Log file, limit and quiet
// flag outlive the fixture, so TearDown puts them back, and it lets go of the file before removing
// the folder.
struct LogFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("sky-log-test-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log::setQuiet(true);
    }
    void TearDown() override {
        log::setFile({});
        log::setFileLimit(1u << 20);
        log::setQuiet(false);
        fs::remove_all(dir);
    }
};

TEST_F(LogFile, RotatesIntoOnePreviousFileAtItsLimit) {
    fs::path file = dir / "skyport.log";
    log::setFileLimit(2000);
    log::setFile(file);
    for (int i = 0; i < 400; ++i) log::warn("line " + std::to_string(i) + " of the test");
    log::setFile({});
    fs::path previous = dir / "skyport.log.1";
    ASSERT_TRUE(fs::exists(previous));
    // The margin of 100 bytes leaves room for a line that crosses the limit.
    EXPECT_LE(fs::file_size(file), 2100u);
    EXPECT_LE(fs::file_size(previous), 2100u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    EXPECT_NE(readAll(file).find("line 399 of the test"), std::string::npos);  // newest kept
    EXPECT_EQ(readAll(previous).find("line 0 of"), std::string::npos);  // oldest gone
}

TEST_F(LogFile, AFileThatIsAlreadyFullRotatesAtTheNextLine) {
    fs::path file = dir / "skyport.log";
    // The temporary stream closes at the end of the statement, leaving 5000 + 1 = 5001 bytes. The
    // log must count them when it opens the file, not just what it writes itself.
    std::ofstream(file) << std::string(5000, 'x') << '\n';
    log::setFileLimit(4000);
    log::setFile(file);
    log::warn("first line after the start");
    log::setFile({});
    EXPECT_EQ(fs::file_size(dir / "skyport.log.1"), 5001u);
    EXPECT_EQ(readAll(file), "[warn] first line after the start\n");
}

// /dev/full accepts the open and fails every write with "no space left on the device".
TEST_F(LogFile, AWriteFailureIsReportedOnceOnStandardError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    fs::path errors = dir / "stderr.txt";
    // Text buffered earlier has to leave before descriptor 2 is redirected, or it would land in
    // the file under test.
    std::fflush(stderr);
    int saved = ::dup(2);
    std::FILE* sink = std::fopen(errors.c_str(), "w");
    ASSERT_NE(sink, nullptr);
    ::dup2(::fileno(sink), 2);
    log::setFile("/dev/full");
    for (int i = 0; i < 20; ++i) log::error("cannot be stored");
    log::setFile({});
    // Flushed again while the redirection still stands, so that everything said reaches the file
    // before the saved descriptor is restored.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(sink);
    std::string said = readAll(errors);
    std::size_t first = said.find("cannot write the log file /dev/full");
    ASSERT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write the log file", first + 1), std::string::npos) << said;
}

}  // namespace
}  // namespace sky
