// Fuzzes the settings store's opener: any byte string becomes the settings file (its first
// byte chooses whether a backup and a log file lie beside it). Opening must never crash or
// hang, must always give a usable store, and a file set aside as damaged must keep every byte.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/engine/log.h"
#include "app/store/store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static fs::path dir = fs::temp_directory_path() / ("skyport-store-fuzz-" + std::to_string(::getpid()));
    return dir;
}

void writeBytes(const fs::path& p, const char* data, std::size_t size) {
    std::ofstream(p, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::log::setQuiet(true);
    sky::log::setMinLevel(sky::log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::uint8_t layout = size > 0 ? data[0] : 0;
    const char* bytes = reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0);
    std::size_t length = size > 0 ? size - 1 : 0;
    // The rest is the file, or split into the file and its log.
    std::size_t split = (layout & 2) ? length / 2 : length;
    writeBytes(dir / "settings.db", bytes, split);
    if (layout & 2) writeBytes(dir / "settings.db-wal", bytes + split, length - split);
    if (layout & 1) writeBytes(dir / "settings.db.bak", bytes, split);
    std::string original(bytes, split);

    {
        auto store = sky::SettingsStore::open(dir);
        store->getInt("unlockLevel");
        store->getString("unlockedPlane_1");
        store->getFloat("savedVolume");
        store->setInt("unlockLevel", 7);
        if (store->getInt("unlockLevel") != 7) std::abort();  // the store must stay usable
    }
    // Whatever was set aside is the file exactly as it was.
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && readBytes(entry.path()) != original) {
            std::abort();
        }
    }
    fs::remove_all(dir, ec);
    return 0;
}
