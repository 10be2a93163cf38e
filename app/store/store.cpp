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
    const auto* stored = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (stored == nullptr || type != stored)
        return def;
    std::optional<T> value = convert(stmt);
    if (value)
        return *value;
    log::warn("settings store: key " + quoted(key) + " is stored as " + std::string(type) +
              " but its value is not a valid " + std::string(type) + "; using the default");
    return def;
}

// Stores one row; the statement runs in autocommit mode, so it is one durable transaction.
template <typename Bind>
void writeValue(SettingsStore::Impl& impl, std::string_view key, std::string_view type,
                Bind bindValue) {
    sqlite3_stmt* stmt = impl.setStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    bindText(stmt, 2, type);
    bindValue(stmt);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        log::error("settings store: cannot write key " + quoted(key) + " to " + where(impl) + ": " +
                   sqlite3_errmsg(impl.db.get()));
    }
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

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
    sqlite3_stmt* stmt = impl_->deleteStmt.get();
    StmtScope scope(stmt);
    bindText(stmt, 1, key);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        log::error("settings store: cannot delete key " + quoted(key) + " from " + where(*impl_) +
                   ": " + sqlite3_errmsg(impl_->db.get()));
    }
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
std::string SettingsStore::recoveryNotice() const {
    return impl_->notice;
}
std::filesystem::path SettingsStore::path() const {
    return impl_->path;
}

}  // namespace sky
