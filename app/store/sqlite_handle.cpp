/*
 * Wraps SQLite calls so that each result comes back as a DbStatus and each handle has an owner
 * from the moment it exists. Connections come from openDb, which openImmutable also uses after
 * turning its path into a URI. copyDatabase builds on these helpers: it fills a temporary file
 * through the backup API, closes it, renames it into place and syncs the folder, in that order.
 */
#include "app/store/sqlite_handle.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace sky::store_detail {
namespace {

DbStatus statusOf(sqlite3* db, int code) {
    if (code == SQLITE_OK)
        return {};
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

void syncFolder(const std::filesystem::path& dir) {
    // The parent path of a bare name such as "settings.db" is empty, which here means the current
    // folder.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

DbPtr openDb(const std::filesystem::path& path, int flags, DbStatus& status) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite can hand back a handle even when opening fails, so it is owned before the result is
    // checked. The message is copied into status before reset closes the connection it comes from.
    DbPtr db(raw);
    status = statusOf(raw, rc);
    if (!status.ok())
        db.reset();
    return db;
}

DbPtr openImmutable(const std::filesystem::path& path, DbStatus& status) {
    std::string uri = "file:";
    for (char c : path.string()) {
        // These characters have a meaning in a URI: an unescaped '?' would end the path early. '#'
        // is 0x23, so its two halves give "%23".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    return openDb(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, status);
}

DbStatus execSql(sqlite3* db, const char* sql) {
    return statusOf(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr));
}

StmtPtr prepareKept(sqlite3* db, const char* sql, DbStatus& status) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    status = statusOf(db, rc);
    return StmtPtr(raw);
}

std::string firstText(sqlite3* db, const char* sql, DbStatus& status) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    status = statusOf(db, rc);
    if (rc != SQLITE_OK)
        return {};
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) {
        // Finishing without a row is a success to SQLite; it becomes an error here so the caller
        // can tell it from an empty text.
        status = rc == SQLITE_DONE ? DbStatus{SQLITE_ERROR, "no result"} : statusOf(db, rc);
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    return text != nullptr ? text : "";
}

DbStatus quickCheck(sqlite3* db) {
    DbStatus status;
    std::string verdict = firstText(db, "PRAGMA quick_check", status);
    if (!status.ok())
        return status;
    if (verdict == "ok")
        return {};
    return {SQLITE_CORRUPT, "quick_check: " + verdict};
}

DbStatus copyDatabase(sqlite3* source, const std::filesystem::path& dest) {
    std::filesystem::path temp = dest;
    temp += ".tmp";
    // A temporary left by a crash is only a partial copy of data that still exists elsewhere.
    removeQuietly(temp);
    // SQLite could take a leftover journal for one belonging to the new temporary file and roll
    // its old pages back into it.
    removeQuietly(std::filesystem::path(temp) += "-journal");

    DbStatus status;
    DbPtr target = openDb(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, status);
    if (!status.ok())
        return status;
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source, "main");
    if (backup == nullptr)
        return statusOf(target.get(), sqlite3_errcode(target.get()));
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // SQLITE_OK from a step means pages are still left to copy, so it must not pass as success.
    if (rc != SQLITE_DONE)
        return statusOf(target.get(), rc == SQLITE_OK ? SQLITE_ERROR : rc);
    // The copied pages include the header, which carries over a source's WAL mode.
    status = execSql(target.get(), "PRAGMA journal_mode=DELETE");
    if (!status.ok())
        return status;
    target.reset();

    std::error_code ec;
    std::filesystem::rename(temp, dest, ec);
    if (ec)
        return {SQLITE_CANTOPEN, "cannot rename " + temp.string() + ": " + ec.message()};
    syncFolder(dest.parent_path());
    return {};
}

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL, not as "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace sky::store_detail
