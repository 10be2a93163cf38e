#include "game/director.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/runtime/runtime.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "core/bot_input.h"
#include "core/bot_route.h"
#include "core/stored_keys.h"
#include "flight/aeroplane_controller.h"
#include "flight/autopilot.h"
#include "flight/clumsy_pilot.h"
#include "ground/clumsy_driver.h"
#include "ground/driving_bot.h"
#include "ground/vehicle_parking.h"

namespace sky {
namespace {

// How long a step may wait for a control a player needs before the demo gives up on it: in
// the game's real time and on the wall clock both, since advert loads and countdowns run on
// the wall clock while a headless run's frames run much faster than that.
constexpr double kStuckSeconds = 45;
constexpr double kStuckWallSeconds = 20;

// The bots a demo may ask for by name (--bot): none, the usual ones; "clumsy", a person at a
// keyboard who sees only the screen, reacts late and taps keys.
constexpr const char* kClumsyBot = "clumsy";

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Director {
public:
    Director(Runtime& rt, DirectorPlan plan) : rt_(rt), plan_(std::move(plan)) {}

    void frame();

private:
    enum class Phase { Menu, WaitGameplay, Objective, Playing, Leaving, Done };
    World& world() { return rt_.world(); }
    bool shown(const std::string& key, int n = 0) { return bot::routeShown(world(), key, n); }
    bool tap(const std::string& key, int n = 0);
    void enter(Phase phase);
    void menuStep();
    void planeSelectionStep();
    void settingsStep();
    void attachBot();
    void finishLevel(bool completed, const std::string& reason);
    int level() const { return plan_.levels[index_]; }
    // The deterministic advertising stand-in runs on the game's time: no wall clock to wait for.
    double stuckWall() const { return rt_.options().testAds ? 0 : kStuckWallSeconds; }
    void say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    Runtime& rt_;
    DirectorPlan plan_;
    Phase phase_ = Phase::Menu;
    std::size_t index_ = 0;
    double nextAction_ = 0;
    double levelStart_ = 0;
    double phaseStart_ = 0;
    double phaseStartWall_ = wallSeconds();
    double blockedWall_ = wallSeconds();  // wall clock when the flying bot was last unblocked
    int completed_ = 0;
    bool botAttached_ = false;
    bool prepared_ = false;
    bool vehicleChosen_ = false;
    bool advertSeen_ = false;
    bool objectiveSeen_ = false;
    bool settled_ = false;            // the clumsy player has been to the settings
    bool sensitivityTapped_ = false;  // the level's objective dialog has been on screen
    Ref<Autopilot> pilot_;       // the flying bot of this level, when it flies
    int levelTapped_ = 0;         // the level whose button was tapped last
    std::string lastMiss_;        // the last control a tap could not reach, and why
};

// A tap on the control as a finger would give it; a control that is not there, hidden, not
// interactable or covered gets none, and the reason is kept for the failure line.
bool Director::tap(const std::string& key, int n) {
    SceneObject* o = bot::routeObject(world(), key, n);
    bot::Reach r = bot::tap(world(), o);
    std::string path = bot::routePath(world(), key, n);
    if (r == bot::Reach::Ok) {
        log::info("bot tapped " + path);
        lastMiss_ = "a tap on " + path + " changed nothing";
        return true;
    }
    lastMiss_ = "the control " + (path.empty() ? key : path) + " is " + bot::describe(r);
    if (r == bot::Reach::Covered) lastMiss_ += " (" + bot::topmostAt(world(), *o) + ")";
    return false;
}

void Director::enter(Phase phase) {
    phase_ = phase;
    phaseStart_ = world().time().realTime;
    phaseStartWall_ = wallSeconds();
    lastMiss_.clear();
}

// Where the aeroplane selection is open: the bot's aeroplane is tapped first (it shows its
// model and, when it is owned, the start button); then start, if the selection belongs to the
// level to play, or back to the level selection after a visit only to choose.
void Director::planeSelectionStep() {
    if (plan_.vehicle >= 0 && !vehicleChosen_) {
        if (tap("planeSelect", plan_.vehicle)) {
            vehicleChosen_ = true;
            enter(phase_);
            say("aeroplane " + std::to_string(plan_.vehicle) + " chosen in the aeroplane selection");
        }
        return;
    }
    if (levelTapped_ != level()) {
        tap("planeBack");
        return;
    }
    if (tap("planeStart")) enter(Phase::WaitGameplay);
}

// The clumsy player's first visit to the settings: keyboard taps turn the aeroplane hard at
// the default sensitivity, so the slider is tapped at its least sensitive end, then closed.
void Director::settingsStep() {
    if (!shown("settingsDialog")) {
        if (sensitivityTapped_) {
            settled_ = true;
            say("control sensitivity set to its lowest in the settings dialog");
            return;
        }
        tap("settingsButton");
        return;
    }
    if (!sensitivityTapped_) {
        SceneObject* slider = bot::routeObject(world(), "sensitivitySlider");
        if (bot::reach(world(), slider) != bot::Reach::Ok) {
            tap("sensitivitySlider");  // keeps the reason for the failure line
            return;
        }
        auto* ui = world().service<ui::UiSystem>();
        ui::UiRect r = ui->screenRect(*slider);
        bot::tapAt(world(), {r.x + 2, r.y + r.h / 2});
        log::info("bot tapped the left end of " + bot::routePath(world(), "sensitivitySlider"));
        sensitivityTapped_ = true;
        return;
    }
    tap("settingsClose");
}

// Walks the menu like a player: consent, Play, the level's button, and the aeroplane
// selection when that screen comes up. One tap per half second, so panels that slide in have
// arrived.
void Director::menuStep() {
    if (shown("consentAccept")) {
        tap("consentAccept");
        return;
    }
    // A demo of one level opens it the way a player who got that far would have it; done
    // here, after the menu's first-run set-up has written its own start values.
    if (!prepared_) {
        prepared_ = true;
        prepareStoreForDemo(rt_, plan_);
    }
    if (plan_.bot == kClumsyBot && !settled_) return settingsStep();
    if (shown("planeSelection")) return planeSelectionStep();
    if (shown("levelSelection")) {
        // A direct-start level flies the stored aeroplane: the player chooses it first in a
        // level's aeroplane selection and comes back.
        int via = bot::routeNumber(world(), "vehicleChoiceLevel", 0);
        if (plan_.vehicle >= 0 && !vehicleChosen_ && via > 0 && via != level() &&
            bot::reach(world(), bot::routeObject(world(), "levelButton", via)) == bot::Reach::Ok) {
            if (tap("levelButton", via)) {
                levelTapped_ = via;
                enter(phase_);
            }
            return;
        }
        if (tap("levelButton", level())) {
            levelTapped_ = level();
            enter(Phase::WaitGameplay);
        }
        return;
    }
    tap("play");
}

void Director::attachBot() {
    SceneObject* target = nullptr;
    bool flying = false;
    // The player's vehicle is the root tagged "Player" (traffic and display models are not).
    world().forEachObject([&](SceneObject& o) {
        if (target || !o.activeInHierarchy() || o.parent() || !o.compareTag("Player")) return;
        if (o.component<AeroplaneController>()) {
            flying = true;
        } else if (!o.component<VehicleParking>()) {
            return;
        }
        target = &o;
    });
    if (!target) return;
    if (plan_.bot == kClumsyBot) {
        // The player's own luck (reaction, tap lengths, the eye's errors) follows the run's seed.
        const std::uint64_t luck = rt_.options().seed.value_or(1) * 1000 + static_cast<std::uint64_t>(level());
        if (flying && !target->component<ClumsyPilot>()) {
            auto pilot = std::make_unique<ClumsyPilot>();
            pilot->seed = luck;
            target->attachComponent(std::move(pilot));
        }
        if (!flying && !target->component<ClumsyDriver>()) {
            auto driver = std::make_unique<ClumsyDriver>();
            driver->seed = luck;
            target->attachComponent(std::move(driver));
        }
    } else {
        if (flying && !target->component<Autopilot>()) target->attachComponent(std::make_unique<Autopilot>());
        if (!flying && !target->component<DrivingBot>()) target->attachComponent(std::make_unique<DrivingBot>());
    }
    botAttached_ = true;
    pilot_ = target->component<Autopilot>();
    say("level " + std::to_string(level()) + ": the bot has the controls of " + target->name());
}

void Director::finishLevel(bool completed, const std::string& reason) {
    char took[96];
    std::snprintf(took, sizeof took, "level %d took %.1f s of game time", level(),
                  world().time().realTime - levelStart_);
    say(took);
    say("level " + std::to_string(level()) + (completed ? " completed" : " failed: " + reason));
    if (completed) ++completed_;
    botAttached_ = false;
    ++index_;
    if (!completed || index_ >= plan_.levels.size()) {
        if (plan_.levels.size() > 1) say("unlockLevel is " + std::to_string(keys::read(rt_.store(), keys::kUnlockLevel)));
        phase_ = Phase::Done;
        rt_.setExitCode(completed_ == static_cast<int>(plan_.levels.size()) ? 0 : 1);
        world().requestQuit();
        return;
    }
    enter(Phase::Leaving);
}

void Director::frame() {
    double now = world().time().realTime;
    if (phase_ == Phase::Done) return;
    if (phase_ == Phase::Playing || phase_ == Phase::Objective) {
        if (shown("levelComplete") || shown("rateUs")) return finishLevel(true, "");
        if (shown("levelFail")) return finishLevel(false, "the level-fail dialog opened");
        // The flying bot needs a control it cannot reach (START ENGINE hidden or covered, say).
        if (Autopilot* pilot = pilot_.get(); pilot && !pilot->blocked().empty() &&
            now - pilot->blockedSince() > kStuckSeconds && wallSeconds() - blockedWall_ > stuckWall()) {
            return finishLevel(false, pilot->blocked() + " for " + std::to_string(int(kStuckSeconds)) + " s");
        }
        if (!pilot_ || pilot_->blocked().empty()) blockedWall_ = wallSeconds();
        if (now - levelStart_ > plan_.levelTimeout) {
            char why[200];
            std::snprintf(why, sizeof why, "no ending after %d s (time scale %g%s%s)", int(plan_.levelTimeout),
                          world().timeScale(), shown("pauseDialog") ? ", paused" : "",
                          bot::fullScreenAdvert(world()).showing ? ", a full-screen advert on screen" : "");
            std::string reason = why;
            if (phase_ == Phase::Objective && !lastMiss_.empty()) reason += "; " + lastMiss_;
            return finishLevel(false, reason);
        }
    }
    if (phase_ != Phase::Playing && now - phaseStart_ > kStuckSeconds && wallSeconds() - phaseStartWall_ > stuckWall()) {
        // A menu or dialog step that cannot go on: the control it needs never became reachable,
        // or tapping it changed nothing.
        std::string why = (lastMiss_.empty() ? "nothing to tap" : lastMiss_) + " for " + std::to_string(int(kStuckSeconds)) + " s";
        if (bot::fullScreenAdvert(world()).showing) why += " (a full-screen advert is on screen)";
        if (phase_ == Phase::Menu || phase_ == Phase::WaitGameplay) levelStart_ = now;
        return finishLevel(false, why);
    }
    if (now < nextAction_) return;
    nextAction_ = now + 0.5;
    // A full-screen advert covers everything: the player closes it first, once it can be.
    bot::AdvertOnScreen ad = bot::fullScreenAdvert(world());
    if (ad.showing) {
        if (!advertSeen_) log::info("bot: a full-screen advert covers the screen; waiting for its close control");
        advertSeen_ = true;
        if (ad.closable) log::info("bot tapped the advert's close control");
        bot::closeFullScreenAdvert(world());
        return;
    }
    advertSeen_ = false;
    int scene = world().sceneIndex();
    switch (phase_) {
        case Phase::Menu:
            if (scene == 1) menuStep();
            break;
        case Phase::WaitGameplay:
            if (scene == 2) {
                enter(Phase::Objective);
                objectiveSeen_ = false;
                levelStart_ = now;
                say("level " + std::to_string(level()) + " started");
            } else if (scene == 1) {
                menuStep();
            }
            break;
        case Phase::Objective:
            // The objective dialog is answered with its OK; the level is under way once the
            // dialog has gone.
            // (A level with an opening cut-scene shows it afterwards.)
            if (shown("objectiveDialog")) {
                objectiveSeen_ = true;
                tap("objectiveOk");
            } else if (objectiveSeen_ || now - phaseStart_ > 20) {
                enter(Phase::Playing);
            }
            break;
        case Phase::Playing:
            if (shown("objectiveDialog")) tap("objectiveOk");  // a second objective dialog may open
            if (shown("secondaryObjectiveDialog")) tap("secondaryObjectiveOk");  // a zone flown through
            if (!botAttached_) attachBot();
            break;
        case Phase::Leaving:
            if (scene == 1) {
                enter(Phase::Menu);
            } else if (shown("rateLater")) {
                tap("rateLater");
            } else {
                tap("homeComplete");
            }
            break;
        case Phase::Done: break;
    }
}

}  // namespace

void prepareStoreForDemo(Runtime& rt, const DirectorPlan& plan) {
    SettingsStore& s = rt.store();
    int highest = 1;
    for (int l : plan.levels) highest = std::max(highest, l);
    // A demo that flies a chosen aeroplane passes the level whose selection chooses it.
    if (plan.vehicle >= 0) highest = std::max(highest, bot::routeNumber(rt.world(), "vehicleChoiceLevel", 0));
    if (plan.levels.size() == 1 && keys::read(s, keys::kUnlockLevel) < highest) keys::write(s, keys::kUnlockLevel, highest);
    // The aeroplane asked for is owned, as if it had been bought (aeroplane 0 is free).
    constexpr keys::TextKey kOwned[] = {keys::kUnlockedPlane1, keys::kUnlockedPlane2, keys::kUnlockedPlane3};
    if (plan.vehicle >= 1 && plan.vehicle <= 3) keys::write(s, kOwned[plan.vehicle - 1], keys::kUnlockedValue);
}

void installDirector(Runtime& rt, DirectorPlan plan) {
    if (!plan.bot.empty() && plan.bot != kClumsyBot) {
        std::fprintf(stderr, "skyport: --bot %s: no such bot (the bots: %s)\n", plan.bot.c_str(), kClumsyBot);
        rt.setExitCode(2);
        rt.world().requestQuit();
        return;
    }
    auto director = std::make_shared<Director>(rt, std::move(plan));
    rt.addFrameHook([director](Runtime&) { director->frame(); });
}

}  // namespace sky
