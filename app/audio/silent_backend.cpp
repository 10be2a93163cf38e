// The silent driver: clips are checked and measured from their headers, nothing is output.
#include "app/audio/backend.h"
#include "app/audio/clip_header.h"

namespace sky::audio::detail {
namespace {

class SilentBackend final : public Backend {
public:
    Driver driver() const override { return Driver::Silent; }
    std::optional<float> load(const std::filesystem::path& path, std::uint32_t,
                              std::string* error) override {
        return readClipLength(path, error);
    }
    void play(int, std::uint32_t, bool) override {}
    void halt(int) override {}
    void setVolume(int, float) override {}
};

}  // namespace

std::unique_ptr<Backend> makeSilentBackend() {
    return std::make_unique<SilentBackend>();
}

}  // namespace sky::audio::detail
