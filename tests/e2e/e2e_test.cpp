// The whole game, headless, through the same runtime the program uses.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/runtime/harness.h"
#include "app/engine/log.h"
#include "app/store/store.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The splash is seen first, for a moment, and then the menu comes.
TEST(Start, SplashHandsOverToTheMenu) {
    Harness h(skyportGame());
    ASSERT_TRUE(h.boot(0));
    h.advance(1.0);
    EXPECT_EQ(h.world().sceneIndex(), 0) << "the splash is still up after a second";
    EXPECT_TRUE(h.runUntil([&] { return h.world().sceneIndex() == 1; }, 2.0));
}

TEST(Reload, GameplaySceneReloadsKeepMemoryFlat) {
    const char* env = std::getenv("SKY_RELOADS");
    const int reloads = env ? std::atoi(env) : 60;
    Harness h(skyportGame());
    ASSERT_TRUE(h.boot(2));
    h.step(30);
    long first = 0;
    for (int i = 0; i < reloads; ++i) {
        h.world().loadScene(2);
        h.step(5);
        if (i == reloads / 4) first = residentKb();  // after caches and pools have filled
    }
    long last = residentKb();
    EXPECT_EQ(h.world().sceneIndex(), 2);
    EXPECT_LT(last - first, 40 * 1024) << "resident memory grew from " << first << " kB to " << last
                                       << " kB over " << reloads << " reloads";
}

// Stored values of the wrong type or out of range (a damaged or edited store) must leave the
// game running: every scene starts and runs.
TEST(BadStore, OutOfRangeAndWrongTypedValuesKeepTheGameRunning) {
    struct Value {
        const char* key;
        int i;
        const char* text;  // when set, the key is stored as text instead
    };
    const Value values[] = {
        {"Selected_level", 99, nullptr},  {"Selected_level", -3, nullptr}, {"unlockLevel", 1000, nullptr},
        {"unlockLevel", -1, nullptr},     {"Selected_plane", 17, nullptr}, {"Selected_plane", -2, nullptr},
        {"totalCoins_Earned", -50, nullptr}, {"totalCoins_Earned", 2147483647, nullptr},
        {"TutorialState", 5, nullptr},    {"LastTime", 0, "not a number"}, {"LastTime", 0, "99999999999999999999999"},
        {"LastOpened_Month", 13, nullptr}, {"LastOpened_Day", 40, nullptr}, {"savedVolume", 0, "loud"},
        {"Selected_level", 0, "three"},   {"unlockedPlane_1", 7, nullptr}, {"Coming_From_GP", 3, nullptr},
        {"ConsentAccepted", 9, nullptr},  {"ChartBoastPart", 0, "x"},      {"EarnedCoins", -7, nullptr},
    };
    for (const auto& v : values) {
        for (int scene : {1, 2}) {
            Harness h(skyportGame());
            {
                auto s = SettingsStore::open(h.dataDir());
                if (v.text) {
                    s->setString(v.key, v.text);
                } else {
                    s->setInt(v.key, v.i);
                }
                s->setFloat("savedMusicVolume", 7.5f);
            }
            ASSERT_TRUE(h.boot(scene)) << v.key;
            h.advance(3.0);
            EXPECT_EQ(h.world().sceneIndex(), scene) << v.key << " in scene " << scene;
        }
    }
}

TEST(BadStore, DamagedFileIsKeptAsideAndTheMenuStarts) {
    Harness h(skyportGame());
    std::filesystem::create_directories(h.dataDir());
    {
        std::ofstream f(h.dataDir() / "settings.db", std::ios::binary);
        f << "this is not a database, just garbage bytes" << std::string(5000, '\x7f');
    }
    log::startCapture();
    ASSERT_TRUE(h.boot(1));
    h.advance(2.0);
    EXPECT_TRUE(h.store().recovered());
    SceneObject* panel = h.find("/SavedDataNotice/NoticePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy()) << "the player is told on the main menu";
    EXPECT_TRUE(log::capturedContains("showing the player:"));
    log::stopCapture();
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(h.dataDir())) {
        kept = kept || e.path().filename().string().find("settings.db.damaged") == 0;
    }
    EXPECT_TRUE(kept) << "the damaged file must be moved aside, never deleted";
    EXPECT_EQ(h.world().sceneIndex(), 1);
}

// The game commits what a frame set at the frame's end: a level end's keys are in the file
// while the game still runs, and a restart on the same data folder reads them back.
std::string storedInFile(const std::filesystem::path& dir, const char* key) {
    sqlite3* db = nullptr;
    std::string value = "(absent)";
    if (sqlite3_open_v2((dir / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql = std::string("SELECT value FROM kv WHERE key = '") + key + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST(SavedProgress, ALevelEndIsInTheFileAtTheFramesEndAndAfterARestart) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyport-saved-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    HarnessOptions o;
    o.dataDir = dir;
    o.developer = true;  // F9 completes the level
    int coins = 0;
    {
        Harness h(skyportGame(), o);
        ASSERT_TRUE(h.boot(1));  // the menu brings the coin wallet the level end pays into
        h.advance(0.5);
        h.world().loadScene(2);
        h.advance(1.0);
        const int coinsBefore = h.store().getInt("totalCoins_Earned");
        h.holdKey(Key::F9, true);
        ASSERT_TRUE(h.runUntil([&] { return h.store().getInt("unlockLevel") == 2; }, 5.0));
        h.holdKey(Key::F9, false);
        coins = h.store().getInt("totalCoins_Earned");
        EXPECT_GT(coins, coinsBefore) << "the level end pays its reward";
        // runUntil returns after the frame that set them: its end committed them.
        EXPECT_EQ(storedInFile(dir, "unlockLevel"), "2");
        EXPECT_EQ(storedInFile(dir, "totalCoins_Earned"), std::to_string(coins));
        // A value set after the last frame is committed when the game closes.
        h.store().setInt("Selected_level", 2);
        EXPECT_EQ(storedInFile(dir, "Selected_level"), "(absent)");
    }
    {
        Harness h(skyportGame(), o);
        ASSERT_TRUE(h.boot(1));
        EXPECT_EQ(h.store().getInt("unlockLevel"), 2);
        EXPECT_EQ(h.store().getInt("totalCoins_Earned"), coins);
        EXPECT_EQ(h.store().getInt("Selected_level"), 2);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {

// The level's test switches are developer tools: F9 completes and F10 fails a level only with
// --developer, and the advert test screen's button in the settings dialog shows only then.
TEST(Developer, LevelTestKeysWorkOnlyWithTheDeveloperOption) {
    for (bool developer : {false, true}) {
        for (Key key : {Key::F9, Key::F10}) {
            HarnessOptions o;
            o.developer = developer;
            Harness h(skyportGame(), o);
            ASSERT_TRUE(h.boot(2));
            h.advance(1.0);
            h.holdKey(key, true);
            h.step(2);
            h.holdKey(key, false);
            h.advance(3.0);
            const char* dialog = key == Key::F9 ? "/Dialogs/LevelComplete" : "/Dialogs/LevelFail";
            SceneObject* shown = h.find(dialog);
            ASSERT_NE(shown, nullptr) << dialog;
            EXPECT_EQ(shown->activeInHierarchy(), developer) << dialog << (developer ? " with" : " without")
                                                              << " --developer";
        }
    }
}

TEST(Developer, AdvertTestScreenButtonOnlyWithTheDeveloperOption) {
    for (bool developer : {false, true}) {
        HarnessOptions o;
        o.developer = developer;
        Harness h(skyportGame(), o);
        ASSERT_TRUE(h.boot(1));
        // First start: the consent dialog comes first, then the menu slides in.
        ASSERT_TRUE(h.runUntil(
            [&] {
                h.press("/Consent/ConsentDialog/Panel/AcceptButton");
                return h.press("/Menu/MainMenuScreen/SettingsButton");
            },
            8.0));
        h.advance(1.0);
        SceneObject* button = h.find("/Menu/SettingsDialog/Panel/AdTestButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->parent()->activeInHierarchy()) << "the settings dialog opened";
        EXPECT_EQ(button->activeInHierarchy(), developer);
    }
}

}  // namespace sky::test
