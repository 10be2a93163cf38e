#include "app/runtime/runtime.h"

#include <unistd.h>

#include <algorithm>

#include "app/audio/audio.h"
#include "app/input/input.h"
#include "app/platform/platform.h"
#include "app/runtime/game_module.h"
#include "app/runtime/memory_trim.h"
#include "app/runtime/platform_components.h"
#include "app/runtime/systems.h"
#include "app/scenedata/scenedata.h"
#include "app/store/store.h"

#ifndef SKY_SOURCE_ASSETS
#define SKY_SOURCE_ASSETS ""
#endif

namespace sky {

Runtime::Runtime(GameModule& game, RuntimeOptions options) : game_(game), options_(std::move(options)) {}

Runtime::~Runtime() {
    // The scene goes first: its components still talk to the systems and the store. The
    // systems go next, while the world they detach from still exists.
    if (world_) world_->clear();
    systems_.reset();
    world_.reset();
}

std::filesystem::path Runtime::findAssets(const RuntimeOptions& options) {
    std::error_code ec;
    if (!options.assetDir.empty()) return options.assetDir;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                       exe.parent_path().parent_path() / "share" / "skyport" / "assets"}) {
            if (std::filesystem::exists(p / "scenes" / "scenes.json", ec)) return p;
        }
    }
    return SKY_SOURCE_ASSETS;
}

bool Runtime::init() {
    log::setQuiet(false);
    // Diagnostics go to skyport.log; standard error keeps to what needs attention.
    log::setStderrLevel(options_.verbose ? log::Level::Debug
                        : options_.quiet ? log::Level::Error
                                         : log::Level::Warn);
    PlatformConfig pc;
    pc.width = options_.width;
    pc.height = options_.height;
    pc.fullscreen = options_.fullscreen;
    pc.dataDir = options_.dataDir;
    pc.headlessGl = options_.headless && (options_.headlessDrawing || !options_.screenshot.empty());
    // The window's framebuffer has one sample per pixel: the renderer anti-aliases the 3-D
    // view in a multisampled target of its own when the quality level asks for it, so the
    // presets still switch it at once, and the interface and the swap do not pay for samples.
    pc.msaa = 0;
    PlatformResult pr = options_.headless ? createHeadlessPlatform(pc) : createDesktopPlatform(pc);
    if (!pr.platform) {
        log::error("cannot start the platform: " + pr.error);
        return false;
    }
    platform_ = std::move(pr.platform);
#ifdef __EMSCRIPTEN__
    // In a browser the data folder is written back to its storage whole: the developer log,
    // which grows by the line, stays in memory and in the browser's console instead.
    log::setFile("/tmp/skyport.log");
#else
    log::setFile(platform_->dataDir() / "skyport.log");
#endif
    log::info("data folder: " + platform_->dataDir().string());

    store_ = SettingsStore::open(platform_->dataDir());
    if (!store_->recoveryNotice().empty()) log::warn(store_->recoveryNotice());
    // The values a frame sets (a level end sets several) reach the disk in one commit at the
    // frame's end, and before a scene change.
    store_->setCommits(SettingsStore::Commits::Held);
    // A window shows the player the notice; a headless run (a bot, a test) whose progress
    // would go nowhere stops instead.
    if (store_->anotherInstanceRunning() && options_.headless) {
        log::error("another Skyport is running with the data folder " + platform_->dataDir().string());
        return false;
    }

    registerPlatformComponents(data::Registry::instance());
    game_.registerComponents(data::Registry::instance());
    std::filesystem::path assets = findAssets(options_);
    assets_ = std::make_unique<data::AssetLibrary>(assets);
    // Headless runs (bots, the campaign) load scenes many times a second and keep the parsed
    // files; a window gives their memory back after each load.
    assets_->keepParsedTemplates(options_.headless);
    if (assets_->sceneFiles().empty()) {
        log::error("no scenes found in the asset folder '" + assets.string() + "'");
        return false;
    }
    if (options_.startScene >= static_cast<int>(assets_->sceneFiles().size())) {
        log::error("there is no scene " + std::to_string(options_.startScene) + " in '" + assets.string() +
                   "/scenes/scenes.json'");
        return false;
    }

    world_ = std::make_unique<World>();
    if (options_.seed) world_->random().seed(*options_.seed);
    world_->provide<SettingsStore>(store_.get());
    world_->provide<data::AssetLibrary>(assets_.get());
    world_->provide<Platform>(platform_.get());
    world_->provide<Runtime>(this);
    systems_ = createSystems(*this, game_.bindings());
    game_.connect(*this);
    world_->setSceneLoader([this](World& w, int index) {
        // Controls withdrawn by the last scene (a crash takes the axes away) come back.
        if (auto* in = w.service<input::InputState>()) in->restoreBindings();
        store_->commit();
        const bool loaded = assets_->loadScene(w, index);
        if (!options_.headless) returnFreedMemory();
        return loaded;
    });
    world_->loadScene(options_.startScene);
    lastReal_ = platform_->realSeconds();
    return true;
}

void Runtime::handleEvents(double dt) {
    std::vector<InputEvent> events;
    platform_->pollEvents(events);
    for (const auto& e : events) {
        if (e.type == InputEvent::Type::Quit) world_->requestQuit();
        if (e.type == InputEvent::Type::KeyDown && e.key == Key::F11 && !e.repeat) {
            platform_->setFullscreen(!platform_->isFullscreen());
        }
        if (e.type == InputEvent::Type::FocusLost) game_.focusLost(*world_);
    }
    feedInput(*systems_, events, dt);
}

void Runtime::frame(double dt) {
    for (auto& h : hooks_) h(*this);
    handleEvents(dt);
    const int loadsBefore = world_->sceneLoads();
    world_->frame(dt);
    store_->commit();
    ++framesRun_;
    // The first frame of a scene builds and uploads its meshes; their temporaries are freed
    // by its end.
    if (scenesSettled_ != loadsBefore && !options_.headless) {
        scenesSettled_ = loadsBefore;
        // By the end of its first frame the new scene's sources hold their sounds (music that
        // outlives a scene has switched to the new scene's); the last scene's go, and one
        // needed again later loads when it is played.
        if (auto* audio = world_->service<audio::AudioSystem>()) {
            if (const int n = audio->releaseUnusedClips()) {
                log::info("audio: " + std::to_string(n) + (n == 1 ? " clip" : " clips") +
                          " of the last scene released");
            }
        }
        returnFreedMemory();
        logMemory("after the first frame of scene " + std::to_string(world_->sceneIndex()));
    }
}

void Runtime::takeScreenshot() {
    Image img = platform_->readPixels();
    std::string err;
    if (img.empty()) {
        log::error("no picture to write to " + options_.screenshot.string() + ": " +
                   (platform_->hasGl() ? "the frame is empty" : platform_->glUnavailableReason()));
        exitCode_ = 1;
    } else if (!writePng(options_.screenshot, img, &err)) {
        log::error("cannot write " + options_.screenshot.string() + ": " + err);
        exitCode_ = 1;
    } else {
        log::progress("screenshot written to " + options_.screenshot.string());
    }
}

int Runtime::run() {
    while (!world_->quitRequested()) {
        double now = platform_->realSeconds();
        // A fixed frame time makes a window run repeat frame for frame (benchmarks).
        double dt = options_.headless || options_.fixedDtGiven ? options_.fixedDt
                                                                : std::min(now - lastReal_, 0.25);
        lastReal_ = now;
        frame(dt);
        if (stopAfterFailedLoad()) break;
        bool last = options_.frames >= 0 && framesRun_ >= options_.frames;
        if (last && !options_.screenshot.empty()) takeScreenshot();
        platform_->swapBuffers();
        if (last) break;
    }
    return exitCode_;
}

}  // namespace sky
