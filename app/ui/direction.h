// The way a slider or scrollbar grows as its value rises.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/ui/enum_names.h"

namespace sky::ui {

enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<Direction> {
    static constexpr const char* kType = "direction";
    static constexpr std::array<std::string_view, 4> kNames{"LeftToRight", "RightToLeft",
                                                            "BottomToTop", "TopToBottom"};
};

}  // namespace sky::ui
