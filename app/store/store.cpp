// Reading and writing values. Each kept statement is reset when the call ends, so the
// connection never holds a read transaction open between calls.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/engine/log.h"
#include "app/store/store_impl.h"

namespace sky {
namespace {

using store_detail::bindText;
using store_detail::StmtScope;

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kTextType = "text";

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string where(const SettingsStore::Impl& impl) {
    return impl.path.empty() ? std::string("the in-memory store") : impl.path.string();
}

std::optional<int> intValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER)
        return std::nullopt;
    std::int64_t v = sqlite3_column_int64(row, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<float> floatValue(sqlite3_stmt* row) {
    int type = sqlite3_column_type(row, 1);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        return std::nullopt;
    double v = sqlite3_column_double(row, 1);
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(v);
}

std::optional<std::string> textValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
}

// A value that cannot be read is reported once per key and session: the game reads some keys
// every frame, and one line says all there is to say.
void warnUnreadable(const SettingsStore::Impl& impl, std::string_view key, const std::string& what) {
    if (!impl.unreadableLogged.emplace(key).second)
        return;
    log::warn("settings store: key " + quoted(key) + " " + what +
              "; reading the default and leaving the stored value in place");
}

// True when a kept row of the given type holds a value of that type.
bool holdsValid(sqlite3_stmt* row, std::string_view type) {
    if (type == kIntType)
        return intValue(row).has_value();
    if (type == kFloatType)
        return floatValue(row).has_value();
    return textValue(row).has_value();
}

std::string storedType(sqlite3_stmt* row) {
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return stored != nullptr ? stored : "";
}

// Looks the key up and, when it holds a value of the wanted type, converts it while the
// statement still holds the row. Anything else yields def; bad data is logged, never thrown.
template <typename T, typename Convert>
T readValue(const SettingsStore::Impl& impl, std::string_view key, std::string_view type, T def,
            Convert convert) {
    sqlite3_stmt* stmt = impl.getStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return def;
    if (rc != SQLITE_ROW) {
        log::error("settings store: cannot read key " + quoted(key) + " from " + where(impl) +
                   ": " + sqlite3_errmsg(impl.db.get()) + "; using the default");
        return def;
    }
    std::string stored = storedType(stmt);
    if (stored != type) {
        warnUnreadable(impl, key, "holds a value of type \"" + stored + "\" where " +
                                      std::string(type) + " is expected");
        return def;
    }
    std::optional<T> value = convert(stmt);
    if (value)
        return *value;
    warnUnreadable(impl, key, "is stored as " + std::string(type) +
                                  " but its value is not a valid " + std::string(type));
    return def;
}

// True when the key is absent or already holds a valid value of the type about to be written,
// so writing over it loses nothing that could still be read.
bool safeToOverwrite(const SettingsStore::Impl& impl, std::string_view key, std::string_view type) {
    sqlite3_stmt* stmt = impl.getStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    if (sqlite3_step(stmt) != SQLITE_ROW)
        return true;
    return storedType(stmt) == type && holdsValid(stmt, type);
}

// Copies an unreadable value to "<key>#unreadable" (the first one kept there stays), so the
// write that follows does not destroy what the player had. Part of the write's transaction.
bool keepAside(SettingsStore::Impl& impl, std::string_view key) {
    sqlite3* db = impl.db.get();
    sqlite3_stmt* raw = nullptr;
    const char* sql =
        "INSERT OR IGNORE INTO kv(key, type, value) SELECT ?2, type, value FROM kv WHERE key = ?1";
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return false;
    store_detail::StmtPtr stmt(raw);
    std::string aside = std::string(key) + "#unreadable";
    bindText(raw, 1, key);
    bindText(raw, 2, aside);
    if (sqlite3_step(raw) != SQLITE_DONE)
        return false;
    log::warn("settings store: the unreadable value of key " + quoted(key) + " is kept as " +
              quoted(std::string_view(aside)) + " before it is overwritten");
    return true;
}

// Runs the kept upsert for one value; true when the row was written.
template <typename Bind>
bool upsert(SettingsStore::Impl& impl, std::string_view key, std::string_view type, Bind bindValue) {
    sqlite3_stmt* stmt = impl.setStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    bindText(stmt, 2, type);
    bindValue(stmt);
    return sqlite3_step(stmt) == SQLITE_DONE;
}

void logCannotKeepAside(const SettingsStore::Impl& impl, std::string_view key) {
    log::error("settings store: cannot keep the unreadable value of key " + quoted(key) + " aside (" +
               sqlite3_errmsg(impl.db.get()) + "); it is not overwritten");
}

void logCannotWrite(const SettingsStore::Impl& impl, std::string_view key) {
    log::error("settings store: cannot write key " + quoted(key) + " to " + where(impl) + ": " +
               sqlite3_errmsg(impl.db.get()));
}

// A held write: a savepoint in the open transaction holds the keep-aside copy and the row
// together, and the next commit makes them durable with the other held writes.
template <typename Bind>
void writeHeld(SettingsStore::Impl& impl, std::string_view key, std::string_view type,
               Bind bindValue) {
    bool aside = !safeToOverwrite(impl, key, type);
    if (!store_detail::beginHeldWrite(impl)) {
        logCannotWrite(impl, key);
        return;
    }
    bool kept = !aside || keepAside(impl, key);
    if (!kept)
        logCannotKeepAside(impl, key);
    bool written = kept && upsert(impl, key, type, bindValue);
    if (kept && !written)
        logCannotWrite(impl, key);
    store_detail::endHeldWrite(impl, key, written);
    if (written && aside)
        impl.unreadableLogged.erase(std::string(key));
}

// Stores one row; the statement runs in autocommit mode, so it is one durable transaction. A
// value that could not be read is first kept aside, in the same transaction.
template <typename Bind>
void writeValue(SettingsStore::Impl& impl, std::string_view key, std::string_view type,
                Bind bindValue) {
    if (impl.holdWrites)
        return writeHeld(impl, key, type, bindValue);
    sqlite3* db = impl.db.get();
    bool aside = !safeToOverwrite(impl, key, type);
    if (aside) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
            !keepAside(impl, key)) {
            logCannotKeepAside(impl, key);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
    }
    bool written = upsert(impl, key, type, bindValue);
    if (written && aside)
        written = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!written) {
        logCannotWrite(impl, key);
        if (aside)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    if (aside)
        impl.unreadableLogged.erase(std::string(key));
}

bool deleteRow(SettingsStore::Impl& impl, std::string_view key) {
    sqlite3_stmt* stmt = impl.deleteStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    if (sqlite3_step(stmt) == SQLITE_DONE)
        return true;
    log::error("settings store: cannot delete key " + quoted(key) + " from " + where(impl) + ": " +
               sqlite3_errmsg(impl.db.get()));
    return false;
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() {
    commit();
}

int SettingsStore::getInt(std::string_view key, int def) const {
    return readValue(*impl_, key, kIntType, def, intValue);
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    return readValue(*impl_, key, kFloatType, def, floatValue);
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    return readValue(*impl_, key, kTextType, std::string(def), textValue);
}

void SettingsStore::setInt(std::string_view key, int v) {
    writeValue(*impl_, key, kIntType, [v](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, v); });
}

void SettingsStore::setFloat(std::string_view key, float v) {
    writeValue(*impl_, key, kFloatType, [v](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, v); });
}

void SettingsStore::setString(std::string_view key, std::string_view v) {
    writeValue(*impl_, key, kTextType, [v](sqlite3_stmt* s) { bindText(s, 3, v); });
}

void SettingsStore::deleteKey(std::string_view key) {
    if (!impl_->holdWrites) {
        deleteRow(*impl_, key);
        return;
    }
    if (!store_detail::beginHeldWrite(*impl_)) {
        log::error("settings store: cannot delete key " + quoted(key) + " from " + where(*impl_) +
                   ": " + sqlite3_errmsg(impl_->db.get()));
        return;
    }
    store_detail::endHeldWrite(*impl_, key, deleteRow(*impl_, key));
}

void SettingsStore::setCommits(Commits mode) {
    if (mode == Commits::EachWrite)
        commit();
    impl_->holdWrites = mode == Commits::Held;
}

void SettingsStore::commit() {
    store_detail::commitHeld(*impl_);
}

bool SettingsStore::hasKey(std::string_view key) const {
    sqlite3_stmt* stmt = impl_->getStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    return sqlite3_step(stmt) == SQLITE_ROW;
}

bool SettingsStore::recovered() const {
    return impl_->recovered;
}
bool SettingsStore::anotherInstanceRunning() const {
    return impl_->otherInstance;
}
std::string SettingsStore::recoveryNotice() const {
    return impl_->notice;
}
std::filesystem::path SettingsStore::path() const {
    return impl_->path;
}

}  // namespace sky
