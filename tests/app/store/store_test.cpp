// Values: what is written comes back after a reopen, with the typing and default rules.
#include "app/store/store.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "app/engine/log.h"
#include "tests/app/store/store_test_util.h"

namespace sky {
namespace {

using test::execRaw;
using test::queryRaw;
using test::TempDir;

// Each case writes through one store, then reads `key` through a reopened store with the
// defaults 7, 2.5 and "d" in every getter.
struct ValueCase {
    const char* name;
    std::function<void(SettingsStore&)> write;
    const char* key;
    // Stays at 7, the default passed by the tests, when the key is absent or holds another type.
    int wantInt;
    float wantFloat;
    // A std::string rather than a C string, so that a case can expect bytes after an embedded NUL;
    // such a case has to build it with an explicit length.
    std::string wantText;
    // Checked apart from the getters, because a key can exist while a getter of another type still
    // returns its default.
    bool wantPresent;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of a dump of the object's bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the getter that matches the last written type sees the value. For IntPersists, getInt gives
// 12, while getFloat and getString fall back to 2.5 and "d" although the key is present.
const ValueCase kValueCases[] = {
    {"IntPersists", [](SettingsStore& s) { s.setInt("Selected_level", 12); }, "Selected_level", 12,
     2.5f, "d", true},
    {"IntExtremes", [](SettingsStore& s) { s.setInt("low", INT_MIN); }, "low", INT_MIN, 2.5f, "d",
     true},
    {"FloatPersists", [](SettingsStore& s) { s.setFloat("savedVolume", 0.1f); }, "savedVolume", 7,
     0.1f, "d", true},
    {"TextPersists", [](SettingsStore& s) { s.setString("unlockedPlane_1", "yes"); },
     "unlockedPlane_1", 7, 2.5f, "yes", true},
    {"EmptyTextIsAValue", [](SettingsStore& s) { s.setString("FirstTimeReward", ""); },
     "FirstTimeReward", 7, 2.5f, "", true},
    {"TextKeepsNulAndUtf8",
     [](SettingsStore& s) { s.setString("t", std::string("a\0b \xc3\xa9", 6)); }, "t", 7, 2.5f,
     std::string("a\0b \xc3\xa9", 6), true},
    {"LaterWriteOfOtherTypeWins",
     [](SettingsStore& s) {
         // The second write replaces the type along with the value: getInt then gives the default
         // 7, not the earlier 1.
         s.setInt("k", 1);
         s.setString("k", "x");
     },
     "k", 7, 2.5f, "x", true},
    {"DeleteRemoves",
     [](SettingsStore& s) {
         s.setString("Coming_From_GP", "Yes");
         s.deleteKey("Coming_From_GP");
     },
     "Coming_From_GP", 7, 2.5f, "d", false},
    {"DeleteAbsentIsHarmless", [](SettingsStore& s) { s.deleteKey("never"); }, "never", 7, 2.5f,
     "d", false},
    {"KeysAreCaseSensitive", [](SettingsStore& s) { s.setString("Coming_From_GP", "Yes"); },
     "coming_from_gp", 7, 2.5f, "d", false},
    {"EmptyKeyIsAKey", [](SettingsStore& s) { s.setInt("", 3); }, "", 3, 2.5f, "d", true},
};

class StoreValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StoreValues, ReadBackAfterReopen) {
    const ValueCase& c = GetParam();
    TempDir dir;
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the next line opens it again.
    c.write(*SettingsStore::open(dir.path()));
    auto store = SettingsStore::open(dir.path());
    EXPECT_EQ(store->getInt(c.key, 7), c.wantInt);
    // Exact equality is intended: 0.1f has to come back as the same float, with no rounding on the
    // way through the file.
    EXPECT_EQ(store->getFloat(c.key, 2.5f), c.wantFloat);
    EXPECT_EQ(store->getString(c.key, "d"), c.wantText);
    EXPECT_EQ(store->hasKey(c.key), c.wantPresent);
    // An ordinary close and reopen must not be taken for damage.
    EXPECT_FALSE(store->recovered());
    EXPECT_EQ(store->recoveryNotice(), "");
}

// Runs the same table without a file. Reads go through the store that made the write, since there
// is nothing on disk to reopen, and an empty path marks such a store.
TEST_P(StoreValues, InMemoryStoreBehavesTheSame) {
    const ValueCase& c = GetParam();
    auto store = SettingsStore::openInMemory();
    c.write(*store);
    EXPECT_EQ(store->getInt(c.key, 7), c.wantInt);
    EXPECT_EQ(store->getFloat(c.key, 2.5f), c.wantFloat);
    EXPECT_EQ(store->getString(c.key, "d"), c.wantText);
    EXPECT_EQ(store->hasKey(c.key), c.wantPresent);
    EXPECT_TRUE(store->path().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, StoreValues, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreDefaults, ReadsWithoutDefaultGiveZeroAndEmpty) {
    auto store = SettingsStore::openInMemory();
    store->setString("text", "yes");
    store->setInt("number", 5);
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getFloat("absent"), 0.f);
    EXPECT_EQ(store->getString("absent"), "");
    // The key exists but holds text, so it counts as unreadable for this getter and gives 0, just
    // as an absent key does.
    EXPECT_EQ(store->getInt("text"), 0);
    EXPECT_EQ(store->getString("number"), "");
}

TEST(StoreFile, LivesInTheGivenFolderWithTheAgreedSchema) {
    TempDir dir;
    // Neither folder exists yet, so open has to create both levels.
    std::filesystem::path nested = dir.path() / "data" / "skyport";
    {
        auto store = SettingsStore::open(nested);
        EXPECT_EQ(store->path(), nested / "settings.db");
        // 0.5 is exact in binary, so the raw query below can compare its text form; 0.1f would
        // show extra digits once widened to a double.
        store->setFloat("savedMusicVolume", 0.5f);
        // SQLite records WAL mode in the database file itself, so a second connection reports it
        // too.
        EXPECT_EQ(test::queryRaw(store->path(), "PRAGMA journal_mode"), "wal");
    }
    std::filesystem::path file = nested / "settings.db";
    EXPECT_EQ(test::queryRaw(file,
                             "SELECT type || '=' || value FROM kv WHERE key = "
                             "'savedMusicVolume'"),
              "float=0.5");
}

// Rows that a tool or an older build could have left: the matching getter returns the
// default and the log names the key.
struct BadRow {
    const char* name;
    const char* type;
    // Pasted into the INSERT as an SQL literal, so its quoting sets the stored class: '1.0' is
    // text, 1.0 would be a real, and x'01' is a blob.
    const char* valueSql;
};

void PrintTo(const BadRow& c, std::ostream* os) {
    *os << c.name;
}

// Each row's type tag disagrees with its value or the value does not fit. 4294967296 is 2^32,
// beyond a 32-bit int, and would become 0 if cut to its low bits; 1e300 is far above the largest
// float, about 3.4e38.
const BadRow kBadRows[] = {
    {"IntHoldingText", "int", "'abc'"},     {"IntHoldingReal", "int", "3.5"},
    {"IntOutOfRange", "int", "4294967296"}, {"IntHoldingNull", "int", "NULL"},
    {"IntHoldingBlob", "int", "x'01'"},     {"FloatHoldingText", "float", "'1.0'"},
    {"FloatHoldingNull", "float", "NULL"},  {"FloatOutOfRange", "float", "1e300"},
    {"TextHoldingInt", "text", "42"},       {"TextHoldingBlob", "text", "x'797573'"},
    {"TextHoldingNull", "text", "NULL"},
};

class StoreBadRows : public ::testing::TestWithParam<BadRow> {};

TEST_P(StoreBadRows, ReadAsDefaultWithWarning) {
    const BadRow& row = GetParam();
    TempDir dir;
    // Opening once creates the file and its kv table; the store closes again at the end of the
    // statement, before the raw INSERT.
    std::filesystem::path file = SettingsStore::open(dir.path())->path();
    ASSERT_EQ(execRaw(file, std::string("INSERT INTO kv VALUES('bad_key', '") + row.type + "', " +
                                row.valueSql + ")"),
              "");
    auto store = SettingsStore::open(dir.path());
    // Capture starts after the open, so the lines checked below come from the getters and not from
    // opening the file.
    log::startCapture();
    // Held as std::string so that the comparisons below look at the text and not at pointer
    // addresses.
    std::string type = row.type;
    // Calls the getter named by the row's tag, with a default that none of the bad values equals.
    bool readsDefault = type == "int"     ? store->getInt("bad_key", 7) == 7
                        : type == "float" ? store->getFloat("bad_key", 2.5f) == 2.5f
                                          : store->getString("bad_key", "d") == "d";
    EXPECT_TRUE(readsDefault);
    EXPECT_TRUE(log::capturedContains("\"bad_key\""));
    // A second read says nothing new.
    std::size_t lines = log::captured().size();
    if (type == "int") store->getInt("bad_key");
    else if (type == "float") store->getFloat("bad_key");
    else store->getString("bad_key");
    EXPECT_EQ(log::captured().size(), lines);
    log::stopCapture();
    // A bad row is a matter for its own key and does not make the whole file count as damaged.
    EXPECT_FALSE(store->recovered());
}

// What the player had under a key whose value cannot be read stays in place until the game
// writes the key; the write first keeps it under "<key>#unreadable", and a later write leaves
// that copy alone.
struct UnreadableOverwrite {
    const char* name;
    const char* key;
    // Follows the key in the INSERT, so it must supply both remaining columns, separated by a
    // comma.
    const char* rowSql;  // type and value as stored
    // SQLite's quote() keeps text and numbers apart: text 900 shows as '900' with quotes, a number
    // without.
    const char* keptAside;  // type and quote(value) of the copy
};

void PrintTo(const UnreadableOverwrite& c, std::ostream* os) {
    *os << c.name;
}

// getInt can read none of these, not even text that looks like a number. The copy must keep the
// original tag too, so the fraction tagged int stays int|12.5.
const UnreadableOverwrite kOverwrites[] = {
    {"LevelAsText", "unlockLevel", "'text', 'seven'", "text|'seven'"},
    {"LevelAsFraction", "unlockLevel", "'float', 12.5", "float|12.5"},
    {"LevelIntTagHoldingFraction", "unlockLevel", "'int', 12.5", "int|12.5"},
    {"CoinsAsText", "totalCoins_Earned", "'text', '900'", "text|'900'"},
};

class StoreUnreadableOverwrite : public ::testing::TestWithParam<UnreadableOverwrite> {};

TEST_P(StoreUnreadableOverwrite, KeepsTheOldValueAside) {
    const auto& c = GetParam();
    TempDir dir;
    std::filesystem::path file = SettingsStore::open(dir.path())->path();
    ASSERT_EQ(execRaw(file, std::string("INSERT INTO kv VALUES('") + c.key + "', " + c.rowSql + ")"), "");
    auto store = SettingsStore::open(dir.path());
    // The unreadable value gives the default here; the raw query that follows proves that this
    // read neither moved nor changed the row.
    EXPECT_EQ(store->getInt(c.key, 1), 1);
    std::string raw = queryRaw(file, std::string("SELECT type || '|' || quote(value) FROM kv WHERE key = '") + c.key + "'");
    EXPECT_EQ(raw, c.keptAside) << "a read changes nothing";
    // The first write over the unreadable value, and so the one that has to make the copy.
    store->setInt(c.key, 2);
    EXPECT_EQ(store->getInt(c.key), 2);
    std::string aside = std::string(c.key) + "#unreadable";
    EXPECT_EQ(queryRaw(file, "SELECT type || '|' || quote(value) FROM kv WHERE key = '" + aside + "'"), c.keptAside);
    // The value replaced now is the readable 2, so the copy must still show the player's original
    // and not 2.
    store->setInt(c.key, 3);
    EXPECT_EQ(queryRaw(file, "SELECT type || '|' || quote(value) FROM kv WHERE key = '" + aside + "'"), c.keptAside);
    // The trailing wildcard also catches copies under longer names, so a second copy with an added
    // suffix would fail this count.
    EXPECT_EQ(queryRaw(file, "SELECT count(*) FROM kv WHERE key LIKE '%#unreadable%'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Store, StoreUnreadableOverwrite, ::testing::ValuesIn(kOverwrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, so it runs once and not per table row. The parameterised tests register under the
// Store/ prefix, which lets both share the suite name.
TEST(StoreUnreadableOverwrite, ReadableValuesAreOverwrittenWithoutACopy) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    store->setInt("unlockLevel", 4);
    store->setInt("unlockLevel", 5);
    store->setString("name", "a");
    store->setString("name", "b");
    // Four writes to two keys leave two rows; any copy kept aside would raise the count.
    EXPECT_EQ(queryRaw(store->path(), "SELECT count(*) FROM kv"), "2");
}

INSTANTIATE_TEST_SUITE_P(Store, StoreBadRows, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored value 1 would suit an int, so it is the unknown tag alone that sends each getter to
// its default.
TEST(StoreBadRows, UnknownTypeReadsAsDefaultForEveryGetter) {
    TempDir dir;
    std::filesystem::path file = SettingsStore::open(dir.path())->path();
    ASSERT_EQ(execRaw(file, "INSERT INTO kv VALUES('flag', 'bool', 1)"), "");
    auto store = SettingsStore::open(dir.path());
    EXPECT_EQ(store->getInt("flag", 7), 7);
    EXPECT_EQ(store->getFloat("flag", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("flag", "d"), "d");
    // Writing the key gives it a known type, after which it reads normally again.
    store->setInt("flag", 1);
    EXPECT_EQ(store->getInt("flag", 7), 1);
}

}  // namespace
}  // namespace sky
