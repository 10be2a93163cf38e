// What a scene needs of a file it leaves unbuilt, read without building it: a scene places a
// level file of half a megabyte, and while the level does not run only the root's own values
// (its name, activity and transform) and the number and order of the things its build would
// make are needed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::data {

/// The scene objects and components that building an object tree makes, numbered in the order
/// the build makes them (the root object is 0), and the order destroying the tree ends them.
struct TreeShape {
    std::uint32_t count = 1;
    std::vector<std::uint32_t> components;              // the root's own
    std::vector<std::vector<std::uint32_t>> children;   // each child's destroy order
    /// Children first (each in its own destroy order), then the root's components, the root.
    std::vector<std::uint32_t> destroyOrder() const;
};

/// What the shape of a tree depends on outside its text.
struct ShapeSources {
    /// The shape of a template's root; nullptr when unknown (the tree's shape is then too).
    std::function<const TreeShape*(const std::string& name)> templateShape;
    /// Whether a component type name makes a component.
    std::function<bool(std::string_view type)> componentType;
};

struct FileOutline {
    nlohmann::json head;  // the root object's members but its components and children
    TreeShape shape;      // of the whole tree, the templates it places counted in full
};

/// The outline of the object tree `text` holds, in one pass that parses only the root's own
/// values. nullopt when the text is not plainly one JSON object (bad nesting, an unterminated
/// text, an escaped key or type name, anything after the object, a root value that does not
/// parse) or a template's shape is unknown: the caller then reads the whole file, which
/// reports any fault.
std::optional<FileOutline> readFileOutline(std::string_view text, const ShapeSources& sources);

}  // namespace sky::data
