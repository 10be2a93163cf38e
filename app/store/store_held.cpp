// Held writes: one open transaction gathers the writes between two commits, and each write
// inside it is a savepoint of its own, so a write that fails undoes only itself.
#include "app/engine/log.h"
#include "app/store/store_impl.h"

namespace sky::store_detail {
namespace {

constexpr const char* kSavepoint = "SAVEPOINT held_write";
constexpr const char* kRelease = "RELEASE held_write";
constexpr const char* kRollbackTo = "ROLLBACK TO held_write";

std::string keyList(const std::set<std::string, std::less<>>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "\"" : ", \"") + k + "\"";
    return out.empty() ? std::string("no keys") : out;
}

std::string location(const SettingsStore::Impl& impl) {
    return impl.path.empty() ? std::string("the in-memory store") : impl.path.string();
}

// After some errors (a full disk, an I/O error) SQLite rolls the whole open transaction back
// by itself: every held write is gone then, and the log says which.
void noticeLostTransaction(SettingsStore::Impl& impl, const std::string& why) {
    if (!impl.inTransaction || sqlite3_get_autocommit(impl.db.get()) == 0) return;
    log::error("settings store: " + keyList(impl.heldKeys) + " could not be saved to " +
               location(impl) + " (" + why + "); they keep their earlier values");
    impl.inTransaction = false;
    impl.heldKeys.clear();
}

}  // namespace

bool beginHeldWrite(SettingsStore::Impl& impl) {
    sqlite3* db = impl.db.get();
    if (!impl.inTransaction) {
        if (!execSql(db, "BEGIN IMMEDIATE").ok()) return false;
        impl.inTransaction = true;
    }
    DbStatus status = execSql(db, kSavepoint);
    if (status.ok()) return true;
    noticeLostTransaction(impl, status.message);
    return false;
}

void endHeldWrite(SettingsStore::Impl& impl, std::string_view key, bool succeeded) {
    sqlite3* db = impl.db.get();
    std::string why = succeeded ? std::string() : sqlite3_errmsg(db);
    if (succeeded) {
        DbStatus released = execSql(db, kRelease);
        if (released.ok()) {
            impl.heldKeys.emplace(key);
            return;
        }
        why = released.message;
    }
    execSql(db, kRollbackTo);
    execSql(db, kRelease);
    noticeLostTransaction(impl, why);
}

void commitHeld(SettingsStore::Impl& impl) {
    if (!impl.inTransaction) return;
    sqlite3* db = impl.db.get();
    DbStatus status = execSql(db, "COMMIT");
    if (!status.ok()) {
        log::error("settings store: cannot commit " + keyList(impl.heldKeys) + " to " +
                   location(impl) + ": " + status.message + "; they keep their earlier values");
        execSql(db, "ROLLBACK");
    }
    impl.inTransaction = false;
    impl.heldKeys.clear();
}

}  // namespace sky::store_detail
