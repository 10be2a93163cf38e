// Text measuring, line breaking and best fit.
#include <cmath>

#include "app/engine/log.h"
#include "app/ui/image.h"
#include "app/ui/text.h"
#include "app/ui/text_layout.h"
#include "app/ui/text_measure.h"

namespace sky::ui {

// Breaks text into lines, shrinks it to fit a box, and keeps the picture name of an Image.
// layoutText drives the text part: breakLines splits at a given size and fits checks the result,
// both relying on measureText. That uses the installed measure or, while the hook is empty, an
// estimate from the number of code points.
static TextMeasure& measureHook() {
    static TextMeasure hook;
    return hook;
}

void setTextMeasure(TextMeasure measure) {
    measureHook() = std::move(measure);
}

float measureText(const std::string& text, float pixelSize, bool bold) {
    if (measureHook())
        return measureHook()(text, pixelSize, bold);
    // Without a font at hand: an average glyph is a little over half the em square wide.
    std::size_t glyphs = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++glyphs;  // count code points, not UTF-8 bytes
    }
    // Four characters at size 20 give 0.55 * 20 * 4 = 44 pixels.
    return 0.55f * pixelSize * static_cast<float>(glyphs);
}

static std::vector<std::string> breakLines(std::string_view text, float size, const TextFit& fit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!fit.wrap) {
            lines.emplace_back(para);
        } else {
            std::string line;
            std::size_t pos = 0;
            // Marks the first word instead of testing for an empty line, so leading spaces, which
            // read as empty words, are kept.
            bool any = false;
            while (pos <= para.size()) {
                std::size_t sp = para.find(' ', pos);
                std::string_view word =
                    para.substr(pos, sp == std::string_view::npos ? sp : sp - pos);
                std::string candidate = any ? line + " " + std::string(word) : std::string(word);
                if (any && measureText(candidate, size, fit.bold) > fit.width) {
                    lines.push_back(line);
                    line = std::string(word);  // a word wider than the box overflows alone
                } else {
                    line = std::move(candidate);
                }
                any = true;
                if (sp == std::string_view::npos)
                    break;
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

static bool fits(const std::vector<std::string>& lines, float size, const TextFit& fit) {
    // Three lines at size 20 need 3 * 20 * 1.2 = 72 pixels; the 0.01 absorbs float rounding.
    if (static_cast<float>(lines.size()) * size * kLineHeight > fit.height + 0.01f)
        return false;
    for (const auto& l : lines) {
        if (measureText(l, size, fit.bold) > fit.width + 0.01f)
            return false;
    }
    return true;
}

TextLayout layoutText(std::string_view text, const TextFit& fit) {
    TextLayout out;
    out.pixelSize = fit.pixelSize;
    out.lines = breakLines(text, fit.pixelSize, fit);
    if (!fit.bestFit)
        return out;
    // Whole pixel steps down from the wanted size, as a font rasteriser would pick them.
    float floorSize = std::min(fit.minPixelSize, fit.pixelSize);
    // The test looks at the layout in hand, while s is the next size to try. From 24.5 with a
    // minimum of 10.5 the sizes run 24.5, 24, 23 and on to 11; then 10 is below the floor, so 10.5
    // is taken even if the text still overflows.
    for (float s = std::floor(fit.pixelSize); !fits(out.lines, out.pixelSize, fit); s -= 1.0f) {
        if (s < floorSize) {
            out.pixelSize = floorSize;
            out.lines = breakLines(text, floorSize, fit);
            break;
        }
        out.pixelSize = s;
        out.lines = breakLines(text, s, fit);
    }
    return out;
}

void Image::setSprite(std::string name) {
    if (name.empty() || isProceduralPicture(name)) {
        // At most one of sprite.name and picture.path stays filled, and an empty name clears both.
        sprite.name = std::move(name);
        picture.path.clear();
        return;
    }
    // A name that is neither procedural nor has a dot is logged, and the previous picture stays.
    if (name.find('.') == std::string::npos) {
        log::error("ui: '" + object().name() + "': no picture named '" + name + "'");
        return;
    }
    picture.path = std::move(name);
    sprite.name.clear();
}

const std::string& Image::spriteName() const {
    return picture.empty() ? sprite.name : picture.path;
}

}  // namespace sky::ui
