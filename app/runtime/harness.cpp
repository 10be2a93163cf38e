/*
 * Drives a headless Runtime one fixed-length frame at a time, so a test decides exactly when the
 * game moves on. boot() must come first, since the stepping, lookup and input calls all go through
 * the Runtime it builds. The waiting calls come down to step(), and object lookups go through
 * find(), which searches the current world afresh on each call.
 */
#include "app/runtime/harness.h"

#include <unistd.h>

#include "app/engine/log.h"
#include "app/input/input.h"
#include "app/platform/platform.h"
#include "app/store/store.h"
#include "app/ui/ui.h"

namespace sky {

Harness::Harness(GameModule& game, HarnessOptions options) : game_(game), options_(std::move(options)) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        static int counter = 0;
        // The process id keeps harnesses in parallel processes apart and the counter those within
        // one process. Process ids get reused, so a folder of the same name may remain from an
        // earlier run and is emptied first.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("skyport-harness-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir_);
        ownDir_ = true;
    }
}

Harness::~Harness() {
    // The Runtime goes before its data folder does; left to member destruction, it would outlive
    // the folder. A folder the caller named is kept.
    runtime_.reset();
    if (ownDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool Harness::boot(int sceneIndex) {
    RuntimeOptions o;
    o.headless = true;
    o.dataDir = dataDir_;
    o.startScene = sceneIndex;
    o.seed = options_.seed;
    o.fixedDt = options_.dt;
    o.testAds = options_.testAds;
    o.quiet = options_.quiet;
    o.developer = options_.developer;
    o.width = options_.width;
    o.height = options_.height;
    o.headlessDrawing = options_.drawing;
    o.quality = options_.quality;
    // On a second boot the new Runtime is constructed before the old one is destroyed, and init()
    // runs after that, on the same data folder.
    runtime_ = std::make_unique<Runtime>(game_, o);
    if (!runtime_->init()) return false;
    return true;
}

SettingsStore& Harness::store() { return runtime_->store(); }

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->frame(options_.dt);
}

void Harness::advance(double seconds) {
    // Rounds to the nearest frame: 0.5 s at 1/60 gives 30.5, cut to 30. Even advance(0) steps one
    // frame.
    int frames = static_cast<int>(seconds / options_.dt + 0.5);
    step(frames < 1 ? 1 : frames);
}

// The condition is tested before the first step, so one that already holds costs no frame.
bool Harness::runUntil(const std::function<bool()>& condition, double maxSeconds) {
    double t = 0;
    while (t <= maxSeconds) {
        if (condition()) return true;
        step();
        t += options_.dt;
    }
    // The last step may have made the condition true after the loop's final test.
    return condition();
}

SceneObject* Harness::find(const std::string& path) { return world().findByPath(path); }

bool Harness::press(const std::string& path) {
    SceneObject* o = find(path);
    if (!o) return false;
    auto* ui = world().service<ui::UiSystem>();
    return ui && ui->click(*o);
}

bool Harness::call(const std::string& path, const std::string& op, const data::Argument& arg,
                   const std::string& component) {
    SceneObject* o = find(path);
    if (!o) return false;
    for (auto& c : o->components()) {
        if (!component.empty() && c->typeName() != component) continue;
        const data::TypeInfo* t = data::Registry::instance().find(c->typeName());
        // With no component named, the first one whose type has the operation gets the call, and
        // its result is final; later components are not tried.
        if (t && t->ops.count(op)) return data::callOperation(*c, op, arg);
    }
    return false;
}

data::Json Harness::field(const std::string& path, const std::string& component, const std::string& name) {
    SceneObject* o = find(path);
    Component* c = o ? o->componentByName(component) : nullptr;
    return c ? data::readField(*c, name) : data::Json();
}

// Only injects the event; the game sees it once a frame is stepped.
void Harness::holdKey(Key key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    runtime_->platform().injectEvent(e);
}

void Harness::setAxis(const std::string& name, float value) {
    if (auto* in = world().service<input::InputState>()) in->setAxis(name, value);
}

bool Harness::screenshot(const std::filesystem::path& file) {
    Image img = runtime_->platform().readPixels();
    std::string err;
    if (img.empty()) {
        log::error("no picture for " + file.string() + ": " + runtime_->platform().glUnavailableReason());
        return false;
    }
    if (!writePng(file, img, &err)) {
        log::error("cannot write " + file.string() + ": " + err);
        return false;
    }
    return true;
}

}  // namespace sky
