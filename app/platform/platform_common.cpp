#include "app/platform/platform_common.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/engine/log.h"

namespace sky::platform {

std::filesystem::path resolveDataDir(const std::filesystem::path& override) {
    std::filesystem::path dir = override;
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Skyport", "Skyport")) {
            dir = pref;
            SDL_free(pref);
        }
    }
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
        if (!ec) return dir;
        log::error("data folder " + dir.string() + " cannot be created: " + ec.message());
    }
    std::filesystem::path fallback = std::filesystem::temp_directory_path(ec) / "skyport-data";
    std::filesystem::create_directories(fallback, ec);
    log::warn("using fallback data folder " + fallback.string());
    return fallback;
}

bool isOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "mailto:"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > std::strlen(scheme)) return true;
    }
    // A document on this machine: an absolute path to an existing regular file, nothing more
    // (no host, query or fragment), so a link cannot reach a folder, a device or a program.
    static constexpr std::string_view kFile = "file://";
    if (url.rfind(kFile, 0) == 0) {
        std::string path = url.substr(kFile.size());
        // Plain characters only, so the text needs no escaping and means the same to the
        // file system and to the program that opens it.
        auto plain = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' || c == '-';
        };
        if (path.empty() || path[0] != '/' || !std::all_of(path.begin(), path.end(), plain)) return false;
        if (path.find("/../") != std::string::npos) return false;
        const std::string ext = std::filesystem::path(path).extension().string();
        if (ext != ".html" && ext != ".txt") return false;  // documents, not programs
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    }
    return false;
}

bool openUrlThroughOs(const std::string& url) {
    if (!isOpenableUrl(url)) {
        log::error("refusing to open link with unsupported scheme: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::error("cannot open link " + url + ": " + SDL_GetError());
        return false;
    }
    log::info("opened link " + url);
    return true;
}

Image readGlPixels(int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL rows run bottom to top; pictures run top to bottom.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.rgba.data() + stride * y;
        std::uint8_t* b = image.rgba.data() + stride * (height - 1 - y);
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return image;
}

void FrameLimiter::wait() {
    if (cap_ <= 0) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / cap_));
    const auto now = Clock::now();
    if (next_ == Clock::time_point{} || now - next_ > period * 4) next_ = now;  // after a hitch
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace sky::platform
