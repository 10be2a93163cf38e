#include "app/engine/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace sky::log {
namespace {

constexpr std::uintmax_t kDefaultFileLimit = 1u << 20;

struct State {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileLimit = kDefaultFileLimit;
    bool failureReported = false;
    Level minLevel = Level::Info;
    Level stderrLevel = Level::Debug;
    bool quiet = false;
    bool capturing = false;
    std::vector<std::string> lines;
    std::vector<Level> levels;
    std::chrono::steady_clock::time_point lastFlush;
};

State& state() {
    static State s;
    return s;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Debug: return "[debug] ";
        case Level::Info: return "[info] ";
        case Level::Warn: return "[warn] ";
        case Level::Error: return "[error] ";
    }
    return "";
}

// When the file has reached its limit it becomes "<file>.1" (replacing the one before) and a
// new file starts, so the log never takes more than about twice the limit. Lock held.
void rotateIfFull(State& s) {
    if (s.fileBytes < s.fileLimit) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(s.path, ec)) return;  // a device or a pipe stays
    s.file.close();
    std::filesystem::path previous = s.path;
    previous += ".1";
    std::filesystem::rename(s.path, previous, ec);
    s.file.open(s.path, ec ? std::ios::app : std::ios::trunc);
    s.fileBytes = 0;
}

// A log that cannot be written (a full disk) is said once on standard error; the lines go on
// reaching standard error, and the file is tried again with every line. Lock held.
void noteFileState(State& s) {
    if (s.file.good()) return;
    s.file.clear();
    std::error_code ec;  // count what reached the file, not what was tried
    std::uintmax_t size = std::filesystem::file_size(s.path, ec);
    if (!ec) s.fileBytes = size;
    if (s.failureReported) return;
    s.failureReported = true;
    std::fprintf(stderr, "[error] cannot write the log file %s: %s; its lines are lost until it can\n",
                 s.path.c_str(), std::strerror(errno != 0 ? errno : EIO));
}

}  // namespace

static void writeLine(Level level, std::string_view text, bool progress) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.capturing) {
        s.lines.emplace_back(text);
        s.levels.push_back(level);
    }
    if (level < s.minLevel) return;
    if (!s.quiet && (progress || level >= s.stderrLevel)) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        rotateIfFull(s);
        errno = 0;
        s.file << prefix(level) << text << '\n';
        s.fileBytes += std::strlen(prefix(level)) + text.size() + 1;
        // Warnings and errors reach the disk at once; chatty lines are buffered, for half a
        // second at most, so a reader of the file (a test, a player's bug report) sees them.
        auto now = std::chrono::steady_clock::now();
        if (level >= Level::Warn || now - s.lastFlush > std::chrono::milliseconds(500)) {
            s.file.flush();
            s.lastFlush = now;
        }
        noteFileState(s);
    }
}

void write(Level level, std::string_view text) { writeLine(level, text, false); }

void progress(std::string_view text) { writeLine(Level::Info, text, true); }

void setStderrLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

void setFile(const std::filesystem::path& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.failureReported = false;
    s.fileBytes = 0;
    if (path.empty()) return;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) s.fileBytes = size;
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) {
        s.failureReported = true;
        std::fprintf(stderr, "[error] cannot open the log file %s: %s\n", path.c_str(), std::strerror(errno));
    }
}

void setFileLimit(std::uintmax_t bytes) {
    std::lock_guard lock(state().mutex);
    state().fileLimit = bytes;
}

void setMinLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().minLevel = level;
}

void setQuiet(bool quiet) {
    std::lock_guard lock(state().mutex);
    state().quiet = quiet;
}

void startCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = true;
    state().lines.clear();
    state().levels.clear();
}

std::vector<std::string> captured() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}

std::vector<std::string> captured(Level atLeast) {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < state().lines.size(); ++i) {
        if (state().levels[i] >= atLeast) out.push_back(state().lines[i]);
    }
    return out;
}

bool capturedContains(std::string_view text) {
    std::lock_guard lock(state().mutex);
    for (const auto& line : state().lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void stopCapture() {
    std::lock_guard lock(state().mutex);
    state().capturing = false;
    state().lines.clear();
    state().levels.clear();
}

}  // namespace sky::log
