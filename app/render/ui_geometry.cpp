/*
 * Flattens a list of interface draws into a plain triangle stream, cut into batches by texture and
 * scissor. buildUiGeometry walks the draws in order; Builder opens or reuses a batch in begin()
 * and then appends six vertices per quad() to it, so begin() must come before quad() and
 * markRadial(). Only the last batch can be reused, which keeps painter's order and makes each
 * batch one unbroken vertex run.
 */
#include "app/render/ui_geometry.h"

#include <algorithm>

namespace sky::gfx {
namespace {

Rect scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.w * s, r.h * s}; }

bool sameBatch(const UiBatch& b, UiTexture tex, TextureHandle image, const Rect& scissor) {
    return b.texture == tex && (tex != UiTexture::Image || b.image == image) &&
           b.scissor.x == scissor.x && b.scissor.y == scissor.y && b.scissor.w == scissor.w &&
           b.scissor.h == scissor.h;
}

class Builder {
public:
    Builder(UiGeometry& out, float scale) : out_(out), scale_(scale) {}

    void begin(UiTexture tex, TextureHandle image, const Rect& clip) {
        // An empty clip becomes the zero Rect, so that unclipped draws compare equal in sameBatch.
        const Rect scissor = clip.w > 0.0f && clip.h > 0.0f ? scaled(clip, scale_) : Rect{};
        // Shapes stay in batches of their own even between textured draws: their program
        // samples no texture, which matters for large panels on software GL, where every
        // pixel of a mixed batch would pay for the texture path.
        if (!out_.batches.empty() && sameBatch(out_.batches.back(), tex, image, scissor)) return;
        UiBatch b;
        b.texture = tex;
        b.image = image;
        b.scissor = scissor;
        b.first = static_cast<std::uint32_t>(out_.vertices.size());
        out_.batches.push_back(b);
    }

    // Flags the whole batch: plain images that share the texture and scissor with a radial one are
    // flagged along with it.
    void markRadial() { out_.batches.back().radial = true; }

    /// One quad; `pad` grows it (pixels) so anti-aliased edges have room.
    void quad(Rect r, glm::vec4 uv, glm::vec4 top, glm::vec4 bottom, glm::vec4 shape,
              glm::vec4 outline, float pad) {
        r = scaled(r, scale_);
        shape.x *= scale_;
        shape.y *= scale_;
        const glm::vec2 half(r.w * 0.5f, r.h * 0.5f);
        const glm::vec2 centre(r.x + half.x, r.y + half.y);
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        UiVertex v[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 local = corners[i] * (half + pad);
            const glm::vec2 t = (corners[i] * 0.5f + 0.5f);
            // Stretch the UV and gradient across the padding so the inside stays exact.
            const glm::vec2 tp = glm::vec2(0.5f) + (t - 0.5f) * (half + pad) /
                                                      glm::max(half, glm::vec2(1e-4f));
            v[i].position = centre + local;
            // With half 10 and pad 1.5, tp runs from -0.075 to 1.075, so the UV hits its given
            // limits at the rectangle's true edge and overshoots only in the padding.
            v[i].uv = {glm::mix(uv.x, uv.z, tp.x), glm::mix(uv.y, uv.w, tp.y)};
            v[i].colour = glm::mix(top, bottom, std::clamp(tp.y, 0.0f, 1.0f));
            v[i].local = local;
            v[i].halfSize = half;
            v[i].shape = shape;
            v[i].outline = outline;
        }
        for (int i : {0, 1, 2, 0, 2, 3}) out_.vertices.push_back(v[i]);
        out_.batches.back().count += 6;
    }

private:
    UiGeometry& out_;
    float scale_;
};

// Straight fills trim the rectangle and the UV by the same share, so the picture is cut off rather
// than squeezed. With r.x 100, r.w 200 and amount 0.25, cut is 150: forward keeps x 100 to 150 and
// the first quarter of the UV, reversed keeps x 250 to 300 and the last quarter.
void addImage(Builder& b, const UiDraw& d, UiTexture tex, glm::vec4 uv) {
    Rect r = d.rect;
    const float a = std::clamp(d.fillAmount, 0.0f, 1.0f);
    float radial = 0.0f;
    UiShape shape = UiShape::Image;
    if (d.fill == FillMode::Horizontal) {
        const float cut = r.w * (1.0f - a);
        if (d.fillReverse) {
            r.x += cut;
            uv.x += (uv.z - uv.x) * (1.0f - a);
        } else {
            uv.z -= (uv.z - uv.x) * (1.0f - a);
        }
        r.w -= cut;
    } else if (d.fill == FillMode::Vertical) {
        // Vertical bars fill from the bottom up unless reversed.
        const float cut = r.h * (1.0f - a);
        // Reversed, the top part stays and the bottom is cut.
        if (d.fillReverse) {
            uv.w -= (uv.w - uv.y) * (1.0f - a);
        } else {
            r.y += cut;
            uv.y += (uv.w - uv.y) * (1.0f - a);
        }
        r.h -= cut;
    } else if (d.fill == FillMode::Radial) {
        shape = UiShape::RadialImage;
        // A radial fill keeps the full quad and hands the amount on in shape.w, its sign giving
        // the direction: 0.25 reversed goes as -0.25.
        radial = d.fillReverse ? -std::max(a, 1e-4f) : a;
    }
    // Leaves before begin(), so a bar at zero adds no empty batch.
    if (r.w <= 0.0f || r.h <= 0.0f || (d.fill == FillMode::Radial && a <= 0.0f)) return;
    b.begin(tex, d.texture, d.clip);
    if (shape == UiShape::RadialImage) b.markRadial();
    b.quad(r, uv, d.colour, d.colourBottom, {0.0f, 0.0f, static_cast<float>(shape), radial},
           glm::vec4(0.0f), 0.0f);
}

void addText(Builder& b, const UiDraw& d, const UiResources& res, float scale,
             std::vector<Font::GlyphQuad>& glyphs) {
    const Font* font = d.font == FontFace::Bold && res.bold ? res.bold : res.regular;
    if (!font || !font->loaded() || d.text.empty()) return;
    float x = d.rect.x;
    if (d.align != TextAlign::Left) {
        // x is the anchor: a 100-pixel line at 300 starts at 250 when centred and at 200 when
        // right-aligned.
        const float w = font->measure(d.text, d.fontSize).x;
        x -= d.align == TextAlign::Centre ? w * 0.5f : w;
    }
    glyphs.clear();
    font->layout(d.text, d.fontSize, x, d.rect.y, glyphs);
    // Chosen by the font really used, so bold text that fell back to regular names the regular
    // texture.
    b.begin(font == res.bold ? UiTexture::FontBold : UiTexture::FontRegular, {}, d.clip);
    // The shader needs the distance range in screen pixels: kPadding texels map to this.
    const float range = Font::kPadding * d.fontSize / Font::kBakeSize * scale;
    for (const Font::GlyphQuad& g : glyphs) {
        b.quad(g.rect, g.uv, d.colour, d.colour,
               {0.0f, range, static_cast<float>(UiShape::Text), 0.0f}, glm::vec4(0.0f), 0.0f);
    }
}

}  // namespace

// Nothing is cleared first, and the first draw may join the last batch already in out.
void buildUiGeometry(const UiList& list, const UiResources& res, float scale, UiGeometry& out) {
    Builder b(out, scale);
    std::vector<Font::GlyphQuad> glyphs;
    for (const UiDraw& d : list.items()) {
        // Text is exempt because UiList::text leaves its width and height at 0.
        if (d.kind != UiDraw::Kind::Text && (d.rect.w <= 0.0f || d.rect.h <= 0.0f)) continue;
        switch (d.kind) {
            case UiDraw::Kind::RoundedRect: {
                // More than half the shorter side would make the corners overlap: a 40 by 20 box
                // asking for radius 30 gets 10.
                const float r = std::min({d.radius, d.rect.w * 0.5f, d.rect.h * 0.5f});
                b.begin(UiTexture::None, {}, d.clip);
                b.quad(d.rect, {0, 0, 1, 1}, d.colour, d.colourBottom,
                       {std::max(r, 0.0f), std::max(d.outlineWidth, 0.0f),
                        static_cast<float>(UiShape::RoundedRect), 0.0f},
                       d.outlineColour, 1.5f);
                break;
            }
            case UiDraw::Kind::Image: addImage(b, d, UiTexture::Image, d.uv); break;
            case UiDraw::Kind::Icon:
                if (res.icons) addImage(b, d, UiTexture::Icons, res.icons->uv(d.icon));
                break;
            case UiDraw::Kind::Text: addText(b, d, res, scale, glyphs); break;
        }
    }
}

}  // namespace sky::gfx
