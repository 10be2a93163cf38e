#include "game/director.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "app/packages/ads/ads.h"
#include "app/runtime/runtime.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "core/stored_keys.h"
#include "flight/aeroplane_controller.h"
#include "flight/autopilot.h"
#include "ground/driving_bot.h"
#include "ground/vehicle_parking.h"

namespace sky {
namespace {

using data::Json;

Json loadRoute(Runtime& rt) {
    Json route = Json::object();
    for (const char* name : {"bots/menu_route.json", "bots/gameplay_route.json"}) {
        std::filesystem::path p = rt.assets().resolve(name);
        std::ifstream in(p);
        if (!in) {
            log::warn(std::string("bot route missing: ") + name);
            continue;
        }
        try {
            Json j = Json::parse(in);
            for (auto it = j.begin(); it != j.end(); ++it) route[it.key()] = it.value();
        } catch (const Json::exception& e) {
            log::error(std::string(name) + ": not valid JSON: " + e.what());
        }
    }
    return route;
}

std::string pathOf(const Json& route, const std::string& key, int n = 0) {
    if (!route.contains(key) || !route[key].is_string()) return {};
    std::string p = route[key].get<std::string>();
    for (const char* token : {"{N}", "{P}"}) {
        auto at = p.find(token);
        if (at != std::string::npos) p.replace(at, 3, std::to_string(n));
    }
    return p;
}

class Director {
public:
    Director(Runtime& rt, DirectorPlan plan) : rt_(rt), plan_(std::move(plan)), route_(loadRoute(rt)) {}

    void frame();

private:
    enum class Phase { Menu, WaitGameplay, Objective, Playing, Leaving, Done };
    World& world() { return rt_.world(); }
    SceneObject* find(const std::string& key, int n = 0) {
        std::string p = pathOf(route_, key, n);
        return p.empty() ? nullptr : world().findByPath(p);
    }
    bool shown(const std::string& key) {
        SceneObject* o = find(key);
        return o && o->activeInHierarchy();
    }
    bool press(const std::string& key, int n = 0);
    void closeAdverts();
    void menuStep();
    void attachBot();
    void finishLevel(bool completed, const std::string& reason);
    int level() const { return plan_.levels[index_]; }
    void say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    Runtime& rt_;
    DirectorPlan plan_;
    Json route_;
    Phase phase_ = Phase::Menu;
    std::size_t index_ = 0;
    double nextAction_ = 0;
    double levelStart_ = 0;
    int completed_ = 0;
    bool botAttached_ = false;
};

bool Director::press(const std::string& key, int n) {
    SceneObject* o = find(key, n);
    auto* ui = world().service<ui::UiSystem>();
    if (!o || !ui || !o->activeInHierarchy()) return false;
    bool ok = ui->click(*o);
    if (ok) log::info("bot pressed " + pathOf(route_, key, n));
    return ok;
}

void Director::closeAdverts() {
    auto* net = world().service<ads::AdNetwork>();
    if (!net) return;
    for (const auto& a : net->showing()) {
        bool full = a.format == ads::AdFormat::Interstitial || a.format == ads::AdFormat::Rewarded ||
                    a.format == ads::AdFormat::AppOpen;
        if (full && a.closable) net->closeFullScreen();
    }
}

// Walks the menu like a player: consent, Play, the level's button, and the aeroplane
// selection's start when that screen comes up. One press per half second, so panels that
// slide in have arrived.
void Director::menuStep() {
    if (press("consentAccept")) return;
    // A demo of one level opens it the way a player who got that far would have it; done
    // here, after the menu's first-run set-up has written its own start values.
    if (plan_.levels.size() == 1) prepareStoreForDemo(rt_, plan_);
    if (shown("planeSelection") && press("planeStart")) {
        phase_ = Phase::WaitGameplay;
        return;
    }
    if (shown("levelSelection")) {
        if (press("levelButton", level())) {
            phase_ = Phase::WaitGameplay;
            return;
        }
        log::warn("level " + std::to_string(level()) + " cannot be chosen yet");
        return;
    }
    press("play");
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
    if (flying && !target->component<Autopilot>()) target->attachComponent(std::make_unique<Autopilot>());
    if (!flying && !target->component<DrivingBot>()) target->attachComponent(std::make_unique<DrivingBot>());
    botAttached_ = true;
    say("level " + std::to_string(level()) + ": the bot has the controls");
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
    phase_ = Phase::Leaving;
}

void Director::frame() {
    double now = world().time().realTime;
    if (phase_ == Phase::Done) return;
    closeAdverts();
    int scene = world().sceneIndex();
    if (phase_ == Phase::Playing || phase_ == Phase::Objective) {
        if (shown("levelComplete") || shown("rateUs")) return finishLevel(true, "");
        if (shown("levelFail")) return finishLevel(false, "the level-fail dialog opened");
        if (now - levelStart_ > plan_.levelTimeout) {
            char why[160];
            std::snprintf(why, sizeof why, "no ending after %d s (time scale %g%s)", int(plan_.levelTimeout),
                          world().timeScale(), shown("pauseDialog") ? ", paused" : "");
            return finishLevel(false, why);
        }
    }
    if (now < nextAction_) return;
    nextAction_ = now + 0.5;
    switch (phase_) {
        case Phase::Menu:
            if (scene == 1) menuStep();
            break;
        case Phase::WaitGameplay:
            if (scene == 2) {
                phase_ = Phase::Objective;
                levelStart_ = now;
                say("level " + std::to_string(level()) + " started");
            } else if (scene == 1) {
                menuStep();
            }
            break;
        case Phase::Objective:
            if (press("objectiveOk")) phase_ = Phase::Playing;
            break;
        case Phase::Playing:
            press("objectiveOk");  // a second objective dialog may open during a level
            if (!botAttached_) attachBot();
            break;
        case Phase::Leaving:
            if (scene == 1) {
                phase_ = Phase::Menu;
            } else if (!press("rateLater")) {
                press("homeComplete");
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
    if (plan.levels.size() == 1 && keys::read(s, keys::kUnlockLevel) < highest) keys::write(s, keys::kUnlockLevel, highest);
}

void installDirector(Runtime& rt, DirectorPlan plan) {
    auto director = std::make_shared<Director>(rt, std::move(plan));
    rt.addFrameHook([director](Runtime&) { director->frame(); });
}

}  // namespace sky
