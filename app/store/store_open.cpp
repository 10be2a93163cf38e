// Opening the store: the normal path, the backup taken at each clean open, and recovery from a
// damaged file. Nothing here deletes player data: damaged files are renamed, never removed.
#include <cassert>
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

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// Failures that say something about the moment (another process holds a lock, the system is
// short of memory or space) rather than about the file, which must then stay where it is.
bool isTransient(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_FULL || primary == SQLITE_INTERRUPT;
}

DbStatus openOnDisk(SettingsStore::Impl& impl, const fs::path& file) {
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

// Copies a readable, intact database into the in-memory one, so that a session that cannot
// write still starts from the player's progress.
bool seedFrom(sqlite3* memory, const fs::path& source) {
    std::error_code ec;
    if (!fs::exists(source, ec))
        return false;
    DbStatus status;
    DbPtr db = openDb(source, SQLITE_OPEN_READONLY, status);
    if (status.ok())
        status = quickCheck(db.get());
    if (!status.ok()) {
        // A read-only folder cannot hold the shared-memory file a WAL reader needs; every
        // commit is checkpointed, so the file alone is complete.
        db = openImmutable(source, status);
        if (status.ok())
            status = quickCheck(db.get());
    }
    if (!status.ok())
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db.get(), "main");
    if (backup == nullptr)
        return false;
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE;
}

std::unique_ptr<SettingsStore::Impl> inMemory(std::unique_ptr<SettingsStore::Impl> impl,
                                              const fs::path& seed = {}) {
    DbStatus status;
    DbPtr db = openDb(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, status);
    if (status.ok() && !seed.empty() && !seedFrom(db.get(), seed)) {
        seedFrom(db.get(), withSuffix(seed, ".bak"));
    }
    if (status.ok())
        status = attachConnection(*impl, std::move(db), false);
    assert(status.ok() && "an in-memory database always opens");
    impl->path.clear();
    return impl;
}

std::unique_ptr<SettingsStore::Impl> fallBackToMemory(std::unique_ptr<SettingsStore::Impl> impl,
                                                      const fs::path& file,
                                                      const std::string& why) {
    log::error("settings store: cannot use " + file.string() + " (" + why +
               "); settings changed in this session will not be saved");
    impl->notice = kNoDiskNotice;
    return inMemory(std::move(impl), file);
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

    // A read-only file is intact, so it is newer than the backup and the better source.
    bool restored = damage.code == SQLITE_READONLY && restoreFrom(aside, file);
    if (!restored)
        restored = restoreFrom(withSuffix(file, ".bak"), file);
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
    bool existing = fs::exists(fs::symlink_status(file, ec));
    DbStatus status = existing ? DbStatus{} : provideMissingFile(file);
    // Failing to create a file, or a failure of the moment, says nothing about stored data.
    if (!status.ok()) {
        return fallBackToMemory(std::move(impl), file, status.message);
    }
    status = openOnDisk(*impl, file);
    if (status.ok()) {
        impl->path = file;
        if (existing) {
            takeBackup(impl->db.get(), file);
        }
        return impl;
    }
    if (!existing || isTransient(status.code)) {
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
