// Faults of the device rather than of the file: a full disk, a read-only file or folder, an
// unreadable file, another copy of the game holding the folder. None of them may move the
// file, call it damaged or lose what it holds; the session runs from memory with a notice
// that says what is wrong.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/engine/log.h"
#include "app/store/store.h"
#include "tests/app/store/store_test_util.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::filesStartingWith;
using test::readBytes;
using test::TempDir;

// A closed store whose file holds level 9 and whose backup holds level 4.
fs::path makeStoreWithBackup(const fs::path& dir) {
    {
        auto store = SettingsStore::open(dir);
        store->setInt("Selected_level", 4);
    }
    auto store = SettingsStore::open(dir);
    store->setInt("Selected_level", 9);
    return store->path();
}

// Runs body in a child process, as an unprivileged user when the tests run as root (root
// reads and writes any file, so permissions would not bite), and returns what it reported.
std::string reportFromChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        log::setQuiet(true);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        std::string report = body();
        ssize_t written = write(fds[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 91);
    }
    close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(status);
    return report;
}

// What the player's session saw: where it saves, which level it read, what it was told, and
// whether a write in memory works.
std::string describeOpen(const fs::path& dir) {
    auto store = SettingsStore::open(dir);
    std::string out = store->path().empty() ? "memory" : "disk";
    out += " level=" + std::to_string(store->getInt("Selected_level"));
    out += store->recovered() ? " recovered" : "";
    out += store->anotherInstanceRunning() ? " other-instance" : "";
    std::string notice = store->recoveryNotice();
    if (notice.find("cannot be read") != std::string::npos) out += " notice=unreadable";
    else if (notice.find("already running") != std::string::npos) out += " notice=running";
    else if (notice.find("cannot be saved") != std::string::npos) out += " notice=cannot-save";
    else if (!notice.empty()) out += " notice=other";
    store->setInt("Selected_level", 5);
    if (store->getInt("Selected_level") != 5) out += " write-failed";
    return out;
}

struct StoreFault {
    const char* name;
    // Prepares the folder (as the test's user) and returns what must be held for the open.
    std::function<std::shared_ptr<void>(const fs::path& dir, const fs::path& file)> arrange;
    // Runs in the child before the open (for limits that only the child should feel).
    std::function<void(const fs::path& file)> inChild;
    const char* want;
};

void PrintTo(const StoreFault& c, std::ostream* os) {
    *os << c.name;
}

std::shared_ptr<void> nothingHeld() {
    return nullptr;
}

const StoreFault kFaults[] = {
    // No byte more can be written: the shared-memory file SQLite needs cannot grow, the
    // backup cannot be written, and nothing counts as damage.
    {"FullDisk", [](const fs::path& dir, const fs::path&) {
         chmod(dir.c_str(), 0777);
         return nothingHeld();
     },
     [](const fs::path& file) {
         signal(SIGXFSZ, SIG_IGN);
         rlim_t size = static_cast<rlim_t>(fs::file_size(file));
         rlimit limit{size, size};
         setrlimit(RLIMIT_FSIZE, &limit);
     },
     "memory level=9 notice=cannot-save"},
    {"ReadOnlyFile", [](const fs::path& dir, const fs::path& file) {
         chmod(dir.c_str(), 0777);
         chmod(file.c_str(), 0444);
         return nothingHeld();
     },
     nullptr, "memory level=9 notice=cannot-save"},
    {"ReadOnlyFolder", [](const fs::path& dir, const fs::path& file) {
         chmod(file.c_str(), 0666);
         chmod(dir.c_str(), geteuid() == 0 ? 0755 : 0555);
         return nothingHeld();
     },
     nullptr, "memory level=9 notice=cannot-save"},
    // Unreadable: the session can only start from the older backup, and says so.
    {"UnreadableFile", [](const fs::path& dir, const fs::path& file) {
         chmod(dir.c_str(), 0777);
         chmod(file.c_str(), 0);
         return nothingHeld();
     },
     nullptr, "memory level=4 notice=unreadable"},
    // Another copy of the game has the folder open the whole time.
    {"SecondInstance", [](const fs::path& dir, const fs::path&) {
         chmod(dir.c_str(), 0777);
         std::shared_ptr<SettingsStore> first = SettingsStore::open(dir);
         return std::shared_ptr<void>(first);
     },
     nullptr, "memory level=9 other-instance notice=running"},
};

class StoreFaults : public ::testing::TestWithParam<StoreFault> {};

TEST_P(StoreFaults, LeaveTheFileUntouchedAndSayWhy) {
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    std::string original = readBytes(file);
    std::shared_ptr<void> held = GetParam().arrange(dir.path(), file);
    std::string report = reportFromChild([&] {
        if (GetParam().inChild) GetParam().inChild(file);
        return describeOpen(dir.path());
    });
    held.reset();
    chmod(dir.path().c_str(), 0755);
    chmod(file.c_str(), 0644);

    EXPECT_EQ(report, GetParam().want);
    EXPECT_EQ(readBytes(file), original);
    EXPECT_TRUE(filesStartingWith(dir.path(), "settings.db.damaged-").empty());
    EXPECT_FALSE(fs::exists(dir.file("settings.db-wal")));
    EXPECT_FALSE(fs::exists(dir.file("settings.db-shm")));
    // Once the fault is gone the player's newest progress is there and saves again.
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->path().empty());
    EXPECT_TRUE(store->recoveryNotice().empty()) << store->recoveryNotice();
    EXPECT_EQ(store->getInt("Selected_level"), 9);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Two copies started together on a new folder: exactly one saves, the other says so.
TEST(StoreInstances, TwoStartsOnANewFolderNeverBothRunFromMemory) {
    TempDir dir;
    chmod(dir.path().c_str(), 0777);
    auto first = SettingsStore::open(dir.path());
    std::string second = reportFromChild([&] { return describeOpen(dir.path()); });
    EXPECT_FALSE(first->path().empty());
    EXPECT_EQ(second, "memory level=0 other-instance notice=running");
    first->setInt("unlockLevel", 3);
    first.reset();
    EXPECT_EQ(SettingsStore::open(dir.path())->getInt("unlockLevel"), 3);
}

}  // namespace
}  // namespace sky
