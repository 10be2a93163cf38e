/*
 * Opens an SDL window with an OpenGL context, turns SDL's queue into InputEvents and swaps frames
 * under a frame rate cap. The open function starts SDL, makes the window and context, then sets
 * vsync, sensors and sizes; the destructor releases whatever was made. Events pass through
 * handleDevice and then the converter into the caller's vector. The converter keeps its own copy
 * of the window and drawable sizes, so refreshSizes has to run before a window event is converted
 * and after a fullscreen switch.
 */
#include "app/platform/sdl_platform.h"

#include <algorithm>

#include "app/engine/log.h"

namespace sky::platform {
namespace {

// SDL reads these values when it creates a window and its context, so they must be set before each
// attempt in createWindow. Any positive msaa asks for 4 samples: 2 and 8 make the same request.
void setContextAttributes(int msaa) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3-D view draws into an off-screen target with its own depth buffer, and the
    // interface needs none, so the window has only colour: on software GL a 1280x720 depth
    // and stencil buffer would be 3.5 MiB that nothing reads.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 0 ? 4 : 0);
}

}  // namespace

// On a failed return p is destroyed, and the destructor releases only what the fields record, so
// each step must store its result in p before a later one can fail.
std::unique_ptr<SdlPlatform> SdlPlatform::open(const PlatformConfig& config, Mode mode,
                                               std::string* error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->mode_ = mode;
    p->startCounter_ = SDL_GetPerformanceCounter();
    // SDL picks its video driver while the video subsystem starts, so the hint must come first. It
    // holds for the whole process until the destructor resets it.
    if (mode == Mode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    p->subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (mode == Mode::Desktop) p->subsystems_ |= SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
    if (SDL_InitSubSystem(p->subsystems_) != 0) {
        *error = std::string("SDL video cannot start: ") + SDL_GetError();
        // The start did not succeed, so the destructor must not quit these subsystems: SDL counts
        // starts and quits, and the two have to match.
        p->subsystems_ = 0;
        return nullptr;
    }
    if (!p->createWindow(config, error)) return nullptr;
    p->dataDir_ = resolveDataDir(config.dataDir);
    p->limiter_.setCap(config.frameRateCap);
    p->setVsync(config.vsync && mode == Mode::Desktop);
    if (mode == Mode::Desktop) p->openSensors();
    p->refreshSizes();
    return p;
}

// Tries the configured multisampling, then none. With msaa 4 a refusal leads to a second pass with
// 0; with msaa 0 the first refusal already returns false. Judge by the return value, since error
// keeps the text of a refused first pass even when the second succeeds.
bool SdlPlatform::createWindow(const PlatformConfig& config, std::string* error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mode_ == Mode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (config.resizable && mode_ == Mode::Desktop) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen && mode_ == Mode::Desktop) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = std::max(config.width, 64);
    const int height = std::max(config.height, 64);
    for (int msaa : {config.msaa, 0}) {
        setContextAttributes(msaa);
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            if (msaa != config.msaa) log::warn("multisampling refused; running without it");
            break;
        }
        *error = std::string("GL 3.3 core context cannot be made: ") + SDL_GetError();
        // The window goes too, because its pixel format was fixed when it was made. Clearing the
        // pointer keeps the destructor from destroying it again.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (msaa == 0) return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    fullscreen_ = config.fullscreen && mode_ == Mode::Desktop;
    return true;
}

// Devices close before their subsystems quit, and the context goes before its window. The checks
// are needed because open also destroys half-built objects.
SdlPlatform::~SdlPlatform() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    if (mode_ == Mode::Offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void SdlPlatform::openSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            sensors_.push_back(s);
            log::info(std::string("accelerometer opened: ") + SDL_SensorGetDeviceName(i));
        }
    }
}

// The same field means two things: on adding, which is a device index to open; on removal it is
// the instance id of a controller, so the open ones are searched for it.
void SdlPlatform::handleDevice(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
            controllers_.push_back(c);
            log::info(std::string("gamepad connected: ") + SDL_GameControllerName(c));
        }
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](auto* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) ==
                   event.cdevice.which;
        });
        if (it != controllers_.end()) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            log::info("gamepad disconnected");
        }
    }
}

void SdlPlatform::refreshSizes() {
    const PixelSize w = windowSize();
    const PixelSize d = drawableSize();
    converter_.setWindowSize(w.width, w.height);
    converter_.setDrawableSize(d.width, d.height);
}

// Appends to out without clearing it. Injected events come first and skip the SDL path, so an
// injected F11 reaches the caller but does not switch fullscreen here.
void SdlPlatform::pollEvents(std::vector<InputEvent>& out) {
    while (!injected_.empty()) {
        out.push_back(injected_.front());
        injected_.pop_front();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleDevice(event);
        if (event.type == SDL_WINDOWEVENT) refreshSizes();
        const std::size_t before = out.size();
        converter_.convert(event, out);
        // The size check shows that this SDL event added something; otherwise back() could be an
        // older F11, or out could be empty. Skipping repeats keeps a held key from flipping the
        // mode over and over.
        if (mode_ == Mode::Desktop && out.size() > before &&
            out.back().type == InputEvent::Type::KeyDown && out.back().key == Key::F11 &&
            !out.back().repeat) {
            setFullscreen(!fullscreen_);
        }
    }
}

void SdlPlatform::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    limiter_.wait();
}

PixelSize SdlPlatform::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

PixelSize SdlPlatform::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// The flag changes only after SDL accepts the switch, so after a refusal the next F11 asks for the
// same mode again.
void SdlPlatform::setFullscreen(bool fullscreen) {
    if (mode_ == Mode::Offscreen) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warn(std::string("fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    refreshSizes();
}

bool SdlPlatform::setVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) return true;
    log::info(std::string("vertical sync setting refused by the driver: ") + SDL_GetError());
    return false;
}

// Strength is clamped and scaled to SDL's 16-bit range, so 0.5 gives 32767. The first gamepad that
// accepts ends the search, so at most one shakes.
void SdlPlatform::rumble(float strength, int durationMs) {
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (SDL_GameController* c : controllers_) {
        if (SDL_GameControllerHasRumble(c) &&
            SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(durationMs)) == 0) {
            return;
        }
    }
    log::debug("rumble requested but no gamepad can rumble");
}

double SdlPlatform::realSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Image SdlPlatform::readPixels() const {
    const PixelSize s = drawableSize();
    return readGlPixels(s.width, s.height);
}

}  // namespace sky::platform
