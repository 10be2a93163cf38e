// The 2D interface as the renderer draws it: rounded rectangles, images, icons and text in
// window pixels, in painter's order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/handles.h"

namespace sky::gfx {

/// Interface icons drawn procedurally (no image files).
enum class Icon : std::uint8_t {
    Coin, Arrow, Lock, Gear, Pause, Play, Star, Tick, Home, Restart, Count
};
enum class FontFace : std::uint8_t { Regular, Bold };
enum class TextAlign : std::uint8_t { Left, Centre, Right };
enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

/// A rectangle in window pixels, top-left origin.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

/// One 2D draw; build them with UiList rather than filling fields by hand.
struct UiDraw {
    enum class Kind : std::uint8_t { RoundedRect, Image, Icon, Text };
    Kind kind = Kind::RoundedRect;
    Rect rect;
    glm::vec4 colour{1.0f};         ///< fill (top colour for gradients), tint, text colour
    glm::vec4 colourBottom{1.0f};   ///< gradient's bottom colour (same as colour when flat)
    glm::vec4 outlineColour{0.0f};
    float radius = 0.0f;            ///< corner radius in pixels
    float outlineWidth = 0.0f;
    TextureHandle texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;        ///< 0..1 of the image shown (progress bars, timers)
    bool fillReverse = false;       ///< fill from the right / bottom / anticlockwise
    Icon icon = Icon::Coin;
    std::string text;               ///< UTF-8
    float fontSize = 24.0f;         ///< pixel height of the em square
    FontFace font = FontFace::Regular;
    TextAlign align = TextAlign::Left;
    Rect clip;                      ///< w or h 0: no clipping
};

/// A list of interface draws in painter's order.
class UiList {
public:
    void clear() { items_.clear(); }
    const std::vector<UiDraw>& items() const { return items_; }

    void roundedRect(const Rect& r, float radius, const glm::vec4& fill);
    void gradientRect(const Rect& r, float radius, const glm::vec4& top,
                      const glm::vec4& bottom);
    void outlineRect(const Rect& r, float radius, float width, const glm::vec4& colour);
    /// Filled and outlined in one draw.
    void panel(const Rect& r, float radius, const glm::vec4& top, const glm::vec4& bottom,
               float outlineWidth, const glm::vec4& outline);
    void image(const Rect& r, TextureHandle texture, const glm::vec4& tint = glm::vec4(1.0f),
               FillMode fill = FillMode::None, float amount = 1.0f, bool reverse = false);
    void icon(const Rect& r, Icon icon, const glm::vec4& colour);
    /// Text whose baseline box starts at (x, y) = top of the line; align moves it around x.
    void text(std::string_view text, float x, float y, float size, const glm::vec4& colour,
              TextAlign align = TextAlign::Left, FontFace font = FontFace::Regular);
    /// Clips every later draw to r until popClip() (r empty: no clipping).
    void pushClip(const Rect& r);
    void popClip();
    /// Any draw already built (shadows under panels and the like).
    void add(const UiDraw& draw);

private:
    std::vector<UiDraw> items_;
    std::vector<Rect> clips_;
};

}  // namespace sky::gfx
