// PNG screenshots. stb_image_write is compiled here with static linkage so other modules may
// carry their own copy without clashing symbols.
#include "app/platform/platform.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sky {

// Returns false on failure and fills *error only if the caller passed one; on success *error is
// left as it was.
bool writePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + path.string() + ": " + why;
        return false;
    };
    if (image.empty()) return fail("image is empty");
    // stb receives a bare pointer and reads width * height * 4 bytes, so a short buffer would be
    // read past its end. A 2x2 image must hold exactly 16 bytes.
    if (image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return fail("pixel buffer does not match the image size");
    }
    const int ok = stbi_write_png(path.string().c_str(), image.width, image.height, 4,
                                  image.rgba.data(), image.width * 4);
    if (!ok) return fail("the file could not be written");
    return true;
}

}  // namespace sky
