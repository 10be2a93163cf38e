// Pieces both back ends share: the data folder, links, the frame-rate cap and reading the
// GL back buffer.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "app/platform/platform.h"

namespace sky::platform {

/// The override when set, else SDL's per-user folder for Skyport; created when missing.
/// Falls back to a folder under the system temp dir (logged) when neither can be made.
std::filesystem::path resolveDataDir(const std::filesystem::path& override);

/// Opens a link through SDL (never a shell). Only http, https and mailto links are passed on.
bool openUrlThroughOs(const std::string& url);

/// True for links the platform agrees to open.
bool isOpenableUrl(const std::string& url);

/// Reads the bound GL read buffer into a top-down RGBA image.
Image readGlPixels(int width, int height);

/// Holds frames to a cap by sleeping until the next frame's slot.
class FrameLimiter {
public:
    void setCap(int fps) { cap_ = fps < 0 ? 0 : fps; }
    int cap() const { return cap_; }
    /// Call once per frame after presenting.
    void wait();

private:
    using Clock = std::chrono::steady_clock;
    int cap_ = 0;
    Clock::time_point next_{};
};

}  // namespace sky::platform
