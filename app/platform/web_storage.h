// The data folder of the browser build lives in IndexedDB (emscripten's IDBFS, loaded before
// the program starts). Changes to the settings store's files are written through to the
// browser's storage at the end of the frame that made them.
#pragma once

#include <filesystem>

namespace sky::platform::web {

/// Starts watching the settings store's files in this folder.
void watchStorage(const std::filesystem::path& dir);
/// Writes the folder to the browser's storage when a watched file changed since the last call.
void syncStorageIfChanged();
/// Writes the folder to the browser's storage now (the page is going away).
void flushStorage();
/// Whether the folder is kept by the browser between visits.
bool storageIsPersistent();
/// Whether no write to the browser's storage is still running.
bool storageIsIdle();

}  // namespace sky::platform::web
