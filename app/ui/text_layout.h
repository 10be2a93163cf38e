// Breaking a Text into lines and fitting it to its rect; shared by drawing and the tests of
// best fit. Internal to the UI module.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky::ui {

constexpr float kLineHeight = 1.2f;  ///< line spacing as a multiple of the pixel size

struct TextLayout {
    float pixelSize = 0;
    std::vector<std::string> lines;
};

struct TextFit {
    float pixelSize = 24;     ///< wanted size
    float minPixelSize = 10;  ///< smallest size best fit may choose
    bool bestFit = false;
    bool wrap = true;
    bool bold = false;
    float width = 0;  ///< box, pixels
    float height = 0;
};

/// Lines of `text` at the largest size that fits (or at the wanted size without best fit).
TextLayout layoutText(std::string_view text, const TextFit& fit);

}  // namespace sky::ui
