// The skyport program: the game in a window, headless for tests and bots, and the data
// checker.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/physics/physics_system.h"
#include "app/runtime/director.h"
#include "app/runtime/options.h"
#include "app/runtime/runtime.h"
#include "app/scenedata/scenedata.h"

namespace {

namespace fs = std::filesystem;

// Makes sure the data folder given with --data-dir can be used, creating it when missing. A
// folder that cannot be used is refused: falling back to some other folder would put the
// player's progress where nobody looks for it.
bool prepareDataDir(const fs::path& dir, std::string* error) {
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
void removeStaleDemoFolders() {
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
fs::path makeDemoFolder() {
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

int main(int argc, char** argv) {
    std::string error;
    auto options = sky::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "skyport: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(sky::usageText().c_str(), stdout);
        return 0;
    }
    if (options->checkData) {
        sky::data::AssetLibrary assets(sky::Runtime::findAssets(*options));
        // Templates are built in worlds with physics, as in the game.
        assets.setScratchSetup([](sky::World& w) { return std::make_shared<sky::PhysicsSystem>(w); });
        sky::log::setQuiet(true);
        auto errors = assets.checkAll();
        sky::log::setQuiet(false);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::printf("%s: %zu error(s)\n", assets.root().string().c_str(), errors.size());
        return errors.empty() ? 0 : 1;
    }
    if (std::string why; !options->dataDir.empty() && !prepareDataDir(options->dataDir, &why)) {
        std::string shown = options->dataDir.string();
        if (shown.size() > 80) shown = shown.substr(0, 60) + "...";
        std::fprintf(stderr, "skyport: --data-dir %s: %s\n", shown.c_str(), why.c_str());
        return 2;
    }
    bool bots = options->demo > 0 || options->campaign;
    std::filesystem::path scratch;
    if (bots && options->dataDir.empty()) {
        // The bots start from a fresh data folder unless one is given; it goes afterwards,
        // and folders that killed runs left behind go at the next start.
        removeStaleDemoFolders();
        options->dataDir = scratch = makeDemoFolder();
    }
    struct RemoveScratch {
        std::filesystem::path dir;
        ~RemoveScratch() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } removeScratch{scratch};
    sky::Runtime runtime(*options);
    if (!runtime.init()) return 1;
    if (bots) {
        sky::DirectorPlan plan;
        if (options->campaign) {
            for (int l = 1; l <= 12; ++l) plan.levels.push_back(l);
        } else {
            plan.levels.push_back(options->demo);
        }
        sky::installDirector(runtime, plan);
    }
    return runtime.run();
}
