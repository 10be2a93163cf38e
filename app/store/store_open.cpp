// Opening the store: the normal path, the backup taken at each clean open, and recovery from a
// damaged file. Nothing here deletes player data: damaged files are renamed, never removed.
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/engine/log.h"
#include "app/store/file_aside.h"
#include "app/store/store_impl.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace store_detail;

constexpr const char* kFileName = "settings.db";
constexpr const char* kRestoredNotice =
    "Your saved progress was damaged; the last backup was restored.";
constexpr const char* kLostNotice =
    "Your saved progress was damaged and could not be restored; the game starts afresh.";
constexpr const char* kNoDiskNotice = "Your progress cannot be saved on this device right now.";
constexpr const char* kUnreadableNotice =
    "Your saved progress cannot be read right now; it is left as it is and this session will "
    "not be saved.";
constexpr const char* kOtherInstanceNotice =
    "Skyport is already running; progress made in this window will not be saved.";
constexpr const char* kLockName = "settings.lock";
// Long enough for a copy of the game that is closing to let go of the folder.
constexpr double kLockWaitSeconds = 2.0;

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// Only SQLite's own verdict proves a file damaged: not a database, a failed integrity check
// or a settings table of another shape. Every other failure (no space, no permission, a
// read-only file or folder, an I/O error, a lock) is about the moment or the device, and the
// file must then stay exactly where it is.
bool provesDamage(const DbStatus& status) {
    int primary = status.code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

DbStatus openOnDisk(SettingsStore::Impl& impl, const fs::path& file) {
    // SQLite would quietly open a file it may not write read-only, and a reader of a WAL
    // database leaves -wal and -shm files behind that it cannot remove again.
    if (::access(file.c_str(), R_OK) != 0)
        return {SQLITE_CANTOPEN, std::string("the file cannot be read: ") + std::strerror(errno)};
    if (::access(file.c_str(), W_OK) != 0)
        return {SQLITE_READONLY, std::string("the file is read-only: ") + std::strerror(errno)};
    std::error_code ec;
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
        return {SQLITE_NOTADB, "the file is empty"};
    }
    DbStatus status;
    DbPtr db = openDb(file, SQLITE_OPEN_READWRITE, status);
    if (!status.ok()) {
        return status;
    }
    return attachConnection(impl, std::move(db), true);
}

// Copies a database that passes quick_check over `file`. A source that fails is moved aside
// so that a later clean open cannot overwrite it.
bool restoreFrom(const fs::path& source, const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(source, ec))
        return false;
    DbStatus status;
    DbPtr db = openDb(source, SQLITE_OPEN_READONLY, status);
    if (status.ok())
        status = quickCheck(db.get());
    if (!status.ok()) {
        db.reset();
        std::string error;
        fs::path aside = moveAside(source, error);
        log::warn("settings store: " + source.string() + " cannot be restored (" + status.message +
                  "); " + (aside.empty() ? error : "kept as " + aside.string()));
        return false;
    }
    status = copyDatabase(db.get(), file);
    if (!status.ok()) {
        log::error("settings store: restoring " + source.string() + " failed: " + status.message);
        return false;
    }
    log::warn("settings store: restored " + file.string() + " from " + source.string());
    return true;
}

void takeBackup(sqlite3* db, const fs::path& file) {
    DbStatus status = copyDatabase(db, withSuffix(file, ".bak"));
    if (!status.ok()) {
        log::warn("settings store: cannot back up " + file.string() + ": " + status.message);
    }
}

// Opens an intact database for reading without leaving anything behind. Every commit is
// checkpointed, so without a log holding frames the file alone is complete, and an immutable
// open creates no -shm or -wal file (a read-only folder could not hold one anyway).
DbPtr openForSeeding(const fs::path& source, DbStatus& status) {
    std::error_code ec;
    auto walSize = fs::file_size(withSuffix(source, "-wal"), ec);
    bool walHasFrames = !ec && walSize > 0;
    DbPtr db;
    if (walHasFrames) {
        db = openDb(source, SQLITE_OPEN_READONLY, status);
        if (status.ok())
            status = quickCheck(db.get());
        if (status.ok())
            return db;
    }
    db = openImmutable(source, status);
    if (status.ok())
        status = quickCheck(db.get());
    if (!status.ok())
        db.reset();
    return db;
}

// Copies a readable, intact database into the in-memory one, so that a session that cannot
// write still starts from the player's progress.
bool seedFrom(sqlite3* memory, const fs::path& source) {
    std::error_code ec;
    if (!fs::exists(source, ec))
        return false;
    DbStatus status;
    DbPtr db = openForSeeding(source, status);
    if (!status.ok())
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db.get(), "main");
    if (backup == nullptr)
        return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

// Which file the in-memory store was filled from.
enum class Seed { None, File, Backup };

// Opens the in-memory store, filled from the file or else its backup when one of them can be
// read and has the settings table's shape; otherwise it starts empty.
std::unique_ptr<SettingsStore::Impl> inMemory(std::unique_ptr<SettingsStore::Impl> impl,
                                              const fs::path& seed = {}, Seed* seededFrom = nullptr) {
    const Seed order[] = {Seed::File, Seed::Backup, Seed::None};
    for (Seed candidate : order) {
        if (candidate != Seed::None && seed.empty())
            continue;
        DbStatus status;
        DbPtr db = openDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, status);
        if (status.ok() && candidate != Seed::None) {
            fs::path source = candidate == Seed::File ? seed : withSuffix(seed, ".bak");
            if (!seedFrom(db.get(), source))
                continue;
        }
        // A readable file with a table of another shape cannot serve; the next source is tried.
        if (status.ok())
            status = attachConnection(*impl, std::move(db), false);
        if (!status.ok()) {
            assert(candidate != Seed::None && "an empty in-memory database always opens");
            continue;
        }
        if (seededFrom != nullptr)
            *seededFrom = candidate;
        break;
    }
    impl->path.clear();
    return impl;
}

std::unique_ptr<SettingsStore::Impl> fallBackToMemory(std::unique_ptr<SettingsStore::Impl> impl,
                                                      const fs::path& file,
                                                      const std::string& why) {
    log::error("settings store: cannot use " + file.string() + " (" + why +
               "); the file is left as it is and settings changed in this session will not "
               "be saved");
    std::error_code ec;
    bool present = fs::exists(file, ec);
    Seed seed = Seed::None;
    impl = inMemory(std::move(impl), file, &seed);
    if (impl->otherInstance)
        impl->notice = kOtherInstanceNotice;
    else if (present && seed != Seed::File)
        impl->notice = kUnreadableNotice;
    else
        impl->notice = kNoDiskNotice;
    if (present && seed == Seed::Backup)
        log::warn("settings store: this session starts from the backup " +
                  withSuffix(file, ".bak").string());
    return impl;
}

std::unique_ptr<SettingsStore::Impl> recover(std::unique_ptr<SettingsStore::Impl> impl,
                                             const fs::path& file, const DbStatus& damage) {
    log::error("settings store: " + file.string() + " is damaged (" + damage.message +
               "); moving it aside");
    std::string error;
    fs::path aside = moveAside(file, error);
    if (aside.empty())
        return fallBackToMemory(std::move(impl), file, error);
    log::warn("settings store: the damaged file is kept as " + aside.string());
    impl->recovered = true;

    bool restored = restoreFrom(withSuffix(file, ".bak"), file);
    if (!restored)
        log::warn("settings store: no usable backup; starting with empty settings");

    DbStatus status = restored ? DbStatus{} : createDatabase(file);
    if (status.ok()) {
        status = openOnDisk(*impl, file);
    }
    if (!status.ok()) {
        return fallBackToMemory(std::move(impl), file, status.message);
    }
    impl->path = file;
    impl->notice = restored ? kRestoredNotice : kLostNotice;
    return impl;
}

// Which of the -wal and -shm companions exist.
std::pair<bool, bool> companions(const fs::path& file) {
    std::error_code ec;
    return {fs::exists(withSuffix(file, "-wal"), ec), fs::exists(withSuffix(file, "-shm"), ec)};
}

// A failed open (no space to grow the shared memory, say) can leave a log and an index that
// it created itself. An empty log holds no write and the index is rebuilt from the files, so
// they go; anything that was there before, or a log holding frames, stays.
void removeCompanionsMadeByFailedOpen(const fs::path& file, std::pair<bool, bool> before) {
    std::error_code ec;
    fs::path wal = withSuffix(file, "-wal");
    bool walEmpty = !before.first && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0 && !ec;
    if (walEmpty)
        fs::remove(wal, ec);
    if (!before.second && !fs::exists(wal, ec))
        fs::remove(withSuffix(file, "-shm"), ec);
}

// Makes sure `file` exists when nothing is there yet. A backup without its file means an
// earlier recovery was cut short after moving the damaged file aside (or the file was removed
// by hand), so the backup is the player's progress; otherwise this is a fresh start.
DbStatus provideMissingFile(const fs::path& file) {
    if (anyDatabaseFile(file)) {
        // A log without its database would be replayed into the new file; keep it aside.
        std::string error;
        fs::path aside = moveAside(file, error);
        log::warn("settings store: " + file.string() + " is missing but its journal is not; " +
                  (aside.empty() ? error : "journal kept as " + aside.string()));
    }
    if (restoreFrom(withSuffix(file, ".bak"), file)) {
        return {};
    }
    return createDatabase(file);
}

std::unique_ptr<SettingsStore::Impl> openImpl(const fs::path& dir) {
    auto impl = std::make_unique<SettingsStore::Impl>();
    fs::path file = dir / kFileName;
    std::error_code ec;
    fs::create_directories(dir, ec);
    InstanceLock::Result locked = InstanceLock::Result::Unavailable;
    impl->lock = InstanceLock::acquire(dir / kLockName, kLockWaitSeconds, locked);
    if (locked == InstanceLock::Result::TakenByOther) {
        impl->otherInstance = true;
        return fallBackToMemory(std::move(impl), file,
                                "another Skyport is running with this data folder");
    }
    bool existing = fs::exists(fs::symlink_status(file, ec));
    DbStatus status = existing ? DbStatus{} : provideMissingFile(file);
    // Failing to create a file, or a failure of the moment, says nothing about stored data.
    if (!status.ok()) {
        return fallBackToMemory(std::move(impl), file, status.message);
    }
    auto before = companions(file);
    status = openOnDisk(*impl, file);
    if (!status.ok())
        removeCompanionsMadeByFailedOpen(file, before);
    if (status.ok()) {
        impl->path = file;
        if (existing) {
            takeBackup(impl->db.get(), file);
        }
        return impl;
    }
    if (!existing || !provesDamage(status)) {
        return fallBackToMemory(std::move(impl), file, status.message);
    }
    return recover(std::move(impl), file, status);
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& dir) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(openImpl(dir)));
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    return std::unique_ptr<SettingsStore>(
        new SettingsStore(inMemory(std::make_unique<SettingsStore::Impl>())));
}

}  // namespace sky
