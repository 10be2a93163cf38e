// Image decoding. stb_image is compiled here with static linkage so other modules may carry
// their own copy without clashing symbols.
#include "app/render/renderer_core.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sky::gfx {

bool decodeImageFile(const std::filesystem::path& path, int* width, int* height,
                     std::vector<std::uint8_t>* rgba, std::string* error) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), width, height, &channels, 4);
    if (!pixels) {
        *error = "image " + path.string() + " cannot be loaded: " + stbi_failure_reason();
        return false;
    }
    rgba->assign(pixels, pixels + static_cast<std::size_t>(*width) * *height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace sky::gfx
