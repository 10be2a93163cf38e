// The skyport program: the game in a window, headless for tests and bots, and the data
// checker.
#include <stdlib.h>

#include <cstdio>

#include "app/physics/physics_system.h"
#include "app/runtime/director.h"
#include "app/runtime/options.h"
#include "app/runtime/runtime.h"
#include "app/scenedata/scenedata.h"
#include "checks/shipped_data_checks.h"

int main(int argc, char** argv) {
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
        sky::data::AssetLibrary assets(sky::Runtime::findAssets(*options));
        // Templates are built in worlds with physics, as in the game.
        assets.setScratchSetup([](sky::World& w) { return std::make_shared<sky::PhysicsSystem>(w); });
        sky::checks::addShippedDataCheckers(assets);
        sky::log::setQuiet(true);
        auto errors = assets.checkAll();
        sky::log::setQuiet(false);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%s: %zu error(s)\n", assets.root().string().c_str(), errors.size());
        return errors.empty() ? 0 : 1;
    }
    bool bots = options->demo > 0 || options->campaign;
    std::filesystem::path scratch;
    if (bots && options->dataDir.empty()) {
        // The bots start from a fresh data folder unless one is given; it goes afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "skyport-demo-XXXXXX").string();
        if (char* dir = ::mkdtemp(pattern.data())) options->dataDir = scratch = dir;
    }
    struct RemoveScratch {
        std::filesystem::path dir;
        ~RemoveScratch() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    sky::Runtime runtime(*options);
    if (!runtime.init()) return 1;
    if (bots) {
        sky::DirectorPlan plan;
        if (options->campaign) {
            for (int l = 1; l <= 12; ++l) plan.levels.push_back(l);
        } else {
            plan.levels.push_back(options->demo);
        }
        sky::installDirector(runtime, plan);
    }
    return runtime.run();
}
