// Value-changed events of sliders and scrollbars: calls bound in scene data plus listeners
// added from C++.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/engine/component.h"
#include "app/scenedata/registry.h"

namespace sky::ui {

/// One call a value-changed event makes. Without a fixed argument a float operation receives
/// the new value.
struct FloatBinding {
    Ref<Component> target;
    std::string op;
    bool takesArgument = true;  ///< false for an operation with no argument
    bool fixed = false;         ///< true: `fixedValue` is passed instead of the new value
    float fixedValue = 0;
};

/// A value-changed event: bindings from scene data plus listeners added from C++.
class FloatEvent {
public:
    std::vector<FloatBinding> bindings;
    /// Calls every binding whose target still exists, then every listener.
    void invoke(float value) const;
    void addListener(std::function<void(float)> listener);
    void clearListeners() { listeners_.clear(); }

private:
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sky::ui

namespace sky::data {

template <>
struct FieldTraits<ui::FloatEvent> {
    static constexpr const char* kName = "value event";
    static void read(ui::FloatEvent& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const ui::FloatEvent& v) { return static_cast<int>(v.bindings.size()); }
};

}  // namespace sky::data
