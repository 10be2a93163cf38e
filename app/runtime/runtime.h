// The runtime puts the program together: platform, settings store, asset library, the World
// and its systems, the frame loop, and the game module that fills it. runProgram() and the
// test harness both use it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/engine/engine.h"
#include "app/runtime/options.h"

namespace sky {

class GameModule;
class Platform;
class SettingsStore;
class RuntimeSystems;
namespace data {
class AssetLibrary;
}

class Runtime {
public:
    Runtime(GameModule& game, RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Opens the platform, the store and the assets and plugs in the systems. False (with
    /// a logged reason) when the game cannot start.
    bool init();
    /// Runs frames until the game quits or --frames is reached; the process exit code.
    int run();
    /// One frame of dt seconds (headless runs and tests pass a fixed dt).
    void frame(double dt);

    World& world() { return *world_; }
    SettingsStore& store() { return *store_; }
    data::AssetLibrary& assets() { return *assets_; }
    Platform& platform() { return *platform_; }
    const RuntimeOptions& options() const { return options_; }
    GameModule& game() { return game_; }
    long long framesRun() const { return framesRun_; }

    /// Called once per frame before the world runs (bots use it).
    void addFrameHook(std::function<void(Runtime&)> hook) { hooks_.push_back(std::move(hook)); }
    /// The exit code run() returns when the game quits by itself (bots set it).
    void setExitCode(int code) { exitCode_ = code; }
    int exitCode() const { return exitCode_; }

    /// Finds the asset folder: the option, next to the program, or the source tree's.
    static std::filesystem::path findAssets(const RuntimeOptions& options);

private:
    void handleEvents(double dt);
    void takeScreenshot();
    /// After a frame: a failed scene load stops a headless run (true) or puts up the error
    /// screen in a window; either way the exit code says it failed.
    bool stopAfterFailedLoad();

    GameModule& game_;
    RuntimeOptions options_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<data::AssetLibrary> assets_;
    std::unique_ptr<World> world_;
    std::unique_ptr<RuntimeSystems> systems_;
    std::vector<std::function<void(Runtime&)>> hooks_;
    long long framesRun_ = 0;
    int scenesSettled_ = 0;  ///< scene loads whose first frame has been drawn
    int exitCode_ = 0;
    double lastReal_ = 0;
    bool loadErrorShown_ = false;
};

}  // namespace sky
