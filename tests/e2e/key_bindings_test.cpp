// A player moves a key in the settings and plays with it: the settings opened by taps, a row
// tapped and a key pressed, a key in use refused, the new key working in a level and the old
// one not, the choice kept over a restart, and RESET KEYS bringing the defaults back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/packages/ads/ads.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "tests/e2e/skyport_game.h"

using sky::test::skyportGame;

namespace sky::test {
namespace {

constexpr const char* kKeysPage = "/Menu/KeysDialog";
constexpr const char* kStartRow = "/Menu/KeysDialog/Panel/FlyingColumn/StartEngine";
constexpr const char* kStartButton = "/planeCamera/FlightHUD/FlightButtons/StartEngine";
constexpr const char* kEngineRunning = "/planeCamera/FlightHUD/FlightButtons/EngineRunning";

// A data folder that outlives one Harness, so a second one starts the program again on it.
struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyport-keys-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
};

// A full-screen advert (the app-open one at start) is closed as a player would, once it can be.
void closeAdverts(Harness& h) {
    if (auto* n = h.world().service<ads::AdNetwork>()) n->closeFullScreen();
}

// Taps the control once it is on screen and takes the tap.
bool tap(Harness& h, const std::string& path, double seconds = 5.0) {
    return h.runUntil(
        [&] {
            closeAdverts(h);
            return h.press(path);
        },
        seconds);
}

bool shown(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

bool fullScreenAdvert(Harness& h) {
    auto* n = h.world().service<ads::AdNetwork>();
    if (!n) return false;
    for (const auto& a : n->showing()) {
        if (a.format == ads::AdFormat::Interstitial || a.format == ads::AdFormat::Rewarded ||
            a.format == ads::AdFormat::AppOpen)
            return true;
    }
    return false;
}

// Nothing behind a full-screen advert takes keys: a player closes it first.
void tapKey(Harness& h, Key key) {
    EXPECT_TRUE(h.runUntil(
        [&] {
            closeAdverts(h);
            return !fullScreenAdvert(h);
        },
        15.0));
    h.holdKey(key, true);
    h.step(2);
    h.holdKey(key, false);
    h.step(2);
}

std::string text(Harness& h, const std::string& path) {
    SceneObject* o = h.find(path);
    auto* t = o ? o->component<ui::Text>() : nullptr;
    return t ? t->text : "(no text at " + path + ")";
}

std::string rowKeys(Harness& h, const std::string& row) { return text(h, row + "/Keys"); }
std::string message(Harness& h) { return text(h, std::string(kKeysPage) + "/Panel/Message"); }

std::unique_ptr<Harness> start(const DataFolder& folder, int scene) {
    HarnessOptions o;
    o.dataDir = folder.path;
    auto h = std::make_unique<Harness>(skyportGame(), o);
    return h->boot(scene) ? std::move(h) : nullptr;
}

// From the menu's start to the keys page, by taps on what is on screen.
void openKeysPage(Harness& h) {
    ASSERT_TRUE(h.runUntil(
        [&] {
            closeAdverts(h);
            h.press("/Consent/ConsentDialog/Panel/AcceptButton");
            return h.press("/Menu/MainMenuScreen/SettingsButton");
        },
        10.0));
    h.advance(1.0);
    ASSERT_TRUE(tap(h, "/Menu/SettingsDialog/Panel/KeysButton"));
    h.advance(1.0);
    ASSERT_TRUE(shown(h, kKeysPage));
}

// In level 1 after its objective: does this key start the engine?
bool keyStartsEngine(Harness& h, Key key) {
    EXPECT_TRUE(tap(h, "/Dialogs/ObjectiveDialog/Panel/OK", 20.0));
    EXPECT_TRUE(h.runUntil([&] { return shown(h, kStartButton); }, 10.0));
    h.advance(1.0);
    tapKey(h, key);
    h.advance(1.0);
    return shown(h, kEngineRunning);
}

TEST(KeyBindings, RebindInSettingsPlayWithItKeepItAndReset) {
    DataFolder folder;
    {
        auto h = start(folder, 1);
        ASSERT_TRUE(h);
        ASSERT_NO_FATAL_FAILURE(openKeysPage(*h));
        EXPECT_EQ(rowKeys(*h, kStartRow), "E");

        // R is the throttle's: refused with a message, the wait goes on, nothing swapped.
        ASSERT_TRUE(h->press(kStartRow));
        h->step(1);
        EXPECT_EQ(rowKeys(*h, kStartRow), "PRESS A KEY");
        tapKey(*h, Key::R);
        EXPECT_EQ(message(*h), "R is already used by Throttle up; choose another key.");
        EXPECT_EQ(rowKeys(*h, "/Menu/KeysDialog/Panel/FlyingColumn/ThrottleUp"), "R");
        tapKey(*h, Key::Q);
        EXPECT_EQ(rowKeys(*h, kStartRow), "Q");
        EXPECT_EQ(message(*h), "Start engine is now on Q.");
        EXPECT_EQ(h->store().getString("KeyBindings", ""), "StartEngine=Q");

        // Escape while waiting cancels and leaves the page open.
        ASSERT_TRUE(h->press("/Menu/KeysDialog/Panel/FlyingColumn/LandingGear"));
        tapKey(*h, Key::Escape);
        EXPECT_EQ(message(*h), "Cancelled; Landing gear stays on G.");
        EXPECT_TRUE(shown(*h, kKeysPage));
        EXPECT_EQ(h->store().getString("KeyBindings", ""), "StartEngine=Q");

        // Level 1 from the menu: PLAY, then the first level.
        ASSERT_TRUE(tap(*h, "/Menu/KeysDialog/Panel/DoneButton"));
        h->advance(0.5);
        ASSERT_TRUE(tap(*h, "/Menu/SettingsDialog/Panel/CloseButton"));
        h->advance(0.5);
        ASSERT_TRUE(tap(*h, "/Menu/MainMenuScreen/PlayButton"));
        ASSERT_TRUE(tap(*h, "/Menu/LevelSelection/LevelGrid/Level1"));
        ASSERT_TRUE(h->runUntil([&] { return h->world().sceneIndex() == 2; }, 20.0));
        EXPECT_FALSE(keyStartsEngine(*h, Key::E)) << "the old key";
        tapKey(*h, Key::Q);
        h->advance(1.0);
        EXPECT_TRUE(shown(*h, kEngineRunning)) << "the new key";
        // The pause dialog's list shows the key in use.
        tapKey(*h, Key::P);
        h->advance(1.0);
        EXPECT_EQ(text(*h, "/Dialogs/PauseDialog/Panel/FlightKeys/Row 0/Keys"), "Q · pad Y");
    }
    {
        // Started again on the same data: the choice holds, in the level and on the page.
        auto h = start(folder, 2);
        ASSERT_TRUE(h);
        EXPECT_TRUE(keyStartsEngine(*h, Key::Q));
    }
    {
        auto h = start(folder, 1);
        ASSERT_TRUE(h);
        ASSERT_NO_FATAL_FAILURE(openKeysPage(*h));
        EXPECT_EQ(rowKeys(*h, kStartRow), "Q");
        ASSERT_TRUE(h->press("/Menu/KeysDialog/Panel/ResetButton"));
        h->step(1);
        EXPECT_EQ(rowKeys(*h, kStartRow), "E");
        EXPECT_FALSE(h->store().hasKey("KeyBindings"));
    }
    {
        auto h = start(folder, 2);
        ASSERT_TRUE(h);
        EXPECT_TRUE(keyStartsEngine(*h, Key::E)) << "the default again after the reset";
    }
}

}  // namespace
}  // namespace sky::test
