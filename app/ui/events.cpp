// The widgets' own scene-data types: value-changed events and procedural picture names.
#include <algorithm>

#include "app/engine/log.h"
#include "app/engine/scene_object.h"
#include "app/scenedata/registry.h"
#include "app/ui/float_event.h"
#include "app/ui/picture_name.h"

namespace sky::ui {

void FloatEvent::invoke(float value) const {
    for (const auto& b : bindings) {
        Component* c = b.target.get();
        // A lost target costs only its own call; the remaining bindings and the listeners still
        // run.
        if (!c) {
            log::warn("value event target of '" + b.op + "' no longer exists");
            continue;
        }
        data::Argument arg;
        // An operation without a parameter gets the default-constructed argument.
        if (b.takesArgument)
            arg = b.fixed ? b.fixedValue : value;
        data::callOperation(*c, b.op, arg);
    }
    for (const auto& l : listeners_)
        l(value);
}

void FloatEvent::addListener(std::function<void(float)> listener) {
    listeners_.push_back(std::move(listener));
}

const std::vector<std::string_view>& proceduralPictures() {
    // Built once on first use. The views point at string literals, so they stay valid for the
    // whole run.
    static const std::vector<std::string_view> kNames{
        "rounded", "circle", "coin", "arrow",   "lock",          "gear",          "pause", "play",
        "star",    "tick",   "home", "restart", "joystick_base", "joystick_knob", "tilt"};
    return kNames;
}

bool isProceduralPicture(std::string_view name) {
    const auto& names = proceduralPictures();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace sky::ui

namespace sky::data {

void FieldTraits<ui::PictureName>::read(ui::PictureName& v, const Json& j, LoadContext& ctx,
                                        const std::string& p) {
    // Null and the empty string both give an empty name. The error paths below return before the
    // assignment, so a rejected entry leaves the previous name in place.
    if (j.is_null())
        return v.name.clear();
    if (!j.is_string())
        return ctx.error(p, "expected a picture name");
    std::string name = j.get<std::string>();
    if (!name.empty() && !ui::isProceduralPicture(name)) {
        // The accepted names are joined for the message from the same list that the check uses, so
        // the two cannot drift apart.
        std::string list;
        for (auto n : ui::proceduralPictures())
            list += (list.empty() ? "" : ", ") + std::string(n);
        return ctx.error(p, "unknown picture '" + name + "'; expected one of " + list);
    }
    v.name = name;
}

// Binds one call of a value event once the whole tree exists: the target must have an
// operation of that name taking nothing or a float.
static void bindFloat(ui::FloatBinding& slot, const std::string& target, const std::string& comp,
                      const std::string& op, const Json& arg, const std::string& ptr,
                      LoadContext& ctx) {
    SceneObject* o = ctx.resolve(target);
    if (!o)
        return ctx.error(ptr + "/target", "dangling reference '" + target + "'");
    // Components are tried in order and the first that has the operation is bound. When comp is
    // empty any type qualifies, so a name shared by two components on the object goes to the
    // earlier one.
    for (auto& cand : o->components()) {
        if (!comp.empty() && cand->typeName() != comp)
            continue;
        const TypeInfo* t = Registry::instance().find(cand->typeName());
        if (!t)
            continue;
        auto it = t->ops.find(op);
        if (it == t->ops.end())
            continue;
        int kind = it->second.argKind;
        // Kind 0 is an operation without an argument and kind 2 one that takes a number. A
        // mismatch ends the search with an error; later components are not tried.
        if (kind != 0 && kind != 2) {
            return ctx.error(ptr + "/op", "'" + op + "' must take no argument or a number");
        }
        if (kind == 0 && !arg.is_null()) {
            return ctx.error(ptr + "/arg", "'" + op + "' takes no argument");
        }
        if (kind == 2 && !arg.is_null() && !arg.is_number()) {
            return ctx.error(ptr + "/arg", "'" + op + "' expects a number (or no arg: the value)");
        }
        // The slot is filled only after every check has passed, so a failed bind leaves it at its
        // defaults.
        slot.target = cand.get();
        slot.op = op;
        slot.takesArgument = kind == 2;
        // With "arg": 0.5 the operation receives 0.5 on each change; without arg it receives the
        // widget's new value.
        slot.fixed = kind == 2 && arg.is_number();
        slot.fixedValue = slot.fixed ? arg.get<float>() : 0.0f;
        return;
    }
    // Reached only when no component matched both the type filter and the operation name.
    ctx.error(ptr + "/op", "'" + target + "' has no " + (comp.empty() ? "component" : comp) +
                               " with an operation '" + op + "'");
}

void FieldTraits<ui::FloatEvent>::read(ui::FloatEvent& v, const Json& j, LoadContext& ctx,
                                       const std::string& p) {
    // A value that is not a list is reported before anything is cleared, so the existing bindings
    // survive.
    if (!j.is_array()) {
        return ctx.error(p, "expected a list of calls {\"target\", \"component\", \"op\"}");
    }
    v.bindings.clear();
    v.bindings.resize(j.size());  // sized once: the deferred binds point into it
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string ptr = p + "/" + std::to_string(i);
        // A malformed entry is reported and skipped, but its slot stays, so binding i still
        // corresponds to list entry i and the other entries are bound as usual.
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() ||
            !b.contains("op") || !b["op"].is_string()) {
            ctx.error(ptr, "expected {\"target\": \"#id\", \"op\": \"name\"}");
            continue;
        }
        std::string target = b["target"].get<std::string>();
        std::string comp = b.value("component", std::string());
        std::string op = b["op"].get<std::string>();
        // A missing arg becomes a null Json, which bindFloat treats the same as an explicit null.
        Json arg = b.contains("arg") ? b["arg"] : Json();
        ui::FloatBinding* slot = &v.bindings[i];
        // Targets may be objects that are not loaded yet, so resolving waits. The strings and arg
        // are captured by value because these locals are gone by then; ctx and the bindings array
        // are only pointed at and must still be in place when the deferred call runs.
        ctx.defer([slot, target, comp, op, arg, ptr, &ctx] {
            bindFloat(*slot, target, comp, op, arg, ptr, ctx);
        });
    }
}

}  // namespace sky::data
