// The interface as a list of 2D draws in painter's order. The UI module never talks to the
// renderer: the render glue walks this list and maps each command to its own 2D calls.
// Rectangles are in window pixels with the origin at the top left and y growing downwards.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace sky::ui {

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// Inclusive of the left and top edges, exclusive of the right and bottom ones, so
    /// neighbouring rectangles never both contain a point.
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    /// The overlap of two rectangles (empty when they do not overlap).
    UiRect intersect(const UiRect& o) const;
    bool operator==(const UiRect&) const = default;
};

/// How much of a picture is shown (progress bars, timers, cooldown dials).
enum class FillMethod : std::uint8_t {
    None,
    Horizontal,  ///< grows from the left edge (the right one when reversed)
    Vertical,    ///< grows from the bottom edge (the top one when reversed)
    Radial360,   ///< sweeps clockwise from 12 o'clock (anticlockwise when reversed)
};

enum class HAlign : std::uint8_t { Left, Centre, Right };

struct UiDrawCmd {
    enum class Kind : std::uint8_t {
        RoundedRect,  ///< rect, radius, colour, optional gradient and outline
        Picture,      ///< a procedural picture or a PNG below assets/, tinted, filled, rotated
        Text,         ///< one line of text, vertically centred in rect (its line box)
        PushClip,     ///< later commands are clipped to rect (nested clips are intersected)
        PopClip,      ///< ends the innermost PushClip
    };
    Kind kind = Kind::RoundedRect;
    UiRect rect;
    glm::vec4 colour{1.0f};  ///< fill, picture tint or text colour; alpha already multiplied

    // RoundedRect
    float radius = 0;       ///< corner radius, pixels
    bool gradient = false;  ///< colour at the top blending to colourBottom
    glm::vec4 colourBottom{1.0f};
    float outlineWidth = 0;  ///< pixels; 0 draws no outline
    glm::vec4 outlineColour{0.0f};

    // Picture
    std::string picture;          ///< procedural name ("coin") or asset path
    bool pictureIsAsset = false;  ///< true: picture is a PNG path below assets/
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;  ///< 0..1
    bool fillReverse = false;
    float rotation = 0;  ///< degrees, anticlockwise on screen, about the centre

    // Text
    std::string text;    ///< UTF-8, a single line
    float fontSize = 0;  ///< pixel height of the em square
    HAlign hAlign = HAlign::Left;
    bool bold = false;
};

}  // namespace sky::ui
