// Held writes: a store told to hold its writes keeps them in one open transaction that the
// next commit makes durable, all at once; reads see them before that.
#include <gtest/gtest.h>

#include "app/engine/log.h"
#include "app/store/store.h"
#include "tests/app/store/store_test_util.h"

namespace sky {
namespace {

using test::execRaw;
using test::queryRaw;
using test::TempDir;

std::string rawValue(const std::filesystem::path& file, const std::string& key) {
    return queryRaw(file, "SELECT type || '|' || quote(value) FROM kv WHERE key = '" + key + "'");
}

TEST(StoreHeldWrites, ReachTheFileTogetherAtCommitAndOnClose) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    const std::filesystem::path file = store->path();
    store->setInt("Selected_level", 1);  // each write on its own: in the file at once
    store->setCommits(SettingsStore::Commits::Held);
    store->setInt("unlockLevel", 3);
    store->setInt("totalCoins_Earned", 250);
    store->setString("Coming_From_GP", "Yes");
    store->deleteKey("Selected_level");
    // This connection sees the held values; another sees the file as it was.
    EXPECT_EQ(store->getInt("unlockLevel"), 3);
    EXPECT_EQ(store->getString("Coming_From_GP"), "Yes");
    EXPECT_FALSE(store->hasKey("Selected_level"));
    EXPECT_EQ(queryRaw(file, "SELECT group_concat(key) FROM kv"), "Selected_level");

    store->commit();
    EXPECT_EQ(rawValue(file, "unlockLevel"), "int|3");
    EXPECT_EQ(rawValue(file, "totalCoins_Earned"), "int|250");
    EXPECT_EQ(rawValue(file, "Coming_From_GP"), "text|'Yes'");
    EXPECT_EQ(queryRaw(file, "SELECT count(*) FROM kv WHERE key = 'Selected_level'"), "0");
    store->commit();  // nothing held: nothing happens

    // What is held when the store closes is committed then.
    store->setInt("unlockLevel", 4);
    store.reset();
    auto reopened = SettingsStore::open(dir.path());
    EXPECT_EQ(reopened->getInt("unlockLevel"), 4);
    EXPECT_EQ(reopened->getInt("totalCoins_Earned"), 250);
    EXPECT_FALSE(reopened->recovered());
}

TEST(StoreHeldWrites, SwitchingBackToEachWriteCommitsWhatIsHeld) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    store->setCommits(SettingsStore::Commits::Held);
    store->setFloat("savedVolume", 0.5f);
    store->setCommits(SettingsStore::Commits::EachWrite);
    EXPECT_EQ(rawValue(store->path(), "savedVolume"), "float|0.5");
    store->setInt("unlockLevel", 2);
    EXPECT_EQ(rawValue(store->path(), "unlockLevel"), "int|2");
}

// An unreadable value is kept aside in the same commit as the write over it.
TEST(StoreHeldWrites, AnUnreadableValueIsKeptAsideWithTheWriteOverIt) {
    TempDir dir;
    std::filesystem::path file = SettingsStore::open(dir.path())->path();
    ASSERT_EQ(execRaw(file, "INSERT INTO kv VALUES('unlockLevel', 'text', 'seven')"), "");
    auto store = SettingsStore::open(dir.path());
    store->setCommits(SettingsStore::Commits::Held);
    store->setInt("unlockLevel", 2);
    EXPECT_EQ(store->getInt("unlockLevel"), 2);
    EXPECT_EQ(rawValue(file, "unlockLevel"), "text|'seven'") << "nothing in the file before commit";
    store->commit();
    EXPECT_EQ(rawValue(file, "unlockLevel"), "int|2");
    EXPECT_EQ(rawValue(file, "unlockLevel#unreadable"), "text|'seven'");
}

// Another connection holding the file's write lock (a tool, say) makes a held write fail: it is
// logged, the store keeps the earlier value and later writes go through again.
TEST(StoreHeldWrites, AWriteThatCannotBeginIsLoggedAndLeavesTheEarlierValue) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    store->setInt("unlockLevel", 5);
    store->setCommits(SettingsStore::Commits::Held);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store->path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    log::startCapture();
    store->setInt("unlockLevel", 6);
    EXPECT_TRUE(log::capturedContains("cannot write key \"unlockLevel\""));
    log::stopCapture();
    EXPECT_EQ(store->getInt("unlockLevel"), 5);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->setInt("unlockLevel", 7);
    store->commit();
    EXPECT_EQ(rawValue(store->path(), "unlockLevel"), "int|7");
}

}  // namespace
}  // namespace sky
