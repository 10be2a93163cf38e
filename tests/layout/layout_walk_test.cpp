// Walks every screen of the game as shipped, at a desktop window (1280 × 720) and at a phone's
// 19.5:9 (1560 × 720), and audits each one for layout faults (tests/layout/screen_audit.h):
// the menu, settings (with its keys page), level and aeroplane selection, the aeroplane store, then every level's
// objective, HUD, pause and result, a fail, the rate dialog and the fare dialog. Screens are
// reached by pressing the buttons a player would press, by keys, and by the game's flow (a
// result's NEXT loads the next level). The developer option gives the level-complete and
// level-fail keys; the fare dialog and the arrow shown when a ring lies behind are raised
// through the game's own operations, because flying or driving there is no repeatable walk.
//
// SKY_LAYOUT_SHOTS=DIR writes a screenshot of every audited screen into DIR (the harness then
// draws offscreen, which needs GL; run under xvfb-run when there is no display), at the quality
// level SKY_LAYOUT_QUALITY gives (the default otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/engine/engine.h"
#include "app/packages/ads/ads.h"
#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "game/skyport_game.h"
#include "tests/layout/screen_audit.h"

namespace sky::test {
namespace {

game::SkyportGame& skyportGame() {
    static game::SkyportGame game;
    return game;
}

class Walk {
public:
    Walk(glm::ivec2 size, bool developer) : size_(size) {
        HarnessOptions o;
        o.width = size.x;
        o.height = size.y;
        o.developer = developer;
        o.seed = 7;
        if (const char* dir = std::getenv("SKY_LAYOUT_SHOTS"); dir && *dir) {
            shots_ = dir;
            std::filesystem::create_directories(shots_);
            o.drawing = true;
            if (const char* q = std::getenv("SKY_LAYOUT_QUALITY"); q && *q) o.quality = std::atoi(q);
        }
        h_ = std::make_unique<Harness>(skyportGame(), o);
    }

    Harness& h() { return *h_; }

    /// Steps for a while as a player waits; a full-screen advert that comes up is closed with
    /// its close button once it can be.
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            h_->advance(0.1);
            closeAdverts();
        }
    }
    bool waitFor(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            closeAdverts();
            if (condition()) return true;
            h_->advance(0.1);
        }
        return condition();
    }
    bool shown(const std::string& path) {
        SceneObject* o = h_->find(path);
        return o && o->activeInHierarchy();
    }
    bool pressWhenShown(const std::string& path, double seconds = 6) {
        if (waitFor([&] { return shown(path) && h_->press(path); }, seconds)) return true;
        SceneObject* o = h_->find(path);
        ADD_FAILURE() << path << (o ? (shown(path) ? " is shown but takes no press" : " is not shown")
                                    : " does not exist");
        return false;
    }
    void tapKey(Key key) {
        // Nothing behind a full-screen advert takes keys: a player closes it first.
        waitFor([&] {
            closeAdverts();
            return !fullScreenAdvert(h_->world().service<ads::AdNetwork>());
        }, 15);
        h_->holdKey(key, true);
        h_->step(2);
        h_->holdKey(key, false);
        h_->step(2);
    }

    /// Audits the screen now shown; returns the faults, each prefixed by the screen's name.
    void audit(const std::string& screen) {
        // A full-screen advert hides the screen; a player closes it first.
        auto* network = h_->world().service<ads::AdNetwork>();
        EXPECT_TRUE(waitFor([&] { return !fullScreenAdvert(network); }, 15)) << screen << ": an advert stays up";
        h_->step(1);
        auto* ui = h_->world().service<ui::UiSystem>();
        ASSERT_NE(ui, nullptr);
        auto faults = auditScreen(h_->world(), *ui, h_->world().service<ads::AdNetwork>(), size_);
        std::string where = screen + " at " + std::to_string(size_.x) + "x" + std::to_string(size_.y);
        for (const auto& f : faults) faults_.push_back(where + ": " + f);
        ++screens_;
        if (!shots_.empty()) {
            std::string file = where;
            for (char& c : file) {
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            }
            h_->screenshot(shots_ / (file + ".png"));
        }
    }

    const std::vector<std::string>& faults() const { return faults_; }
    int screens() const { return screens_; }

private:
    static bool fullScreenAdvert(const ads::AdNetwork* n) {
        if (!n) return false;
        for (const auto& a : n->showing()) {
            if (a.format == ads::AdFormat::Interstitial || a.format == ads::AdFormat::Rewarded ||
                a.format == ads::AdFormat::AppOpen)
                return true;
        }
        return false;
    }
    void closeAdverts() {
        auto* n = h_->world().service<ads::AdNetwork>();
        if (n) n->closeFullScreen();  // the close button, pressed as soon as it can be
    }

    glm::ivec2 size_;
    std::unique_ptr<Harness> h_;
    std::filesystem::path shots_;
    std::vector<std::string> faults_;
    int screens_ = 0;
};

void report(const Walk& walk) {
    std::printf("%d screens audited\n", walk.screens());
    std::string all;
    for (const auto& f : walk.faults()) all += "  " + f + "\n";
    EXPECT_TRUE(walk.faults().empty()) << walk.faults().size() << " layout faults in " << walk.screens()
                                       << " screens:\n"
                                       << all;
}

class LayoutWalk : public ::testing::TestWithParam<glm::ivec2> {};

// The menu: consent, the main menu, settings and its keys page, the level and aeroplane
// selection, the store's locked aeroplane and its unlock dialog, the loading screen.
TEST_P(LayoutWalk, MenuScreens) {
    Walk w(GetParam(), false);
    {
        auto s = SettingsStore::open(w.h().dataDir());
        // A returning player who has not answered the consent yet and has reached level 4,
        // the first level that asks for an aeroplane.
        s->setInt("userCame_FirstTime", 1);
        s->setInt("totalCoins_Earned", 500);
        s->setInt("unlockLevel", 4);
    }
    ASSERT_TRUE(w.h().boot(0));
    ASSERT_TRUE(w.waitFor([&] { return w.h().world().sceneIndex() == 1; }, 10));
    w.h().step(3);
    w.audit("menu start");
    ASSERT_TRUE(w.waitFor([&] { return w.shown("/Consent/ConsentDialog"); }, 10));
    w.wait(1.5);
    w.audit("consent");
    ASSERT_TRUE(w.pressWhenShown("/Consent/ConsentDialog/Panel/AcceptButton"));
    w.wait(6);  // the mode cards drop in
    w.audit("main menu");
    ASSERT_TRUE(w.pressWhenShown("/Menu/MainMenuScreen/SettingsButton"));
    w.wait(1.5);
    w.audit("settings");
    // The keys page: its list, a row waiting for a key, a refused key's message.
    ASSERT_TRUE(w.pressWhenShown("/Menu/SettingsDialog/Panel/KeysButton"));
    w.wait(1.5);
    w.audit("settings, keys");
    ASSERT_TRUE(w.pressWhenShown("/Menu/KeysDialog/Panel/FlyingColumn/ChangeControls"));
    w.h().step(2);
    w.audit("settings, keys, waiting for a key");
    w.tapKey(Key::G);  // the landing gear's key: refused
    w.audit("settings, keys, a key refused");
    w.tapKey(Key::Escape);
    ASSERT_TRUE(w.pressWhenShown("/Menu/KeysDialog/Panel/DoneButton"));
    w.wait(0.5);
    ASSERT_TRUE(w.pressWhenShown("/Menu/SettingsDialog/Panel/CloseButton"));
    w.wait(1.5);
    ASSERT_TRUE(w.pressWhenShown("/Menu/MainMenuScreen/PlayButton"));
    w.wait(2);
    w.audit("level selection");
    ASSERT_TRUE(w.pressWhenShown("/Menu/LevelSelection/LevelGrid/Level4"));
    w.wait(2);
    w.audit("aeroplane selection");
    // Every locked card shows what its aeroplane costs before it is tapped.
    const char* prices[] = {"900", "1600", "2600"};
    for (int card = 1; card <= 3; ++card) {
        const std::string path =
            "/Menu/PlaneSelection/PlaneRow/Plane" + std::to_string(card) + "/LockMarker/LockOverlay/PriceTag/Price";
        SceneObject* price = w.h().find(path);
        ASSERT_TRUE(price && price->activeInHierarchy()) << path << " is not shown";
        auto* text = price->component<ui::Text>();
        ASSERT_NE(text, nullptr) << path;
        EXPECT_EQ(text->text, prices[card - 1]) << path;
    }
    ASSERT_TRUE(w.pressWhenShown("/Menu/PlaneSelection/PlaneRow/Plane1"));
    w.wait(1.5);
    w.audit("store, a locked aeroplane");
    ASSERT_TRUE(w.pressWhenShown("/Menu/PlaneSelection/ActionPanel/PricePanel/UnlockButton"));
    w.wait(1.5);
    w.audit("store, unlock dialog");
    {
        // The aeroplane being unlocked stays on the turntable, above the dialog.
        SceneObject* model = w.h().find("/Hangar2/Models/Jet Liner");
        EXPECT_TRUE(model && model->activeInHierarchy()) << "the locked aeroplane is not on the turntable";
    }
    ASSERT_TRUE(w.pressWhenShown("/Menu/UnlockDialog/Buttons/NoButton"));
    w.wait(1);
    ASSERT_TRUE(w.pressWhenShown("/Menu/PlaneSelection/PlaneRow/Plane0"));
    w.wait(1);
    ASSERT_TRUE(w.pressWhenShown("/Menu/PlaneSelection/ActionPanel/StartButton"));
    w.h().step(3);
    w.audit("loading");
    ASSERT_TRUE(w.waitFor([&] { return w.h().world().sceneIndex() == 2; }, 20));
    report(w);
}

constexpr const char* kObjective = "/Dialogs/ObjectiveDialog";
constexpr const char* kHud = "/GameUI/TopBar/PauseButton";
constexpr const char* kComplete = "/Dialogs/LevelComplete";
constexpr const char* kRate = "/Dialogs/RateUs";

bool flightLevel(int level) { return level != 3 && level != 8 && level != 9; }

// One level from its objective to its result: the HUD before and after the engine starts, the
// joystick mode with an arrow out, pause, and the result dialog, whose NEXT starts the next
// level.
void walkLevel(Walk& w, int level) {
    std::string name = "level " + std::to_string(level);
    ASSERT_TRUE(w.waitFor([&] { return w.h().world().sceneIndex() == 2 && w.shown(kObjective); }, 30)) << name;
    w.wait(1);
    w.audit(name + " objective");
    ASSERT_TRUE(w.pressWhenShown(std::string(kObjective) + "/Panel/OK")) << name;
    ASSERT_TRUE(w.waitFor([&] { return w.shown(kHud); }, 15)) << name;
    w.wait(2);
    w.audit(name + " HUD");
    if (flightLevel(level)) {
        const std::string start = "/planeCamera/FlightHUD/FlightButtons/StartEngine";
        const std::string mode = "/planeCamera/FlightHUD/FlightButtons/EngineRunning/ControlModeHolder/ControlMode";
        if (w.shown(start) && w.pressWhenShown(start, 3)) {
            w.wait(2);
            w.audit(name + " HUD, engine running");
        }
        if (w.shown(mode) && w.pressWhenShown(mode, 3)) {
            w.wait(1);
            for (int arrow = 0; arrow < 4; ++arrow) {
                w.h().call("/GameUI/ParkingDisplay", "showDirectionArrow", data::Argument(arrow));
                w.h().step(2);
                w.audit(name + " HUD, joystick and arrow " + std::to_string(arrow));
            }
            w.h().call("/GameUI/ParkingDisplay", "showDirectionArrow", data::Argument(-1));
        }
    }
    ASSERT_TRUE(w.pressWhenShown(kHud)) << name;
    w.wait(1.5);
    w.audit(name + " pause");
    ASSERT_TRUE(w.pressWhenShown("/Dialogs/PauseDialog/Panel/Buttons/Resume")) << name;
    w.wait(1);
    if (level == 9) {
        ASSERT_TRUE(w.h().call("/FareCollector", "setFareDialogShown", data::Argument(true))) << name;
        w.wait(1);
        w.audit(name + " fare");
        w.h().call("/FareCollector", "setFareDialogShown", data::Argument(false));
        w.h().step(2);
    }
    // A level left to itself may fail meanwhile (a tutorial aeroplane rolls off); the fail
    // screen is audited and RETRY starts it again.
    if (w.shown("/Dialogs/LevelFail")) {
        w.wait(2);
        w.audit(name + " fail");
        ASSERT_TRUE(w.pressWhenShown("/Dialogs/LevelFail/Panel/Buttons/Restart")) << name;
        ASSERT_TRUE(w.pressWhenShown(std::string(kObjective) + "/Panel/OK", 30)) << name;
        ASSERT_TRUE(w.waitFor([&] { return w.shown(kHud); }, 15)) << name;
    }
    w.tapKey(Key::F9);  // the developer's level-complete key
    ASSERT_TRUE(w.waitFor([&] { return w.shown(kComplete) || w.shown(kRate); }, 10)) << name << ": no result";
    w.wait(4);  // the coin count-up and the advert beside the dialog
    if (w.shown(kRate)) {
        w.audit(name + " rate");
        ASSERT_TRUE(w.pressWhenShown(std::string(kRate) + "/Panel/Buttons/Later")) << name;
        w.wait(1.5);
    }
    if (w.shown(kComplete)) w.audit(name + " result");
}

// Every level's screens in campaign order, started from the menu as a player would, each next
// level through the result's NEXT.
TEST_P(LayoutWalk, EveryLevelsScreens) {
    Walk w(GetParam(), true);
    {
        auto s = SettingsStore::open(w.h().dataDir());
        s->setInt("ConsentAccepted", 1);
        s->setInt("unlockLevel", 13);  // a player who has flown every level
    }
    ASSERT_TRUE(w.h().boot(1));
    ASSERT_TRUE(w.pressWhenShown("/Menu/MainMenuScreen/PlayButton", 15));
    ASSERT_TRUE(w.pressWhenShown("/Menu/LevelSelection/LevelGrid/Level1"));  // starts at once
    for (int level = 1; level <= 12; ++level) {
        walkLevel(w, level);
        if (HasFatalFailure()) break;
        if (level == 12) break;
        ASSERT_TRUE(w.pressWhenShown(std::string(kComplete) + "/Panel/Buttons/Next")) << "level " << level;
        w.h().step(3);
    }
    report(w);
}

// A failed level and its retry.
TEST_P(LayoutWalk, FailScreen) {
    Walk w(GetParam(), true);
    {
        auto s = SettingsStore::open(w.h().dataDir());
        s->setInt("ConsentAccepted", 1);
    }
    ASSERT_TRUE(w.h().boot(1));
    ASSERT_TRUE(w.pressWhenShown("/Menu/MainMenuScreen/PlayButton", 15));
    ASSERT_TRUE(w.pressWhenShown("/Menu/LevelSelection/LevelGrid/Level1"));
    ASSERT_TRUE(w.pressWhenShown(std::string(kObjective) + "/Panel/OK", 30));
    ASSERT_TRUE(w.waitFor([&] { return w.shown(kHud); }, 15));
    w.wait(1);
    w.tapKey(Key::F10);  // the developer's level-fail key
    ASSERT_TRUE(w.waitFor([&] { return w.shown("/Dialogs/LevelFail"); }, 10));
    w.wait(3);
    w.audit("level 1 fail");
    report(w);
}

// A phone held sideways or a small browser window: the top banner keeps its height in pixels
// while the interface shrinks with the screen, and the title moves down to stay clear of it.
TEST(LayoutOnAShortScreen, TitleStaysBelowTheTopBanner) {
    for (glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720)}) {
        Walk w(size, false);
        SettingsStore::open(w.h().dataDir())->setInt("ConsentAccepted", 1);
        ASSERT_TRUE(w.h().boot(1));
        ASSERT_TRUE(w.waitFor([&] { return w.shown("/Menu/MainMenuScreen/PlayButton"); }, 15));
        w.wait(2);  // the title drops into place and the banner loads
        auto* ui = w.h().world().service<ui::UiSystem>();
        auto* network = w.h().world().service<ads::AdNetwork>();
        ASSERT_TRUE(ui && network);
        float bannerBottom = 0;
        for (const auto& ad : network->showing()) {
            if (ad.format == ads::AdFormat::Banner && ad.y <= 0.5f) bannerBottom = std::max(bannerBottom, ad.y + ad.h);
        }
        ASSERT_GT(bannerBottom, 0.f) << "no top banner at " << size.x << "x" << size.y;
        for (const char* part : {"/Menu/MainMenuScreen/Logo/Name", "/Menu/MainMenuScreen/Logo/Tagline"}) {
            SceneObject* o = w.h().find(part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_GE(ui->screenRect(*o).y, bannerBottom) << part << " at " << size.x << "x" << size.y;
        }
        if (size.y == 720) {
            // Where the banner already leaves room, the title keeps its designed place.
            EXPECT_NEAR(ui->screenRect(*w.h().find("/Menu/MainMenuScreen/Logo/Name")).y, 58.f, 1.f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutWalk, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1560, 720)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace sky::test
