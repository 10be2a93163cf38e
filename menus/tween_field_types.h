// Lets scene data name the tweening library's eases and loop types ("OutQuad", "Yoyo"), so a
// misspelt name is an error when the scene loads.
#pragma once

#include <array>
#include <string_view>

#include "app/tween/tween.h"
#include "app/ui/ui.h"

namespace sky::ui {

template <>
struct EnumNames<tween::LoopType> {
    static constexpr const char* kType = "loop type";
    static constexpr std::array<std::string_view, 3> kNames{"Restart", "Yoyo", "Incremental"};
};

template <>
struct EnumNames<tween::Ease> {
    static constexpr const char* kType = "ease";
    static constexpr std::array<std::string_view, 31> kNames{
        "Linear",     "InQuad",      "OutQuad",      "InOutQuad",  "InCubic",    "OutCubic",
        "InOutCubic", "InQuart",     "OutQuart",     "InOutQuart", "InQuint",    "OutQuint",
        "InOutQuint", "InSine",      "OutSine",      "InOutSine",  "InExpo",     "OutExpo",
        "InOutExpo",  "InCirc",      "OutCirc",      "InOutCirc",  "InBack",     "OutBack",
        "InOutBack",  "InElastic",   "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce"};
};

}  // namespace sky::ui
