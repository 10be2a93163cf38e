/*
 * Runs the by-name side of scene data: a process-wide table of component types, calls and reads
 * that go through it, and the loading steps too long for the header. While a file is read, values
 * go straight into their fields, and references are queued on the LoadContext as closures.
 * runFixups() settles them once the tree stands, so an object may refer to one that comes later in
 * the file. Errors collect in the context, so one load can report several. An Event filled in this
 * way later calls its targets through callOperation(), which looks up the operation again by
 * component type and name.
 */
#include "app/scenedata/registry.h"

#include <cassert>
#include <cstdio>

namespace sky::data {

// Built on the first call, so registration does not depend on the order in which static objects
// are initialised.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

// Registry::add<T>() returns early for a name already present, so registering the same library
// twice does not reach the assertion here.
void Registry::add(TypeInfo info) {
    std::string name = info.name;
    // Two types under one name would make scene data mean whichever registered last.
    assert(!types_.count(name) && "component type registered twice");
    types_[name] = std::move(info);
}

const TypeInfo* Registry::find(std::string_view type) const {
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

// True means the operation was found, took this kind of argument and was handed to safeCall(); it
// does not tell how the operation itself went.
bool callOperation(Component& c, std::string_view op, const Argument& arg) {
    const TypeInfo* t = Registry::instance().find(c.typeName());
    if (!t) {
        log::error("no registered type '" + std::string(c.typeName()) + "'");
        return false;
    }
    auto it = t->ops.find(op);
    if (it == t->ops.end()) {
        log::error(std::string(c.typeName()) + " has no operation '" + std::string(op) + "'");
        return false;
    }
    // argKind is compared with the variant's index, so the order of Argument's alternatives must
    // match the numbers argumentKind() gives. Nothing is converted: an int (1) passed to an
    // operation that takes a float (2) is refused.
    if (it->second.argKind != static_cast<int>(arg.index())) {
        log::error(std::string(c.typeName()) + "." + std::string(op) + " called with the wrong argument type");
        return false;
    }
    // The name comes from the table entry because a string_view need not end in a zero byte, which
    // c_str() guarantees.
    c.world().safeCall(c, it->second.name.c_str(), [&] { it->second.call(c, arg); });
    return true;
}

// A null result has several meanings: an unregistered type, an unknown field, a field type without
// a writer, or a reference that is empty.
Json readField(const Component& c, std::string_view field) {
    const TypeInfo* t = Registry::instance().find(c.typeName());
    if (!t) return nullptr;
    auto it = t->fields.find(field);
    if (it == t->fields.end() || !it->second.get) return nullptr;
    return it->second.get(c);
}

// Runs the calls in list order. A lost target or a refused call is logged and does not stop those
// after it.
void Event::invoke() const {
    for (const auto& b : bindings) {
        Component* c = b.target.get();
        if (!c) {
            log::warn("event target of '" + b.op + "' no longer exists");
            continue;
        }
        callOperation(*c, b.op, b.arg);
    }
}

// --- LoadContext ---------------------------------------------------------------------------

void LoadContext::error(const std::string& pointer, const std::string& message) {
    // An empty pointer means the whole document and is shown as "/".
    errors_.push_back(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

// Call this after the tree is built and its ids and root are set, while the objects and this
// context still exist: the closures hold plain pointers to fields and a reference to the context.
void LoadContext::runFixups() {
    // Fix-ups may add more (a nested template's references run with its parent's).
    while (!fixups_.empty()) {
        // The batch is moved out first, because a fix-up that calls defer() would otherwise grow
        // the vector being iterated. New ones land in the emptied list and run on the next pass.
        auto list = std::move(fixups_);
        fixups_.clear();
        for (auto& f : list) f();
    }
}

SceneObject* LoadContext::resolve(const std::string& ref) const {
    if (ref.empty()) return nullptr;
    if (ref[0] == '#') {
        auto it = ids_.find(std::string_view(ref).substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }
    if (ref[0] == '/') {
        if (parent_) {
            // Outermost file first: a scene's own objects, then what is already live.
            if (SceneObject* o = parent_->resolve(ref)) return o;
        } else if (root_ && root_->name() == "__file_root__") {
            // "/Level/Door" is retried here as "Level/Door", which the code below matches against
            // the file's top-level objects.
            if (SceneObject* o = resolve(ref.substr(1))) return o;
        }
        return world_ ? world_->findByPath(ref) : nullptr;
    }
    // With no root there is no tree to search, so a relative path finds something only after
    // resolveInLiveScene().
    if (!root_) return liveScene_ && world_ ? world_->findByPath(ref) : nullptr;
    std::string_view path(ref);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Paths start at the file's root object or at one of its top-level siblings.
    std::vector<SceneObject*> tops;
    if (root_->name() == "__file_root__") {
        tops = root_->children();
    } else {
        tops.push_back(root_);
    }
    // For "Door/Hinge", first is "Door" and the rest is "Hinge". Siblings may share a name: if one
    // "Door" has no "Hinge", the next is tried.
    for (auto* t : tops) {
        if (t->name() != first) continue;
        if (slash == std::string_view::npos) return t;
        if (auto* f = t->find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

// --- field types with out-of-line readers ----------------------------------------------------

void FieldTraits<Color>::read(Color& v, const Json& j, LoadContext& ctx, const std::string& p) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Alpha starts at 255, so a six-digit colour comes out opaque.
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        // Any other length leaves n at 0 and ends in the error below.
        if (s.size() == 7 || s.size() == 9) {
            // "#" and hex digits only, the usual form, is read directly; anything else goes
            // through the scanner, which decides what it accepts as before.
            auto hex = [](char c) -> int {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            bool plain = s[0] == '#';
            for (std::size_t i = 1; plain && i < s.size(); ++i) plain = hex(s[i]) >= 0;
            if (plain) {
                unsigned* out[4] = {&r, &g, &b, &a};
                // Counts the channels: 7 characters give 3, 9 give 4. In "#ff8000", k = 1 reads
                // characters 3 and 4, "80", as 8 * 16 + 0 = 128.
                n = static_cast<int>((s.size() - 1) / 2);
                for (int k = 0; k < n; ++k) {
                    *out[k] = static_cast<unsigned>(hex(s[1 + 2 * k]) * 16 + hex(s[2 + 2 * k]));
                }
            } else {
                n = std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a);
            }
        }
        if (n < 3) return ctx.error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        v = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return ctx.error(p, "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"");
    }
    // Gathered apart from v, so a bad element leaves the old colour whole; with three numbers
    // alpha stays 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.error(p + "/" + std::to_string(i), "expected a number");
        c[i] = j[i].get<float>();
    }
    v = {c[0], c[1], c[2], c[3]};
}

void FieldTraits<AssetRef>::read(AssetRef& v, const Json& j, LoadContext& ctx, const std::string& p) {
    if (j.is_null()) return void(v.path.clear());
    if (!j.is_string()) return ctx.error(p, "expected an asset path");
    std::string s = j.get<std::string>();
    // Without an assetExists callback the path is accepted unchecked. On an error v keeps its
    // earlier path.
    if (ctx.assetExists && !ctx.assetExists(s)) return ctx.error(p, "no asset '" + s + "' inside the asset folder");
    v.path = s;
}

void FieldTraits<Event>::read(Event& v, const Json& j, LoadContext& ctx, const std::string& p) {
    if (!j.is_array()) return ctx.error(p, "expected a list of calls {\"target\", \"component\", \"op\", \"arg\"}");
    v.bindings.clear();
    // Sized once, since the fix-ups below keep pointers to the elements. A rejected entry keeps
    // its default slot.
    v.bindings.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string ptr = p + "/" + std::to_string(i);
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("op") ||
            !b["op"].is_string()) {
            ctx.error(ptr, "expected {\"target\": \"#id\", \"op\": \"name\"}");
            continue;
        }
        std::string target = b["target"].get<std::string>();
        if (b.contains("component") && !b["component"].is_string()) {
            ctx.error(ptr + "/component", "expected a component type name");
            continue;
        }
        std::string comp = b.contains("component") ? b["component"].get<std::string>() : std::string();
        std::string op = b["op"].get<std::string>();
        Json arg = b.contains("arg") ? b["arg"] : Json();
        Binding* slot = &v.bindings[i];
        // The texts are captured by value because they are locals of this loop pass, gone by the
        // time the fix-up runs.
        ctx.defer([slot, target, comp, op, arg, ptr, &ctx] {
            SceneObject* o = ctx.resolve(target);
            if (!o) return ctx.error(ptr + "/target", "dangling reference '" + target + "'");
            Component* c = nullptr;
            const OpInfo* info = nullptr;
            // Takes the first component that offers the operation. Without a "component" name, a
            // component lacking it is passed over and the next one is tried.
            for (auto& cand : o->components()) {
                if (!comp.empty() && cand->typeName() != comp) continue;
                const TypeInfo* t = Registry::instance().find(cand->typeName());
                if (!t) continue;
                auto it = t->ops.find(op);
                if (it != t->ops.end()) {
                    c = cand.get();
                    info = &it->second;
                    break;
                }
            }
            if (!c) {
                return ctx.error(ptr + "/op", "'" + target + "' has no " + (comp.empty() ? "component" : comp) +
                                                  " with an operation '" + op + "'");
            }
            slot->target = c;
            slot->op = op;
            // Each case must store exactly the alternative whose index equals argKind, or
            // callOperation() will refuse the call.
            switch (info->argKind) {
                case 0:
                    if (!arg.is_null()) ctx.error(ptr + "/arg", "'" + op + "' takes no argument");
                    break;
                case 1:
                    if (!arg.is_number_integer()) return ctx.error(ptr + "/arg", "'" + op + "' expects a whole number");
                    slot->arg = arg.get<int>();
                    break;
                case 2:
                    if (!arg.is_number()) return ctx.error(ptr + "/arg", "'" + op + "' expects a number");
                    // A whole number is accepted too: 3 is stored as the float 3.0, giving index 2
                    // as the operation needs.
                    slot->arg = arg.get<float>();
                    break;
                case 3:
                    if (!arg.is_boolean()) return ctx.error(ptr + "/arg", "'" + op + "' expects true or false");
                    slot->arg = arg.get<bool>();
                    break;
                case 4:
                    if (!arg.is_string()) return ctx.error(ptr + "/arg", "'" + op + "' expects a text");
                    slot->arg = arg.get<std::string>();
                    break;
                case 5: {
                    // Resolving here is early enough, as this already runs as a fix-up; the
                    // argument takes the same reference forms as the target.
                    SceneObject* a = arg.is_string() ? ctx.resolve(arg.get<std::string>()) : nullptr;
                    if (!a) return ctx.error(ptr + "/arg", "'" + op + "' expects a reference to a scene object");
                    slot->arg = Ref<SceneObject>(a);
                    break;
                }
                default: break;
            }
        });
    }
}

}  // namespace sky::data
