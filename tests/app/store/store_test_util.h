// Helpers shared by the settings store tests: a scratch folder and raw access to the files.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sky::test {

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

/// Main files (no -wal/-shm) in dir whose names start with prefix, e.g. "settings.db.damaged-".
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix);

/// Runs SQL on the file through a plain SQLite connection; returns SQLite's error text or "".
std::string execRaw(const std::filesystem::path& file, const std::string& sql);
/// The first column of the first row of a query through a plain connection ("" when none).
std::string queryRaw(const std::filesystem::path& file, const std::string& sql);

}  // namespace sky::test
