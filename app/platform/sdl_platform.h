// The SDL2 back end: a GL 3.3 core window, either on screen (desktop) or on SDL's offscreen
// video driver (headless screenshots).
#pragma once

#include <SDL.h>

#include <deque>
#include <vector>

#include "app/platform/platform.h"
#include "app/platform/platform_common.h"
#include "app/platform/sdl_events.h"

namespace sky::platform {

// Owns the SDL window, the GL context and the opened devices, and releases them in its destructor.
// The constructor is private, so open is the way to get one, and an object it returns has a window
// and a current context. That is why the methods use window_ without a null check.
class SdlPlatform final : public Platform {
public:
    enum class Mode { Desktop, Offscreen };

    /// Opens the window and context; null with *error set when it cannot.
    static std::unique_ptr<SdlPlatform> open(const PlatformConfig& config, Mode mode,
                                             std::string* error);
    ~SdlPlatform() override;

    bool isHeadless() const override { return mode_ == Mode::Offscreen; }
    bool hasGl() const override { return context_ != nullptr; }
    // Empty because open returns no object at all when the context cannot be made.
    std::string glUnavailableReason() const override { return {}; }
    void pollEvents(std::vector<InputEvent>& out) override;
    void injectEvent(const InputEvent& event) override { injected_.push_back(event); }
    void swapBuffers() override;
    PixelSize drawableSize() const override;
    PixelSize windowSize() const override;
    void setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override { return fullscreen_; }
    void setFrameRateCap(int fps) override { limiter_.setCap(fps); }
    bool setVsync(bool on) override;
    const std::filesystem::path& dataDir() const override { return dataDir_; }
    bool openUrl(const std::string& url) override { return openUrlThroughOs(url); }
    void rumble(float strength, int durationMs) override;
    double realSeconds() const override;
    Image readPixels() const override;

private:
    SdlPlatform() = default;
    bool createWindow(const PlatformConfig& config, std::string* error);
    void openSensors();
    void handleDevice(const SDL_Event& event);
    void refreshSizes();

    Mode mode_ = Mode::Desktop;
    // Exactly the flags that were started, for the destructor to quit; 0 when none were.
    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // The last mode SDL accepted, not read back from the window.
    bool fullscreen_ = false;
    std::filesystem::path dataDir_;
    Uint64 startCounter_ = 0;
    FrameLimiter limiter_;
    EventConverter converter_;
    // Open handles owned here; handleDevice adds and removes them as gamepads come and go.
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
    // First in, first out; pollEvents empties it before it reads SDL's queue.
    std::deque<InputEvent> injected_;
};

}  // namespace sky::platform
