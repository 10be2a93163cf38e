// The browser back end: the page's canvas with a WebGL 2 context (the renderer's GLES 3
// subset), input from the page script, and the data folder in the browser's storage. The
// browser drives the frames (animation frames), so swapBuffers() only hands the frame over.
#pragma once

#include <deque>
#include <vector>

#include "app/platform/platform.h"

namespace sky::platform {

class WebPlatform final : public Platform {
public:
    /// Canvas pixels per CSS pixel at most: a phone at ratio 3 draws at 2, which keeps its
    /// frames fast while staying sharp.
    static constexpr double kMaxPixelRatio = 2.0;

    static std::unique_ptr<WebPlatform> open(const PlatformConfig& config, std::string* error);
    ~WebPlatform() override;

    bool isHeadless() const override { return false; }
    bool hasGl() const override { return context_ != 0; }
    std::string glUnavailableReason() const override { return {}; }
    void pollEvents(std::vector<InputEvent>& out) override;
    void injectEvent(const InputEvent& event) override { injected_.push_back(event); }
    void swapBuffers() override;
    PixelSize drawableSize() const override { return drawable_; }
    PixelSize windowSize() const override { return window_; }
    void setFullscreen(bool fullscreen) override;
    bool isFullscreen() const override;
    void setFrameRateCap(int fps) override { frameRateCap_ = fps < 0 ? 0 : fps; }
    int frameRateCap() const { return frameRateCap_; }
    bool setVsync(bool) override { return true; }  // the browser always presents in step
    const std::filesystem::path& dataDir() const override { return dataDir_; }
    bool openUrl(const std::string& url) override;
    void rumble(float strength, int durationMs) override;
    double realSeconds() const override;
    Image readPixels() const override;

private:
    WebPlatform() = default;
    /// Follows the canvas's CSS size and the pixel ratio; true when the drawable changed.
    bool refreshSizes();

    unsigned long context_ = 0;
    PixelSize window_;
    PixelSize drawable_;
    int frameRateCap_ = 0;
    double start_ = 0;
    std::filesystem::path dataDir_;
    std::deque<InputEvent> injected_;
};

}  // namespace sky::platform
