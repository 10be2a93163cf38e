// The settings store's private state, shared by the value access and the opening code.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "app/store/instance_lock.h"
#include "app/store/sqlite_handle.h"
#include "app/store/store.h"

namespace sky {

struct SettingsStore::Impl {
    // Released last, once the connection has closed.
    store_detail::InstanceLock lock;
    // The connection is declared before the statements so they are finalized before it closes.
    store_detail::DbPtr db;
    store_detail::StmtPtr getStmt;
    store_detail::StmtPtr setStmt;
    store_detail::StmtPtr deleteStmt;
    std::filesystem::path path;
    bool recovered = false;
    bool otherInstance = false;
    std::string notice;
    // Held writes: whether the game asked for them, whether a transaction is open, and the
    // keys written in it (for the message when it cannot be committed).
    bool holdWrites = false;
    bool inTransaction = false;
    std::set<std::string, std::less<>> heldKeys;
    // Keys whose stored value could not be read, each logged once per session.
    mutable std::set<std::string, std::less<>> unreadableLogged;
};

namespace store_detail {

/// Sets up a freshly opened connection (journal, durability, table) and prepares the kept
/// statements into impl. Fails when the file is not a usable settings database.
DbStatus attachConnection(SettingsStore::Impl& impl, DbPtr db, bool onDisk);

/// Creates an empty settings database at `file` (which must not exist): built under a temporary
/// name and renamed into place, so a crash never leaves an empty or half-made file behind.
DbStatus createDatabase(const std::filesystem::path& file);

/// Held writes (store_held.cpp). beginHeldWrite opens the transaction when none is open and a
/// savepoint for one write; false when neither could be opened (the write is then not made).
bool beginHeldWrite(SettingsStore::Impl& impl);
/// Keeps the write when it succeeded, undoes it otherwise.
void endHeldWrite(SettingsStore::Impl& impl, std::string_view key, bool succeeded);
/// Commits the open transaction, if any; a failed commit is logged and rolled back.
void commitHeld(SettingsStore::Impl& impl);

}  // namespace store_detail
}  // namespace sky
