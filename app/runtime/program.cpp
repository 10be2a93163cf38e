// The program around a game module: the game in a window, headless for tests and bots, and
// the data checker.
#include "app/runtime/program.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/physics/physics_system.h"
#include "app/runtime/data_folders.h"
#include "app/runtime/game_module.h"
#include "app/runtime/options.h"
#include "app/runtime/platform_components.h"
#include "app/runtime/runtime.h"
#include "app/scenedata/scenedata.h"

namespace sky {

int runProgram(int argc, char** argv, GameModule& game) {
    std::string error;
    auto options = sky::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "skyport: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(sky::usageText().c_str(), stdout);
        return 0;
    }
    if (options->checkData) {
        registerPlatformComponents(data::Registry::instance());
        game.registerComponents(data::Registry::instance());
        sky::data::AssetLibrary assets(sky::Runtime::findAssets(*options));
        game.addDataCheckers(assets);
        // Templates are built in worlds with physics, as in the game.
        assets.setScratchSetup([](sky::World& w) { return std::make_shared<sky::PhysicsSystem>(w); });
        sky::log::setQuiet(true);
        auto errors = assets.checkAll();
        sky::log::setQuiet(false);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%s: %zu error(s)\n", assets.root().string().c_str(), errors.size());
        return errors.empty() ? 0 : 1;
    }
    std::vector<int> levels = game.campaignLevels();
    if (options->demo > 0 && std::find(levels.begin(), levels.end(), options->demo) == levels.end()) {
        std::fprintf(stderr, "skyport: --demo needs a level number 1 to %d\n", int(levels.size()));
        return 2;
    }
    if (std::string why; !options->dataDir.empty() && !prepareDataDir(options->dataDir, &why)) {
        std::string shown = options->dataDir.string();
        if (shown.size() > 80) shown = shown.substr(0, 60) + "...";
        std::fprintf(stderr, "skyport: --data-dir %s: %s\n", shown.c_str(), why.c_str());
        return 2;
    }
    bool bots = options->demo > 0 || options->campaign;
    std::filesystem::path scratch;
    if (bots && options->dataDir.empty()) {
        // The bots start from a fresh data folder unless one is given; it goes afterwards,
        // and folders that killed runs left behind go at the next start.
        removeStaleDemoFolders();
        options->dataDir = scratch = makeDemoFolder();
    }
    struct RemoveScratch {
        std::filesystem::path dir;
        ~RemoveScratch() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    sky::Runtime runtime(game, *options);
    if (!runtime.init()) return 1;
    if (bots) {
        BotRequest request;
        request.levels = options->campaign ? levels : std::vector<int>{options->demo};
        request.vehicle = options->vehicle;
        request.bot = options->bot;
        game.startBots(runtime, request);
    }
    const int code = runtime.run();
    runtime.assets().leaveParsedFilesToExit();  // the process ends next
    return code;
}

}  // namespace sky
