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

    void begin(UiTexture tex, TextureHandle image, const Rect& clip, bool flat = false) {
        const Rect scissor = clip.w > 0.0f && clip.h > 0.0f ? scaled(clip, scale_) : Rect{};
        // Shapes stay in batches of their own even between textured draws: their program
        // samples no texture, which matters for large panels on software GL, where every
        // pixel of a mixed batch would pay for the texture path.
        if (!out_.batches.empty() && sameBatch(out_.batches.back(), tex, image, scissor) &&
            out_.batches.back().flat == flat) {
            return;
        }
        UiBatch b;
        b.texture = tex;
        b.image = image;
        b.scissor = scissor;
        b.flat = flat;
        b.first = static_cast<std::uint32_t>(out_.vertices.size());
        out_.batches.push_back(b);
    }

    void markRadial() { out_.batches.back().radial = true; }

    /// One quad; `pad` grows it (pixels) so anti-aliased edges have room.
    void quad(Rect r, glm::vec4 uv, glm::vec4 top, glm::vec4 bottom, glm::vec4 shape,
              glm::vec4 outline, float pad) {
        const Quad q = prepare(r, uv, top, bottom, shape, outline, pad);
        emit(q, q.lo, q.hi);
    }

    /// A rounded rectangle. A large one is cut in two: the part well inside its edge and
    /// outline, which is one flat colour and goes to a batch for the plain-fill program, and
    /// the ring around it, which needs the edge's distance per pixel. Software GL pays per
    /// pixel for the costlier program, and panels are most of the interface's pixels.
    void shape(const UiDraw& d, float radius) {
        const glm::vec4 shapeParams{std::max(radius, 0.0f), std::max(d.outlineWidth, 0.0f),
                                    static_cast<float>(UiShape::RoundedRect), 0.0f};
        const Quad q = prepare(d.rect, {0, 0, 1, 1}, d.colour, d.colourBottom, shapeParams,
                               d.outlineColour, 1.5f);
        // Inset from the edge at which the coverage and the outline are settled: a
        // pixel's distance to the edge must exceed the outline's width by more than the
        // half pixel of anti-aliasing. Where the corners are round, the inner rectangle's
        // corner must also lie that far inside the corner's circle.
        const float r = q.shape.x, w = q.shape.y, margin = w + 1.0f;
        const float inset = r > margin ? r - (r - margin) * 0.70710677f : std::max(r, margin);
        const glm::vec2 in0 = q.centre - q.half + inset, in1 = q.centre + q.half - inset;
        const glm::vec2 size = in1 - in0;
        if (size.x * size.y < kSplitArea || size.x < 8.0f || size.y < 8.0f) {
            begin(UiTexture::None, {}, d.clip);
            emit(q, q.lo, q.hi);
            return;
        }
        begin(UiTexture::None, {}, d.clip, true);
        emit(q, in0, in1);
        begin(UiTexture::None, {}, d.clip);
        emit(q, q.lo, {q.hi.x, in0.y});                // above
        emit(q, {q.lo.x, in1.y}, q.hi);                // below
        emit(q, {q.lo.x, in0.y}, {in0.x, in1.y});      // left
        emit(q, {in1.x, in0.y}, {q.hi.x, in1.y});      // right
    }

private:
    /// Interior pieces smaller than this (framebuffer pixels) are not worth a draw of
    /// their own.
    static constexpr float kSplitArea = 2048.0f;

    /// A quad's shared values, in framebuffer pixels.
    struct Quad {
        glm::vec2 centre, half, lo, hi;  ///< lo, hi: the padded quad's corners
        float pad;
        glm::vec4 uv, top, bottom, shape, outline;
    };

    Quad prepare(Rect r, glm::vec4 uv, glm::vec4 top, glm::vec4 bottom, glm::vec4 shape,
                 glm::vec4 outline, float pad) const {
        r = scaled(r, scale_);
        shape.x *= scale_;
        shape.y *= scale_;
        Quad q;
        q.half = glm::vec2(r.w * 0.5f, r.h * 0.5f);
        q.centre = glm::vec2(r.x, r.y) + q.half;
        q.lo = q.centre - q.half - pad;
        q.hi = q.centre + q.half + pad;
        q.pad = pad;
        q.uv = uv;
        q.top = top;
        q.bottom = bottom;
        q.shape = shape;
        q.outline = outline;
        return q;
    }

    /// The part of quad `q` between `lo` and `hi`; its values are those the whole quad
    /// would interpolate there, so pieces of one quad draw the same pixels as the whole.
    void emit(const Quad& q, glm::vec2 lo, glm::vec2 hi) {
        const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        UiVertex v[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = corners[i];
            const glm::vec2 t = (p - q.lo) / glm::max(q.hi - q.lo, glm::vec2(1e-4f));
            // Stretch the UV across the padding so the inside stays exact; the gradient
            // runs over the padded quad.
            const glm::vec2 tp = glm::vec2(0.5f) + (t - 0.5f) * (q.half + q.pad) /
                                                      glm::max(q.half, glm::vec2(1e-4f));
            v[i].position = p;
            v[i].uv = {glm::mix(q.uv.x, q.uv.z, tp.x), glm::mix(q.uv.y, q.uv.w, tp.y)};
            v[i].colour = glm::mix(q.top, q.bottom, std::clamp(t.y, 0.0f, 1.0f));
            v[i].local = p - q.centre;
            v[i].halfSize = q.half;
            v[i].shape = q.shape;
            v[i].outline = q.outline;
        }
        for (int i : {0, 1, 2, 0, 2, 3}) out_.vertices.push_back(v[i]);
        out_.batches.back().count += 6;
    }

    UiGeometry& out_;
    float scale_;
};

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
        if (d.fillReverse) {
            uv.w -= (uv.w - uv.y) * (1.0f - a);
        } else {
            r.y += cut;
            uv.y += (uv.w - uv.y) * (1.0f - a);
        }
        r.h -= cut;
    } else if (d.fill == FillMode::Radial) {
        shape = UiShape::RadialImage;
        radial = d.fillReverse ? -std::max(a, 1e-4f) : a;
    }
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
        const float w = font->measure(d.text, d.fontSize).x;
        x -= d.align == TextAlign::Centre ? w * 0.5f : w;
    }
    glyphs.clear();
    font->layout(d.text, d.fontSize, x, d.rect.y, glyphs);
    b.begin(font == res.bold ? UiTexture::FontBold : UiTexture::FontRegular, {}, d.clip);
    // The shader needs the distance range in screen pixels: kPadding texels map to this.
    const float range = Font::kPadding * d.fontSize / Font::kBakeSize * scale;
    for (const Font::GlyphQuad& g : glyphs) {
        b.quad(g.rect, g.uv, d.colour, d.colour,
               {0.0f, range, static_cast<float>(UiShape::Text), 0.0f}, glm::vec4(0.0f), 0.0f);
    }
}

}  // namespace

void buildUiGeometry(const UiList& list, const UiResources& res, float scale, UiGeometry& out) {
    Builder b(out, scale);
    std::vector<Font::GlyphQuad> glyphs;
    for (const UiDraw& d : list.items()) {
        if (d.kind != UiDraw::Kind::Text && (d.rect.w <= 0.0f || d.rect.h <= 0.0f)) continue;
        switch (d.kind) {
            case UiDraw::Kind::RoundedRect: {
                b.shape(d, std::min({d.radius, d.rect.w * 0.5f, d.rect.h * 0.5f}));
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
