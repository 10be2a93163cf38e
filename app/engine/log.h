// Developer log: every line goes, once a file is set, to a file in the data folder, kept to
// about twice its size limit; standard error gets the lines from its own threshold up (the
// program keeps it to warnings, errors and progress lines unless asked to be verbose).
// Thread-safe, so the advertising stand-in's
// worker threads may log too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sky::log {

enum class Level { Debug, Info, Warn, Error };

/// Writes one line at the given level ("[info] text").
void write(Level level, std::string_view text);
inline void debug(std::string_view text) { write(Level::Debug, text); }
inline void info(std::string_view text) { write(Level::Info, text); }
inline void warn(std::string_view text) { write(Level::Warn, text); }
inline void error(std::string_view text) { write(Level::Error, text); }
/// A line about the program's own progress (a screenshot written, a bot's result): written
/// like an info line, and shown on standard error whatever its threshold.
void progress(std::string_view text);

/// Also appends every later line to this file (created when missing). Empty path: stop.
/// The file is rotated at its size limit: it becomes "<file>.1" and a new one starts. A file
/// that cannot be written is reported once on standard error.
void setFile(const std::filesystem::path& path);
/// The size at which the file is rotated (default 1 MiB).
void setFileLimit(std::uintmax_t bytes);
/// Lines below this level are dropped (default Info; SKY_LOG_DEBUG-free builds stay quiet).
void setMinLevel(Level level);
/// Lines below this level (and at least the minimum level) go to the file only (default Debug:
/// standard error gets every line).
void setStderrLevel(Level level);
/// Mutes standard error (tests and benchmarks); the file and the capture still receive lines.
void setQuiet(bool quiet);

/// Keeps every line in memory from now on, for tests that check what the game logged.
void startCapture();
/// Lines captured since startCapture(), without the level prefix.
std::vector<std::string> captured();
/// Only the captured lines of at least this level.
std::vector<std::string> captured(Level atLeast);
/// True when a captured line contains the text.
bool capturedContains(std::string_view text);
void stopCapture();

}  // namespace sky::log
