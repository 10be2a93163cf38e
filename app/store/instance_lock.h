// One process at a time owns a data folder's settings file: two copies of the game writing
// the same file would each believe its own progress was saved.
#pragma once

#include <filesystem>

namespace sky::store_detail {

class InstanceLock {
public:
    enum class Result {
        Held,          ///< this process owns the folder now
        TakenByOther,  ///< another process kept the lock for the whole wait
        Unavailable,   ///< no lock file can be opened (read-only folder, full disk)
    };

    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    /// Takes an exclusive lock on `file` (created when missing), trying again for up to
    /// waitSeconds while another process holds it, so a copy that is just closing can finish.
    static InstanceLock acquire(const std::filesystem::path& file, double waitSeconds,
                                Result& result);

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace sky::store_detail
