#include "app/engine/log.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace sky::log {
namespace {

struct State {
    std::mutex mutex;
    std::ofstream file;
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
        s.file << prefix(level) << text << '\n';
        // Warnings and errors reach the disk at once; chatty lines are buffered, for half a
        // second at most, so a reader of the file (a test, a player's bug report) sees them.
        auto now = std::chrono::steady_clock::now();
        if (level >= Level::Warn || now - s.lastFlush > std::chrono::milliseconds(500)) {
            s.file.flush();
            s.lastFlush = now;
        }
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
    if (!path.empty()) s.file.open(path, std::ios::app);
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
