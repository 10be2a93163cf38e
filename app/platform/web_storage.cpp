/*
 * Compares the size and modification time of three settings files with the stamps kept from the
 * last look, and asks the page to sync its storage only when one differs. watchStorage() has to
 * run first: it sets the folder, the baseline stamps and the persistent flag in the shared Watch.
 * Until then, or in a browser that keeps nothing, syncStorageIfChanged() and flushStorage() do
 * nothing.
 */
#include "app/platform/web_storage.h"

#include <sys/stat.h>

#include <array>
#include <string>

#include "app/engine/log.h"

extern "C" {
int sky_web_storage_persistent();
void sky_web_storage_sync();
int sky_web_storage_idle();
}

namespace sky::platform::web {
namespace {

struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Watch {
    std::filesystem::path dir;
    std::array<FileStamp, 3> stamps;
    bool active = false;
    bool persistent = false;
};

Watch& watch() {
    static Watch w;
    return w;
}

constexpr std::array<const char*, 3> kWatched = {"settings.db", "settings.db-wal", "settings.db-journal"};

FileStamp stampOf(const std::filesystem::path& file) {
    struct stat st {};
    // A missing file gives the default stamp, so a journal that appears or vanishes counts as a
    // change like any other.
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

void watchStorage(const std::filesystem::path& dir) {
    Watch& w = watch();
    w.dir = dir;
    w.active = true;
    w.persistent = sky_web_storage_persistent() != 0;
    for (std::size_t i = 0; i < kWatched.size(); ++i) w.stamps[i] = stampOf(dir / kWatched[i]);
    if (!w.persistent) {
        log::warn("this browser does not keep the game's storage: progress will be lost when "
                  "the page closes");
    }
}

void syncStorageIfChanged() {
    Watch& w = watch();
    if (!w.active || !w.persistent) return;
    bool changed = false;
    for (std::size_t i = 0; i < kWatched.size(); ++i) {
        FileStamp now = stampOf(w.dir / kWatched[i]);
        if (!(now == w.stamps[i])) {
            // The loop goes on after the first difference so that every stamp is renewed; stopping
            // early would make the next call sync again for the same write.
            w.stamps[i] = now;
            changed = true;
        }
    }
    if (changed) sky_web_storage_sync();
}

void flushStorage() {
    if (watch().persistent) sky_web_storage_sync();
}

bool storageIsPersistent() { return watch().persistent; }

bool storageIsIdle() { return sky_web_storage_idle() != 0; }

}  // namespace sky::platform::web
