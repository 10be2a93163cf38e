// Persistent key-value settings store: the player's progress and settings, kept in one SQLite
// file in the data folder. Values are 32-bit ints, 32-bit floats or text, addressed by
// case-sensitive keys. By default every write is its own transaction and is on disk when the
// call returns; a store told to hold its writes gathers them into one transaction that commit()
// makes durable at once (the game commits once a frame and before each scene change).
//
// Bad data never crashes and never loses stored progress: a file that SQLite itself proves
// damaged is moved aside (never deleted) and the last good backup is restored. A file that
// cannot be used for another reason (full disk, no permission, read-only, another copy of the
// game holding the folder) stays untouched and the session runs from memory with a notice. A
// stored value of the wrong shape reads as the caller's default with a warning logged once; a
// write over it first keeps it under "<key>#unreadable", so it is never silently destroyed.
//
// Threading: the store belongs to the main thread. It takes no locks; calling it from two threads
// at once is a programmer error.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class SettingsStore {
public:
    /// Opens <dir>/settings.db, creating the folder and the file when missing, and locks the
    /// folder against other processes (waiting briefly for one that is closing). Never throws
    /// on bad files: a damaged one is moved aside and replaced by the backup (see recovered()).
    /// When the file cannot be used, the store keeps values in memory for this session,
    /// starting from what could be read, and recoveryNotice() says so.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dir);
    /// A store that lives in memory only: same behaviour, nothing on disk (for tests).
    static std::unique_ptr<SettingsStore> openInMemory();

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    /// The stored int, or def when the key is absent or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    /// The stored float, or def when the key is absent, holds another type or is not finite.
    float getFloat(std::string_view key, float def = 0.f) const;
    /// The stored text, or def when the key is absent or holds another type.
    std::string getString(std::string_view key, std::string_view def = {}) const;

    /// Stores the value under the key, replacing any value of any type. Durable on return, or
    /// at the next commit() while writes are held; a failed write is logged as an error and
    /// leaves the previous value.
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    /// Removes the key; removing an absent key does nothing.
    void deleteKey(std::string_view key);
    /// True when the key holds a value of any type (tests and tools; the game never asks).
    bool hasKey(std::string_view key) const;

    /// When writes reach the disk. EachWrite (the default): every set and delete is its own
    /// durable transaction. Held: writes join one open transaction that the next commit()
    /// makes durable, so the values set together (a frame's, a level end's) cost one commit
    /// instead of one each. Reads see held values at once. A crash before commit() loses only
    /// the held writes, never a committed one; the destructor commits what is held.
    enum class Commits { EachWrite, Held };
    /// Switching back to EachWrite commits what is held first.
    void setCommits(Commits mode);
    /// Makes every held write durable in one atomic transaction; does nothing when none is
    /// held. A commit that fails is logged as an error naming the keys, which keep the values
    /// they had before.
    void commit();

    /// True when open() found the file damaged and moved it aside.
    bool recovered() const;
    /// True when another process held the data folder, so this store runs from memory.
    bool anotherInstanceRunning() const;
    /// A short sentence for the player about what open() had to do; empty when all was well.
    std::string recoveryNotice() const;
    /// The database file (empty for an in-memory store).
    std::filesystem::path path() const;

    struct Impl;

private:
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
