// The settings store's private state, shared by the value access and the opening code.
#pragma once

#include <filesystem>
#include <string>

#include "app/store/sqlite_handle.h"
#include "app/store/store.h"

namespace sky {

struct SettingsStore::Impl {
    // The connection is declared first so the statements are finalized before it closes.
    store_detail::DbPtr db;
    store_detail::StmtPtr getStmt;
    store_detail::StmtPtr setStmt;
    store_detail::StmtPtr deleteStmt;
    std::filesystem::path path;
    bool recovered = false;
    std::string notice;
};

namespace store_detail {

/// Sets up a freshly opened connection (journal, durability, table) and prepares the kept
/// statements into impl. Fails when the file is not a usable settings database.
DbStatus attachConnection(SettingsStore::Impl& impl, DbPtr db, bool onDisk);

/// Creates an empty settings database at `file` (which must not exist): built under a temporary
/// name and renamed into place, so a crash never leaves an empty or half-made file behind.
DbStatus createDatabase(const std::filesystem::path& file);

}  // namespace store_detail
}  // namespace sky
