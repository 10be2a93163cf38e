// Turning a raw SQLite connection into a settings store connection: check, configure, prepare.
#include <system_error>

#include "app/store/store_impl.h"

namespace sky::store_detail {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
constexpr const char* kGetSql = "SELECT type, value FROM kv WHERE key = ?1";
constexpr const char* kSetSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";

// WAL with full syncs makes each commit durable on return with one sync of the log.
// Checkpointing after every commit keeps the main file complete on its own, so a lost or
// truncated -wal file costs no acknowledged write. Writes are rare, so the extra sync is cheap.
DbStatus configureDisk(sqlite3* db) {
    DbStatus status = quickCheck(db);
    if (!status.ok())
        return status;
    if (sqlite3_db_readonly(db, "main") == 1)
        return {SQLITE_READONLY, "the file is read-only"};
    // A settings table of another shape is damage, and a damaged file is set aside exactly as
    // it was: find it before the switch to WAL writes the file's header.
    std::string table =
        firstText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'kv'", status);
    if (!status.ok())
        return status;
    if (table == "kv") {
        status = execSql(db, "SELECT type, value FROM kv LIMIT 0");
        if ((status.code & 0xff) == SQLITE_ERROR)
            return {SQLITE_CORRUPT, "the settings table has another shape: " + status.message};
        if (!status.ok())
            return status;
    }
    std::string mode = firstText(db, "PRAGMA journal_mode=WAL", status);
    if (!status.ok())
        return status;
    if (mode != "wal")
        return {SQLITE_CANTOPEN, "cannot switch to WAL mode (" + mode + ")"};
    for (const char* sql : {"PRAGMA synchronous=FULL", "PRAGMA wal_autocheckpoint=1"}) {
        status = execSql(db, sql);
        if (!status.ok())
            return status;
    }
    sqlite3_busy_timeout(db, 1000);
    return {};
}

}  // namespace

DbStatus createDatabase(const std::filesystem::path& file) {
    std::filesystem::path temp = file;
    temp += ".new";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::error_code ec;  // leftovers of a first start that was cut short hold no data
        std::filesystem::remove(std::filesystem::path(temp) += suffix, ec);
    }
    DbStatus status;
    DbPtr db = openDb(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, status);
    if (!status.ok()) {
        return status;
    }
    status = execSql(db.get(), kCreateTable);
    db.reset();
    if (!status.ok()) {
        std::error_code ec;  // a full disk leaves a part-made file that holds nothing
        std::filesystem::remove(temp, ec);
        return status;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        return {SQLITE_CANTOPEN, "cannot rename " + temp.string() + ": " + ec.message()};
    }
    syncFolder(file.parent_path());
    return {};
}

DbStatus attachConnection(SettingsStore::Impl& impl, DbPtr db, bool onDisk) {
    DbStatus status;
    if (onDisk) {
        status = configureDisk(db.get());
        if (!status.ok())
            return status;
    }
    status = execSql(db.get(), kCreateTable);
    if (!status.ok())
        return status;
    // A kv table of another shape fails here, which counts as a damaged file.
    StmtPtr get = prepareKept(db.get(), kGetSql, status);
    if ((status.code & 0xff) == SQLITE_ERROR)
        return {SQLITE_CORRUPT, "the settings table has another shape: " + status.message};
    if (!status.ok())
        return status;
    StmtPtr set = prepareKept(db.get(), kSetSql, status);
    if (!status.ok())
        return status;
    StmtPtr del = prepareKept(db.get(), kDeleteSql, status);
    if (!status.ok())
        return status;

    impl.getStmt.reset();
    impl.setStmt.reset();
    impl.deleteStmt.reset();
    impl.db = std::move(db);
    impl.getStmt = std::move(get);
    impl.setStmt = std::move(set);
    impl.deleteStmt = std::move(del);
    return {};
}

}  // namespace sky::store_detail
