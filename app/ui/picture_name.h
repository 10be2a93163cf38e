// The procedural pictures an Image can show without an image file, named in scene data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/scenedata/registry.h"

namespace sky::ui {

/// A procedural picture by name; scene data naming an unknown one is a load error.
struct PictureName {
    std::string name;
    bool empty() const { return name.empty(); }
};
/// The procedural pictures the render glue draws without an image file.
const std::vector<std::string_view>& proceduralPictures();
bool isProceduralPicture(std::string_view name);

}  // namespace sky::ui

namespace sky::data {

template <>
struct FieldTraits<ui::PictureName> {
    static constexpr const char* kName = "picture name";
    static void read(ui::PictureName& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const ui::PictureName& v) { return v.name; }
};

}  // namespace sky::data
