// The skyport program in a browser: the same game as the desktop program, with the page's
// animation frames driving the loop. The options come from the page's address (page.js turns
// "?demo=1&seed=5" into "--demo 1 --seed 5").
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/engine/log.h"
#include "app/platform/platform.h"
#include "app/platform/web_platform.h"
#include "app/runtime/game_module.h"
#include "app/runtime/options.h"
#include "app/runtime/runtime.h"
#include "game/skyport_game.h"
#include "web/frame_stats.h"

extern "C" {
void sky_web_game_ended(int code);
void sky_web_mark(const char* name);
}

namespace {

struct Game {
    sky::game::SkyportGame module;
    std::unique_ptr<sky::Runtime> runtime;
    double lastReal = 0;
    double lastFrameStart = 0;
    bool firstFrameMarked = false;
    bool menuMarked = false;
};

Game& running() {
    static Game g;
    return g;
}

void markOnce(bool& done, const char* name) {
    if (done) return;
    done = true;
    // Seen by the page (and the benchmarks) as a performance mark and a console line.
    sky_web_mark(name);
    std::printf("%s\n", name);
}

void finish(int code) {
    emscripten_cancel_main_loop();
    std::fflush(stdout);
    sky_web_game_ended(code);
}

void frame() {
    Game& g = running();
    sky::Runtime& rt = *g.runtime;
    auto* web = static_cast<sky::platform::WebPlatform*>(&rt.platform());
    const double now = rt.platform().realSeconds();
    // A frame-rate cap below the display's rate skips animation frames (with a little slack,
    // as the frames themselves arrive with jitter).
    if (web->frameRateCap() > 0 && now - g.lastFrameStart < 0.9 / web->frameRateCap()) return;
    g.lastFrameStart = now;
    const sky::RuntimeOptions& o = rt.options();
    const double dt = o.fixedDtGiven ? o.fixedDt : std::min(now - g.lastReal, 0.25);
    const double interval = now - g.lastReal;
    const int scene = rt.world().sceneIndex();
    g.lastReal = now;
    rt.frame(dt);
    rt.platform().swapBuffers();
    sky::web::recordFrameInterval(interval, rt.platform().realSeconds() - now, scene);
    markOnce(g.firstFrameMarked, "skyport-first-frame");
    if (rt.world().sceneIndex() == 1) markOnce(g.menuMarked, "skyport-menu");
    const bool last = o.frames >= 0 && rt.framesRun() >= o.frames;
    if (rt.world().quitRequested() || last) finish(rt.exitCode());
}

}  // namespace

namespace sky::web {
Runtime* runningGame() { return running().runtime.get(); }
}  // namespace sky::web

int main(int argc, char** argv) {
    std::string error;
    auto options = sky::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "skyport: %s\n", error.c_str());
        sky_web_game_ended(2);
        return 2;
    }
    if (options->headless || options->checkData || options->help || !options->screenshot.empty()) {
        std::fprintf(stderr, "skyport: that option is for the desktop program\n");
        sky_web_game_ended(2);
        return 2;
    }
    if (options->dataDir.empty()) options->dataDir = "/skyport";
    if (options->assetDir.empty()) options->assetDir = "/assets";
    Game& g = running();
    g.runtime = std::make_unique<sky::Runtime>(g.module, *options);
    if (!g.runtime->init()) {
        sky_web_game_ended(1);
        return 1;
    }
    if (options->demo > 0 || options->campaign) {
        sky::BotRequest request;
        request.levels = options->campaign ? g.module.campaignLevels() : std::vector<int>{options->demo};
        g.module.startBots(*g.runtime, request);
    }
    g.lastReal = g.lastFrameStart = g.runtime->platform().realSeconds();
    // Animation frames drive the loop; main returns and the runtime stays alive.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
