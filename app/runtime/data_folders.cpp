// The program's data folders: the one --data-dir names, checked before anything is written
// there, and the scratch folders of bot runs, locked while a run lives and removed by the next
// run once a killed one left them behind.
#include "app/runtime/data_folders.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/engine/log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Makes sure the data folder given with --data-dir can be used, creating it when missing. A
// folder that cannot be used is refused: falling back to some other folder would put the
// player's progress where nobody looks for it.
bool prepareDataDirImpl(const fs::path& dir, std::string* error) {
    std::error_code ec;
    std::string name = dir.string();
    if (name.size() >= PATH_MAX) {
        *error = "the path is too long";
        return false;
    }
    for (const auto& part : dir) {
        if (part.string().size() > NAME_MAX) {
            *error = "the name '" + part.string().substr(0, 40) + "...' is too long";
            return false;
        }
    }
    // The nearest part that exists must be a folder.
    for (fs::path p = fs::absolute(dir, ec); !p.empty(); p = p.parent_path()) {
        auto status = fs::status(p, ec);
        if (status.type() == fs::file_type::not_found) {
            if (p == p.parent_path()) break;
            continue;
        }
        if (status.type() != fs::file_type::directory) {
            *error = p == fs::absolute(dir, ec) ? "it is a file, not a folder"
                                                : p.string() + " is a file, not a folder";
            return false;
        }
        break;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        *error = "it cannot be created: " + ec.message();
        return false;
    }
    return true;
}

constexpr const char* kDemoPrefix = "skyport-demo-";
// Marks a folder as a bot run's scratch folder, made by a build that locks it while it runs.
constexpr const char* kDemoMarker = "bot-run";

// A bot run's scratch folder is locked by its process for as long as it runs, so a marked
// folder whose lock is free belongs to a run that was killed or aborted. The lock is taken
// before the marker is written, so a folder that is still being set up is never taken for
// one; folders without the marker are never touched.
void removeStaleDemoFoldersImpl() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    for (const auto& entry : fs::directory_iterator(temp, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(kDemoPrefix, 0) != 0 || name.size() != std::strlen(kDemoPrefix) + 6) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
        std::error_code markerError;
        if (!fs::exists(entry.path() / kDemoMarker, markerError)) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removeError;
            fs::remove_all(entry.path(), removeError);
            if (!removeError) sky::log::info("removed the stale bot folder " + entry.path().string());
        }
        ::close(fd);
    }
}

// Makes a fresh scratch folder for a bot run and locks it for the life of the process.
fs::path makeDemoFolderImpl() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (std::string(kDemoPrefix) + "XXXXXX")).string();
    char* dir = ::mkdtemp(pattern.data());
    if (!dir) return {};
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Held until the process ends, however it ends; the marker only once the lock is held.
    if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) {
        int marker = ::open((fs::path(dir) / kDemoMarker).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (marker >= 0) ::close(marker);
    }
    return dir;
}

}  // namespace

bool prepareDataDir(const std::filesystem::path& dir, std::string* error) { return prepareDataDirImpl(dir, error); }
void removeStaleDemoFolders() { removeStaleDemoFoldersImpl(); }
std::filesystem::path makeDemoFolder() { return makeDemoFolderImpl(); }

}  // namespace sky
