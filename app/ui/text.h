// A text label: its string, size, colour, alignment, wrapping and best fit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/engine/component.h"
#include "app/scenedata/registry.h"
#include "app/ui/enum_names.h"

namespace sky::ui {

/// Where the lines of a text sit in its rect.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* kType = "text anchor";
    static constexpr std::array<std::string_view, 9> kNames{
        "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};

class Text : public Component {
    SKY_COMPONENT(Text)
public:
    std::string text;
    float fontSize = 24;  ///< canvas units; the upper bound when best fit is on
    data::Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;            ///< break lines at spaces to fit the width ('\n' always breaks)
    bool bestFit = false;        ///< shrink (down to minFontSize) until the text fits the rect
    float minFontSize = 10;      ///< canvas units
    bool raycastTarget = false;  ///< true: the text blocks pointers like an image

    void setText(std::string value) { text = std::move(value); }
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui
