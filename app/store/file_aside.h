// Moving a damaged database out of the way without ever deleting it.
#pragma once

#include <filesystem>
#include <string>

namespace sky::store_detail {

/// The name a damaged file gets: "<file>.damaged-<UTC time>", with "-2", "-3"... appended
/// when that name is already taken, so an earlier damaged copy is never overwritten.
std::filesystem::path damagedName(const std::filesystem::path& file);

/// Renames the database and its -wal and -shm companions (whichever exist) to damagedName(),
/// keeping SQLite's companion suffixes so the set still opens as one database in a tool.
/// Returns the new main name, or an empty path with error set when a rename failed.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

/// True when the database or one of its companions exists.
bool anyDatabaseFile(const std::filesystem::path& file);

}  // namespace sky::store_detail
