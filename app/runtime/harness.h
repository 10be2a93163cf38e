// The test harness: a headless Runtime in a fresh data folder, stepped with a fixed frame
// time, and the operations tests and bots need to play the game as a player would (press a
// button by path, hold keys, set virtual axes) or to look inside (objects, fields, keys).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/events.h"
#include "app/runtime/runtime.h"
#include "app/scenedata/registry.h"

namespace sky {

class GameModule;
class SettingsStore;

struct HarnessOptions {
    std::filesystem::path dataDir;   ///< empty: a new temporary folder, removed afterwards
    std::uint64_t seed = 1;
    double dt = 1.0 / 60;
    bool testAds = true;
    bool quiet = true;
    bool developer = false;
    int width = 1280, height = 720;  ///< the window the interface is laid out for
    bool drawing = false;            ///< draw each frame offscreen, so screenshot() has a picture
    int quality = -1;  ///< as --quality N; -1: the default
};

class Harness {
public:
    explicit Harness(GameModule& game, HarnessOptions options = {});
    ~Harness();

    /// Starts the game at a build index (0 splash, 1 menu, 2 gameplay); false when it cannot.
    bool boot(int sceneIndex);
    void step(int frames = 1);
    /// Steps frames until this much real time has passed.
    void advance(double seconds);
    /// Steps until the condition holds or maxSeconds of real time pass; returns whether it held.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds);

    World& world() { return runtime_->world(); }
    Runtime& runtime() { return *runtime_; }
    SettingsStore& store();
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Object by path ("/Canvas/Pause/Resume"); nullptr when missing.
    SceneObject* find(const std::string& path);
    /// Clicks the button at the path as a pointer press and release would; false when there
    /// is no active, interactable button there.
    bool press(const std::string& path);
    /// Calls an operation of a component on the object at the path.
    bool call(const std::string& path, const std::string& op, const data::Argument& arg = {},
              const std::string& component = "");
    /// A field of a component on the object at the path, as JSON (null when missing).
    data::Json field(const std::string& path, const std::string& component, const std::string& name);
    /// Holds or releases a key from the next frame on.
    void holdKey(Key key, bool down);
    /// Sets a virtual axis as an on-screen control would.
    void setAxis(const std::string& name, float value);
    /// Writes the last drawn frame as a PNG (needs `drawing`); false with a logged reason.
    bool screenshot(const std::filesystem::path& file);

private:
    GameModule& game_;
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    bool ownDir_ = false;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace sky
