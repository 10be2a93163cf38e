// How scene data reads and writes the widgets' enum fields: by the C++ names of their values.
// Each enum's header gives its EnumNames; this header turns that into a field type.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "app/scenedata/registry.h"

namespace sky::ui {

/// Names of enum values as scene data writes them (the C++ names). Each specialisation
/// gives kType (the field type in messages) and kNames (indexed by the enum's value).
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
};

}  // namespace sky::ui

namespace sky::data {

template <ui::NamedEnum E>
struct FieldTraits<E> {
    static constexpr const char* kName = ui::EnumNames<E>::kType;
    static void read(E& v, const Json& j, LoadContext& ctx, const std::string& p) {
        const auto& names = ui::EnumNames<E>::kNames;
        if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>())
                    return void(v = static_cast<E>(i));
            }
        }
        std::string list;
        for (auto n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        ctx.error(p, std::string("expected a ") + kName + ": one of " + list);
    }
    static Json write(const E& v) {
        return std::string(ui::EnumNames<E>::kNames[static_cast<std::size_t>(v)]);
    }
};

}  // namespace sky::data
