// A picture or a plain panel: a PNG, a procedural picture or a rounded rectangle, with fills
// for progress bars and timers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/engine/component.h"
#include "app/scenedata/registry.h"
#include "app/ui/draw_list.h"
#include "app/ui/enum_names.h"
#include "app/ui/picture_name.h"

namespace sky::ui {

template <>
struct EnumNames<FillMethod> {
    static constexpr const char* kType = "fill method";
    static constexpr std::array<std::string_view, 4> kNames{"None", "Horizontal", "Vertical",
                                                            "Radial360"};
};

class Image : public Component {
    SKY_COMPONENT(Image)
public:
    data::Color color{1, 1, 1, 1};
    data::AssetRef picture;  ///< a PNG below assets/; wins over `sprite`
    PictureName sprite;      ///< a procedural picture; empty or "rounded": a plain panel
    float cornerRadius = 0;  ///< canvas units, for plain panels
    bool gradient = false;   ///< plain panels: `color` at the top blending to gradientBottom
    data::Color gradientBottom{1, 1, 1, 1};
    float outlineWidth = 0;  ///< canvas units, plain panels
    data::Color outlineColor{0, 0, 0, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  ///< 0..1 (values outside are clamped when drawn)
    bool fillReverse = false;
    bool raycastTarget = true;  ///< false: pointers pass through the image

    /// A procedural picture name or an asset path ("textures/x.png"); an unknown procedural
    /// name is logged and changes nothing.
    void setSprite(std::string name);
    /// The picture shown: the asset path, else the procedural name ("" for a plain panel).
    const std::string& spriteName() const;
    void setFillAmount(float amount) { fillAmount = amount; }
    bool wantsUpdate() const override { return false; }
};

}  // namespace sky::ui
