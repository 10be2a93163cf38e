// The platform layer: one window (or none), its GL context, input events, time, the per-user
// data folder, links, rumble and screenshots. The desktop back end runs on SDL2 with a real
// window; the headless back end has no window and only makes a GL context when asked to.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/events.h"

namespace sky {

/// How the platform starts. Every field has a usable default.
struct PlatformConfig {
    std::string title = "Skyport";
    int width = 1280;                 ///< window size in screen pixels (landscape 16:9)
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;                ///< requested; a driver that refuses it is not an error
    int msaa = 0;                     ///< 0 off, 1 on (4 samples); fixed for the context's life
    int frameRateCap = 0;             ///< frames per second swapBuffers() holds to; 0 = no cap
    std::filesystem::path dataDir;    ///< empty: SDL's per-user folder for Skyport
    bool headlessGl = false;          ///< headless only: make a GL context for screenshots
};

/// An RGBA8 picture, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Drawable surface size in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual bool isHeadless() const = 0;
    /// True when a GL 3.3 core context is current on this thread.
    virtual bool hasGl() const = 0;
    /// Why there is no GL context (empty when there is one or none was asked for).
    virtual std::string glUnavailableReason() const = 0;

    /// Appends every event since the last call (also those queued by injectEvent()).
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    /// Queues an event as if the device had produced it (bots, tests, replays).
    virtual void injectEvent(const InputEvent& event) = 0;

    /// Presents the frame, then waits as long as the frame-rate cap asks.
    virtual void swapBuffers() = 0;
    virtual PixelSize drawableSize() const = 0;
    /// Window size in window coordinates (the space pointer events use).
    virtual PixelSize windowSize() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool isFullscreen() const = 0;
    /// Frames per second swapBuffers() holds to; 0 = no cap.
    virtual void setFrameRateCap(int fps) = 0;
    /// Asks for vertical sync again; returns whether the driver accepted.
    virtual bool setVsync(bool on) = 0;

    /// Per-user folder for the settings store, logs and analytics (created when missing).
    virtual const std::filesystem::path& dataDir() const = 0;
    /// Opens a link in the user's browser through the OS; false (and logged) on failure.
    virtual bool openUrl(const std::string& url) = 0;
    /// Rumbles the first gamepad that can (strength 0..1, duration in ms); else a logged no-op.
    virtual void rumble(float strength, int durationMs) = 0;
    /// Monotonic seconds since the platform started.
    virtual double realSeconds() const = 0;

    /// Reads the current back buffer (call before swapBuffers()); empty without GL.
    virtual Image readPixels() const = 0;
};

/// Result of creating a platform: the platform, or null with the reason.
struct PlatformResult {
    std::unique_ptr<Platform> platform;
    std::string error;
};

/// Opens the SDL2 window with a GL 3.3 core context.
PlatformResult createDesktopPlatform(const PlatformConfig& config);
/// A platform without a window. With config.headlessGl it tries SDL's offscreen video driver
/// (an EGL pbuffer); when that fails the platform still works, hasGl() is false and
/// glUnavailableReason() tells why.
PlatformResult createHeadlessPlatform(const PlatformConfig& config);

/// Writes a PNG file; false with a message in *error when it cannot.
bool writePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

}  // namespace sky
