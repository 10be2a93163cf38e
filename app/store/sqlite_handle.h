// Owning wrappers and small helpers around the SQLite C API, private to the settings store.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sky::store_detail {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// Outcome of a database call: code SQLITE_OK and an empty message on success.
struct DbStatus {
    int code = SQLITE_OK;
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
};

/// Opens a connection with the given sqlite3_open_v2 flags; db is null on failure.
DbPtr openDb(const std::filesystem::path& path, int flags, DbStatus& status);
/// Opens a file read-only without locks, shared memory or log: for reading a database in a
/// folder where nothing can be created. Sees only what has been checkpointed into the file.
DbPtr openImmutable(const std::filesystem::path& path, DbStatus& status);
/// Runs SQL that returns no rows the caller needs.
DbStatus execSql(sqlite3* db, const char* sql);
/// Prepares a statement meant to be kept and reused for the connection's life.
StmtPtr prepareKept(sqlite3* db, const char* sql, DbStatus& status);
/// Runs a statement and returns the text of its first column in its first row.
std::string firstText(sqlite3* db, const char* sql, DbStatus& status);
/// Runs PRAGMA quick_check; ok only when the database is readable and the check says "ok".
DbStatus quickCheck(sqlite3* db);
/// Copies the whole database with the online backup API into a temporary file next to dest,
/// then renames it over dest, so a crash mid-copy leaves the previous dest intact. The copy is
/// a single self-contained file (rollback journal mode).
DbStatus copyDatabase(sqlite3* source, const std::filesystem::path& dest);
/// Makes renames inside the folder durable (best effort: a failure only weakens crash safety).
void syncFolder(const std::filesystem::path& dir);
/// Binds text without copying; the text must outlive the statement's next reset.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text);

/// Resets a kept statement and drops its bindings when the scope ends.
class StmtScope {
public:
    explicit StmtScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;
    ~StmtScope() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace sky::store_detail
