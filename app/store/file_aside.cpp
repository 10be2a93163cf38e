/*
 * Finds a free, timestamped name for a damaged database and renames its files to it one at a time.
 * moveAside gets the target from damagedName, which tests each candidate with anyDatabaseFile.
 * Both go through the same suffix list, so a name counts as taken even when only a -wal or -shm
 * file bears it.
 */
#include "app/store/file_aside.h"

#include <array>
#include <ctime>
#include <system_error>

namespace sky::store_detail {
namespace {

namespace fs = std::filesystem;

// The main file goes last: a crash part-way leaves it in place, to be found damaged again.
constexpr std::array<const char*, 3> kSuffixes = {"-wal", "-shm", ""};

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// The link itself is examined, not its target, so a dangling link still counts as existing; a
// lookup that fails counts as absent.
bool existsQuietly(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

bool anyDatabaseFile(const fs::path& file) {
    for (const char* suffix : kSuffixes) {
        if (existsQuietly(withSuffix(file, suffix)))
            return true;
    }
    return false;
}

fs::path damagedName(const fs::path& file) {
    fs::path base = withSuffix(file, ".damaged-");
    base += utcStamp();
    fs::path candidate = base;
    for (int n = 2; anyDatabaseFile(candidate); ++n) {
        // Starting again from base makes the name after "-2" end in "-3", not "-2-3".
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

fs::path moveAside(const fs::path& file, std::string& error) {
    fs::path target = damagedName(file);
    for (const char* suffix : kSuffixes) {
        fs::path from = withSuffix(file, suffix);
        if (!existsQuietly(from))
            continue;
        std::error_code ec;
        fs::rename(from, withSuffix(target, suffix), ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace sky::store_detail
