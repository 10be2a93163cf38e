/*
 * Draws the interface icons from signed distances, negative inside a shape, and packs them into
 * one RGBA atlas. buildIconAtlas walks the cells and asks sampleIcon for each texel; that picks a
 * draw function, which layers shapes on a Canvas holding a running shade and alpha. Because layers
 * are painted in sequence, the order of fill and cut calls decides what shows. Coordinates run
 * from -1 to 1 with y pointing down, so negative y is the upper half.
 */
#include "app/render/icons.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sky::gfx {
namespace {

constexpr float kPi = glm::pi<float>();

float sdCircle(glm::vec2 p, float r) { return glm::length(p) - r; }

float sdBox(glm::vec2 p, glm::vec2 half, float round = 0.0f) {
    // Rounding is taken out of the half size and added back, so the outer extent stays at half:
    // with half.x 0.5 and round 0.08, the point (0.5, 0) still gives distance 0.
    const glm::vec2 q = glm::abs(p) - half + round;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float sdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Clamping the projection to 0..1 gives the segment round ends; a and b must differ or this
    // divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

/// Signed distance to a convex polygon given counter- or clockwise.
float sdPolygon(glm::vec2 p, const glm::vec2* v, int n) {
    // Works with squared distances so that a single square root at the end is enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign for each edge crossed at this height. One end of the height range is
        // inclusive and the other exclusive, so a corner shared by two edges is not counted twice.
        // This also holds for concave outlines such as the star's.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float sdStar(glm::vec2 p, float outer, float inner) {
    glm::vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at the top, as y points down, and alternates outer and inner corners 36 degrees
        // apart.
        const float a = -kPi / 2.0f + i * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        pts[i] = {r * std::cos(a), r * std::sin(a)};
    }
    return sdPolygon(p, pts, 10);
}

/// Paints layers in order: each covers what is beneath with its shade.
struct Canvas {
    float pixel;
    float shade = 0.0f, alpha = 0.0f;
    // A ramp 1.5 texels wide centred on the edge: 0.5 at d = 0, full at -0.75 texel and none at
    // +0.75 texel.
    float cover(float d) const { return std::clamp(0.5f - d / (1.5f * pixel), 0.0f, 1.0f); }
    void fill(float d, float s) {
        const float c = cover(d);
        // Shade is kept unmultiplied by alpha, so a half-covered first layer keeps its full shade.
        // Filling 0.8 at cover 0.5 over opaque 1.0 gives 0.9. This must run before alpha is
        // updated, as it needs the old value.
        shade = alpha + c > 0.0f ? (shade * alpha * (1.0f - c) + s * c) /
                                       std::max(alpha * (1.0f - c) + c, 1e-6f)
                                 : shade;
        alpha = alpha + c * (1.0f - alpha);
    }
    void cut(float d) { alpha *= 1.0f - cover(d); }
};

void drawCoin(Canvas& c, glm::vec2 p) {
    c.fill(sdCircle(p, 0.94f), 0.78f);
    // Shifted up and left, which leaves the darker rim wider at the lower right.
    c.fill(sdCircle(p - glm::vec2(-0.03f, -0.04f), 0.84f), 1.0f);
    // Taking the absolute distance less 0.045 turns the circle into a ring from 0.615 to 0.705.
    c.fill(std::abs(sdCircle(p, 0.66f)) - 0.045f, 0.8f);
    c.fill(sdStar(p + glm::vec2(0.0f, 0.03f), 0.42f, 0.19f), 0.82f);
}

void drawArrow(Canvas& c, glm::vec2 p) {
    c.fill(sdBox(p - glm::vec2(-0.25f, 0.0f), {0.5f, 0.17f}, 0.08f), 1.0f);
    const glm::vec2 head[] = {{0.05f, -0.6f}, {0.85f, 0.0f}, {0.05f, 0.6f}};
    c.fill(sdPolygon(p, head, 3) - 0.04f, 1.0f);
}

void drawLock(Canvas& c, glm::vec2 p) {
    const glm::vec2 q = p - glm::vec2(0.0f, -0.3f);
    const float ring = std::abs(sdCircle(q, 0.4f)) - 0.11f;
    // Upper half of a ring above, two mirrored legs below; both span 0.29 to 0.51 from the centre
    // line, so they meet flush. The legs end at y = 0.1, hidden by the body, which starts at
    // -0.23.
    c.fill(q.y < 0.0f ? ring : sdBox(glm::vec2(std::abs(q.x) - 0.4f, q.y), {0.11f, 0.4f}), 1.0f);
    c.fill(sdBox(p - glm::vec2(0.0f, 0.32f), {0.68f, 0.55f}, 0.14f), 1.0f);
    c.cut(std::min(sdCircle(p - glm::vec2(0.0f, 0.22f), 0.13f),
                   sdBox(p - glm::vec2(0.0f, 0.42f), {0.055f, 0.18f})));
}

void drawGear(Canvas& c, glm::vec2 p) {
    const float a = std::atan2(p.y, p.x);
    // Eight teeth per turn; the steep, clamped cosine gives flat tops and valleys, moving the
    // radius between 0.68 and 0.92.
    const float tooth = std::clamp(std::cos(a * 8.0f) * 3.0f + 0.5f, 0.0f, 1.0f);
    c.fill(glm::length(p) - (0.68f + 0.24f * tooth), 1.0f);
    c.cut(sdCircle(p, 0.3f));
}

void drawPause(Canvas& c, glm::vec2 p) {
    c.fill(sdBox(glm::vec2(std::abs(p.x) - 0.3f, p.y), {0.15f, 0.68f}, 0.08f), 1.0f);
}

void drawPlay(Canvas& c, glm::vec2 p) {
    const glm::vec2 tri[] = {{-0.5f, -0.7f}, {0.75f, 0.0f}, {-0.5f, 0.7f}};
    c.fill(sdPolygon(p, tri, 3) - 0.08f, 1.0f);
}

void drawStar(Canvas& c, glm::vec2 p) {
    c.fill(sdStar(p + glm::vec2(0.0f, 0.06f), 0.95f, 0.42f) - 0.03f, 1.0f);
}

void drawTick(Canvas& c, glm::vec2 p) {
    const float d = std::min(sdSegment(p, {-0.65f, 0.05f}, {-0.2f, 0.5f}),
                             sdSegment(p, {-0.2f, 0.5f}, {0.7f, -0.5f}));
    // The strokes share a corner, so their minimum joins them, and 0.15 becomes the half thickness
    // with round ends.
    c.fill(d - 0.15f, 1.0f);
}

void drawHome(Canvas& c, glm::vec2 p) {
    const glm::vec2 roof[] = {{-0.9f, -0.05f}, {0.0f, -0.85f}, {0.9f, -0.05f}};
    c.fill(sdPolygon(p, roof, 3) - 0.04f, 1.0f);
    c.fill(sdBox(p - glm::vec2(0.0f, 0.38f), {0.58f, 0.48f}, 0.06f), 1.0f);
    // The doorway reaches y = 0.87, just past the wall's bottom at 0.86, so it is open below.
    c.cut(sdBox(p - glm::vec2(0.0f, 0.55f), {0.17f, 0.32f}, 0.05f));
}

void drawRestart(Canvas& c, glm::vec2 p) {
    // Angles grow clockwise on screen because y points down.
    const float a = std::atan2(p.y, p.x);
    // About -1.72 to -0.82 radians, clear of the jump in atan2 at plus or minus pi, so plain
    // comparisons are enough.
    const float gapStart = -kPi / 2.0f - 0.15f, gapEnd = -kPi / 2.0f + 0.75f;
    const bool inGap = a > gapStart && a < gapEnd;
    const float ring = std::abs(sdCircle(p, 0.6f)) - 0.14f;
    // A distance of 1 is far outside at atlas texel sizes and gives no cover.
    c.fill(inGap ? 1.0f : ring, 1.0f);
    const glm::vec2 head[] = {{-0.05f, -0.98f}, {0.42f, -0.6f}, {-0.05f, -0.22f}};
    c.fill(sdPolygon(p, head, 3), 1.0f);
}

}  // namespace

glm::vec2 sampleIcon(Icon icon, glm::vec2 p, float pixel) {
    Canvas c{pixel};
    // A new icon needs its own case here, or its cell stays fully transparent.
    switch (icon) {
        case Icon::Coin: drawCoin(c, p); break;
        case Icon::Arrow: drawArrow(c, p); break;
        case Icon::Lock: drawLock(c, p); break;
        case Icon::Gear: drawGear(c, p); break;
        case Icon::Pause: drawPause(c, p); break;
        case Icon::Play: drawPlay(c, p); break;
        case Icon::Star: drawStar(c, p); break;
        case Icon::Tick: drawTick(c, p); break;
        case Icon::Home: drawHome(c, p); break;
        case Icon::Restart: drawRestart(c, p); break;
        case Icon::Count: break;
    }
    return {c.shade, c.alpha};
}

glm::vec4 IconAtlas::uv(Icon icon) const {
    // Must follow the same row-major placement as buildIconAtlas, and needs the size that function
    // sets: icon 7 sits in column 2, row 1, so u0 = 256 / 640 = 0.4.
    const int i = static_cast<int>(icon);
    const float u0 = static_cast<float>((i % kColumns) * kCell) / width;
    const float v0 = static_cast<float>((i / kColumns) * kCell) / height;
    return {u0, v0, u0 + static_cast<float>(kCell) / width, v0 + static_cast<float>(kCell) / height};
}

IconAtlas buildIconAtlas() {
    IconAtlas atlas;
    // Relies on the enumerators running from 0 without gaps, with Count last.
    const int count = static_cast<int>(Icon::Count);
    atlas.width = IconAtlas::kColumns * IconAtlas::kCell;
    // Rounds up to whole rows: 10 icons take 2 rows, 11 take 3.
    atlas.height = ((count + IconAtlas::kColumns - 1) / IconAtlas::kColumns) * IconAtlas::kCell;
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    const float pixel = 2.0f / IconAtlas::kCell;
    for (int i = 0; i < count; ++i) {
        const int ox = (i % IconAtlas::kColumns) * IconAtlas::kCell;
        const int oy = (i / IconAtlas::kColumns) * IconAtlas::kCell;
        for (int y = 0; y < IconAtlas::kCell; ++y) {
            for (int x = 0; x < IconAtlas::kCell; ++x) {
                // Samples texel centres: with a texel of 2 / 128 = 0.015625, x runs from
                // -0.9921875 to 0.9921875.
                const glm::vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
                const glm::vec2 s = sampleIcon(static_cast<Icon>(i), p, pixel);
                std::uint8_t* t = &atlas.rgba[((oy + y) * atlas.width + ox + x) * 4];
                const auto lum = static_cast<std::uint8_t>(std::lround(s.x * 255.0f));
                t[0] = t[1] = t[2] = lum;
                t[3] = static_cast<std::uint8_t>(std::lround(s.y * 255.0f));
            }
        }
    }
    return atlas;
}

}  // namespace sky::gfx
