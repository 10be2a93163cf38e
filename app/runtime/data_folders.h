// The program's data folders: the one --data-dir names and the bot runs' scratch folders.
#pragma once

#include <filesystem>
#include <string>

namespace sky {

/// Makes sure the folder can be used as the data folder, creating it when missing; false with
/// the reason when it cannot (a file, below a file, too long, not creatable).
bool prepareDataDir(const std::filesystem::path& dir, std::string* error);
/// Removes the bot-run folders in the system's temporary folder that killed runs left behind.
void removeStaleDemoFolders();
/// A new, locked and marked scratch data folder for a bot run; empty when none can be made.
std::filesystem::path makeDemoFolder();

}  // namespace sky
