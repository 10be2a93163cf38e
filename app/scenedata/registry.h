// The component registry: each component type declares the fields that scene data may set
// and the operations that buttons and other scene events may call. Everything is checked
// when a scene or template is loaded, never when a button is clicked.
//
//   SKY_REGISTER_COMPONENT(Coin, [](sky::data::TypeBuilder<Coin>& t) {
//       t.field("value", &Coin::value);
//       t.field("onPicked", &Coin::onPicked);     // a sky::data::Event
//       t.op("collect", &Coin::collect);           // void collect(), or one argument
//   });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine/engine.h"

namespace sky::data {

using Json = nlohmann::json;
class LoadContext;

/// A template (a JSON object tree in assets/templates) named by scene data.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

/// A file below assets/ (a clip, a picture) named by scene data; always a relative path
/// inside the asset folder, checked at load time.
struct AssetRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

/// RGBA colour in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    glm::vec4 vec() const { return {r, g, b, a}; }
};

/// The argument an event passes to an operation.
using Argument = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;

/// One call an event makes: an operation of a component, with its argument.
struct Binding {
    Ref<Component> target;
    std::string op;
    Argument arg;
};

/// A list of operations called together, like a button's click.
struct Event {
    std::vector<Binding> bindings;
    /// Calls each binding whose target still exists (logging those that do not).
    void invoke() const;
    bool empty() const { return bindings.empty(); }
};

/// How one operation of a type is called.
struct OpInfo {
    std::string name;
    int argKind = 0;  // index into Argument; 0 = none
    std::function<void(Component&, const Argument&)> call;
};

struct FieldInfo {
    std::string name;
    std::string expected;  // "int", "list of scene object", ... for error messages
    std::function<void(Component&, const Json&, LoadContext&, const std::string& pointer)> set;
    std::function<Json(const Component&)> get;  // for tests and the harness
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, OpInfo, std::less<>> ops;
};

class Registry {
public:
    static Registry& instance();
    void add(TypeInfo info);
    /// Registers component type T from its describe() (SKY_REGISTER_COMPONENT); a type already
    /// registered is left as it is.
    template <class T>
    void add();
    const TypeInfo* find(std::string_view type) const;
    const std::map<std::string, TypeInfo, std::less<>>& types() const { return types_; }

private:
    std::map<std::string, TypeInfo, std::less<>> types_;
};

/// Calls an operation of a component by name; false (and a log line) when it has none.
bool callOperation(Component& c, std::string_view op, const Argument& arg = {});
/// Reads a field of a component as JSON (tests, harness); null when unknown.
Json readField(const Component& c, std::string_view field);

}  // namespace sky::data

#include "app/scenedata/fields.h"
