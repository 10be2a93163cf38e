// Damaged files at open: kept aside byte for byte, the backup restored when there is one, and
// a usable store either way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "app/engine/log.h"
#include "app/store/store.h"
#include "tests/app/store/store_test_util.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::filesStartingWith;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Leaves a closed store whose backup holds level 4 and plane 1, while the file itself has
// moved on to level 9 (a write after the backup was taken).
fs::path makeStoreWithBackup(const fs::path& dir) {
    {
        auto store = SettingsStore::open(dir);
        store->setInt("Selected_level", 4);
        store->setString("unlockedPlane_1", "yes");
    }
    auto store = SettingsStore::open(dir);
    store->setInt("Selected_level", 9);
    return store->path();
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;  // original bytes -> damaged bytes
};

void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

std::string flipBits(std::string bytes, std::size_t offset) {
    bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ 0x5a);
    return bytes;
}

const Damage kDamages[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    {"TruncatedInsideSecondPage", [](const std::string& b) { return b.substr(0, 5000); }},
    {"TruncatedInsideHeader", [](const std::string& b) { return b.substr(0, 60); }},
    {"Garbage", [](const std::string& b) { return randomBytes(b.size(), 7); }},
    {"FlippedHeaderMagic", [](const std::string& b) { return flipBits(b, 3); }},
    {"FlippedPageSize", [](const std::string& b) { return flipBits(b, 16); }},
    {"FlippedSchemaPageType", [](const std::string& b) { return flipBits(b, 100); }},
    {"FlippedSchemaCellPointer", [](const std::string& b) { return flipBits(b, 108); }},
};

class StoreRecovery : public ::testing::TestWithParam<std::tuple<Damage, bool>> {};

TEST_P(StoreRecovery, KeepsDamagedFileAsideAndRestoresBackup) {
    const auto& [damage, withBackup] = GetParam();
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    ASSERT_FALSE(fs::exists(dir.file("settings.db-wal")));  // a clean close leaves one file
    if (!withBackup)
        fs::remove(dir.file("settings.db.bak"));
    std::string damaged = damage.apply(readBytes(file));
    writeBytes(file, damaged);

    log::startCapture();
    auto store = SettingsStore::open(dir.path());
    EXPECT_TRUE(log::capturedContains("is damaged"));
    log::stopCapture();

    EXPECT_TRUE(store->recovered());
    auto aside = filesStartingWith(dir.path(), "settings.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damaged);
    if (withBackup) {
        EXPECT_EQ(store->recoveryNotice(),
                  "Your saved progress was damaged; the last backup was restored.");
        EXPECT_EQ(store->getInt("Selected_level", 1), 4);
        EXPECT_EQ(store->getString("unlockedPlane_1"), "yes");
    } else {
        EXPECT_NE(store->recoveryNotice().find("could not be restored"), std::string::npos);
        EXPECT_FALSE(store->hasKey("Selected_level"));
    }

    // The replacement is a healthy store: writes stick and the next open is clean.
    store->setInt("after", 1);
    store.reset();
    store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->recovered());
    EXPECT_EQ(store->getInt("after"), 1);
    EXPECT_EQ(test::queryRaw(file, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(readBytes(aside[0]), damaged);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreRecovery,
                         ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

TEST(StoreRecoveryMore, RepeatedDamageNeverOverwritesAnEarlierDamagedCopy) {
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    writeBytes(file, "first damage");
    SettingsStore::open(dir.path());
    writeBytes(file, "second damage");
    auto store = SettingsStore::open(dir.path());
    EXPECT_TRUE(store->recovered());
    std::vector<std::string> contents;
    for (const auto& p : filesStartingWith(dir.path(), "settings.db.damaged-")) {
        contents.push_back(readBytes(p));
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST(StoreRecoveryMore, DamagedBackupIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    writeBytes(file, "not a database");
    writeBytes(dir.file("settings.db.bak"), randomBytes(8192, 3));
    auto store = SettingsStore::open(dir.path());
    EXPECT_TRUE(store->recovered());
    EXPECT_FALSE(store->hasKey("Selected_level"));
    auto badBackups = filesStartingWith(dir.path(), "settings.db.bak.damaged-");
    ASSERT_EQ(badBackups.size(), 1u);
    EXPECT_EQ(readBytes(badBackups[0]), randomBytes(8192, 3));
}

TEST(StoreRecoveryMore, ForeignTableShapeCountsAsDamage) {
    TempDir dir;
    fs::path file = dir.file("settings.db");
    ASSERT_EQ(test::execRaw(file, "CREATE TABLE kv(name TEXT, data BLOB)"), "");
    std::string original = readBytes(file);
    auto store = SettingsStore::open(dir.path());
    EXPECT_TRUE(store->recovered());
    auto aside = filesStartingWith(dir.path(), "settings.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // Set aside exactly as it was (tests/fuzz/regressions/store has a file whose header the
    // switch to WAL rewrote before the shape was found).
    EXPECT_EQ(readBytes(aside[0]), original);
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k"), 2);
}

// Found by fuzzing the opener: a backup with the same foreign table is restored, fails to
// open, and the session falls back to memory, which must not try to use that table either.
TEST(StoreRecoveryMore, ForeignTableShapeInTheBackupToo) {
    TempDir dir;
    fs::path file = dir.file("settings.db");
    ASSERT_EQ(test::execRaw(file, "CREATE TABLE kv(name TEXT, data BLOB)"), "");
    writeBytes(dir.file("settings.db.bak"), readBytes(file));
    auto store = SettingsStore::open(dir.path());
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k"), 2);
}

TEST(StoreRecoveryMore, MissingFileIsAFreshStartNotDamage) {
    TempDir dir;
    // Leftovers of a first start cut short before its file was complete.
    writeBytes(dir.file("settings.db.new"), "half-made");
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->recovered());
    EXPECT_EQ(store->recoveryNotice(), "");
    EXPECT_TRUE(filesStartingWith(dir.path(), "settings.db.damaged-").empty());
    store->setInt("k", 1);
    EXPECT_EQ(store->getInt("k"), 1);
}

// A backup without its file is what a recovery cut short right after moving the damaged file
// aside leaves behind: the backup is the player's progress.
TEST(StoreRecoveryMore, MissingFileNextToABackupTakesTheBackup) {
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    fs::rename(file, dir.file("settings.db.damaged-20250101T000000Z"));
    auto store = SettingsStore::open(dir.path());
    EXPECT_EQ(store->getInt("Selected_level"), 4);
    EXPECT_EQ(store->getString("unlockedPlane_1"), "yes");
}

// A process that dies leaves its -wal and -shm files behind. Losing or garbling the log must
// cost no acknowledged write: the main file is complete after every commit.
struct WalDamage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void PrintTo(const WalDamage& c, std::ostream* os) {
    *os << c.name;
}

const WalDamage kWalDamages[] = {
    {"Deleted", [](const fs::path& wal) { fs::remove(wal); }},
    {"Emptied", [](const fs::path& wal) { writeBytes(wal, ""); }},
    {"Garbage", [](const fs::path& wal) { writeBytes(wal, randomBytes(fs::file_size(wal), 5)); }},
};

class StoreWalLoss : public ::testing::TestWithParam<WalDamage> {};

TEST_P(StoreWalLoss, OpensCleanWithEveryWrite) {
    TempDir dir;
    makeStoreWithBackup(dir.path());
    pid_t pid = fork();
    if (pid == 0) {
        log::setQuiet(true);
        auto store = SettingsStore::open(dir.path());
        store->setInt("Selected_level", 11);
        store->setString("Coming_From_GP", "Yes");
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    fs::path wal = dir.file("settings.db-wal");
    ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 0);
    GetParam().apply(wal);

    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->recovered());
    EXPECT_EQ(store->getInt("Selected_level"), 11);
    EXPECT_EQ(store->getString("Coming_From_GP"), "Yes");
    EXPECT_EQ(store->getString("unlockedPlane_1"), "yes");
    EXPECT_EQ(test::queryRaw(store->path(), "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Store, StoreWalLoss, ::testing::ValuesIn(kWalDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The backup is taken at every clean open, holds what the file held then, and a temporary
// left by a crash in the middle of a backup does not get in the way.
TEST(StoreBackup, CleanOpenReplacesBackupWithCurrentContents) {
    TempDir dir;
    fs::path file = makeStoreWithBackup(dir.path());
    fs::path backup = dir.file("settings.db.bak");
    EXPECT_EQ(test::queryRaw(backup, "SELECT value FROM kv WHERE key = 'Selected_level'"), "4");
    writeBytes(dir.file("settings.db.bak.tmp"), "half-written copy");
    SettingsStore::open(dir.path());
    EXPECT_EQ(test::queryRaw(backup, "SELECT value FROM kv WHERE key = 'Selected_level'"), "9");
    EXPECT_EQ(test::queryRaw(backup, "PRAGMA journal_mode"), "delete");
    EXPECT_FALSE(fs::exists(dir.file("settings.db.bak.tmp")));
}

}  // namespace
}  // namespace sky
