// The window-less back end: events come only from injectEvent(), time is the steady clock,
// and a GL context exists only when one was asked for and SDL's offscreen driver could make it.
#include <chrono>
#include <deque>

#include "app/engine/log.h"
#include "app/platform/platform_common.h"
#include "app/platform/sdl_platform.h"

namespace sky::platform {
namespace {

// Stands in for a device without touching one: fullscreen and size are only remembered so that the
// getters agree with what was set.
class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(const PlatformConfig& config, std::string glReason)
        : size_{config.width, config.height},
          dataDir_(resolveDataDir(config.dataDir)),
          glReason_(std::move(glReason)),
          start_(std::chrono::steady_clock::now()) {
        limiter_.setCap(config.frameRateCap);
    }

    bool isHeadless() const override { return true; }
    bool hasGl() const override { return false; }
    std::string glUnavailableReason() const override { return glReason_; }
    // Appends to out without clearing it and leaves the queue empty, in the order the events were
    // injected.
    void pollEvents(std::vector<InputEvent>& out) override {
        while (!injected_.empty()) {
            const InputEvent e = injected_.front();
            injected_.pop_front();
            // The size changes when the event is polled, not when it is injected. After injecting
            // a resize to 800x600 on a 1280x720 platform, drawableSize() still says 1280x720 until
            // pollEvents() delivers it.
            if (e.type == InputEvent::Type::WindowResized) size_ = {e.width, e.height};
            out.push_back(e);
        }
    }
    void injectEvent(const InputEvent& event) override { injected_.push_back(event); }
    // There is no frame to present, so only the cap slows the loop; with a cap of 0 this returns
    // at once.
    void swapBuffers() override { limiter_.wait(); }
    PixelSize drawableSize() const override { return size_; }
    // Same as the drawable size, so pointer coordinates and pixels match one to one here.
    PixelSize windowSize() const override { return size_; }
    void setFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool isFullscreen() const override { return fullscreen_; }
    void setFrameRateCap(int fps) override { limiter_.setCap(fps); }
    // False for on and off alike, as there is no driver to accept the request.
    bool setVsync(bool) override { return false; }
    const std::filesystem::path& dataDir() const override { return dataDir_; }
    // True means only that the link passed the check; no program is started.
    bool openUrl(const std::string& url) override {
        // Nothing to open without a desktop; the request is still checked and logged.
        if (!isOpenableUrl(url)) {
            log::error("refusing to open link with unsupported scheme: " + url);
            return false;
        }
        log::info("headless: would open link " + url);
        return true;
    }
    void rumble(float strength, int durationMs) override {
        log::debug("headless: rumble " + std::to_string(strength) + " for " +
                   std::to_string(durationMs) + " ms ignored");
    }
    // The steady clock is not affected by changes to the system time.
    double realSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    Image readPixels() const override { return {}; }

private:
    PixelSize size_;
    bool fullscreen_ = false;
    std::filesystem::path dataDir_;
    std::string glReason_;
    std::chrono::steady_clock::time_point start_;
    FrameLimiter limiter_;
    std::deque<InputEvent> injected_;
};

}  // namespace
}  // namespace sky::platform

namespace sky {

// Failing to get a GL context is not an error here: the window-less platform is returned instead
// and result.error stays empty. The reason travels inside the platform, and is empty when no
// context was requested.
PlatformResult createHeadlessPlatform(const PlatformConfig& config) {
    PlatformResult result;
    std::string reason;
    if (config.headlessGl) {
        auto gl = platform::SdlPlatform::open(config, platform::SdlPlatform::Mode::Offscreen,
                                              &reason);
        if (gl) {
            result.platform = std::move(gl);
            return result;
        }
        reason = "headless GL unavailable (SDL offscreen driver): " + reason;
        log::warn(reason);
    }
    result.platform = std::make_unique<platform::HeadlessPlatform>(config, reason);
    return result;
}

// Unlike the headless version this has no fallback, so the caller must check for a null platform
// and read the error.
PlatformResult createDesktopPlatform(const PlatformConfig& config) {
    PlatformResult result;
    result.platform = platform::SdlPlatform::open(
        config, platform::SdlPlatform::Mode::Desktop, &result.error);
    if (!result.platform) log::error("desktop window cannot open: " + result.error);
    return result;
}

}  // namespace sky
