// Field and operation binding behind registry.h: how each C++ member type is read from
// scene data, and the builders component and record types describe themselves with.
#pragma once

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace sky::data {

/// What a load knows while it builds one file: where errors point, the ids of its objects,
/// and the reference fix-ups that run once the whole tree exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    /// Records "file: pointer: message"; loading goes on so every error is reported once.
    void error(const std::string& pointer, const std::string& message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

    void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    void runFixups();
    void addId(const std::string& id, SceneObject& obj) { ids_[id] = &obj; }
    void setRoot(SceneObject* root) { root_ = root; }
    /// The file this one is built inside (a template in a scene): "/paths" resolve there first,
    /// since the enclosing scene is not yet live while it is built.
    void setParent(LoadContext* parent) { parent_ = parent; }
    void setWorld(World* world) { world_ = world; }
    World* world() const { return world_; }
    /// For a part of a scene file built after the scene went live: paths from the file's roots
    /// are looked up in the live scene, whose roots the file's roots now are.
    void resolveInLiveScene() { liveScene_ = true; }
    /// Resolves "#id", "Path/From/File/Root" (relative to the file's root) or "/World/Path".
    SceneObject* resolve(const std::string& ref) const;
    /// Checks that a template exists (set by the asset library).
    std::function<bool(const std::string&)> templateExists;
    std::function<bool(const std::string&)> assetExists;

private:
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<std::function<void()>> fixups_;
    std::map<std::string, SceneObject*, std::less<>> ids_;
    SceneObject* root_ = nullptr;
    World* world_ = nullptr;
    LoadContext* parent_ = nullptr;
    bool liveScene_ = false;
};

template <class T>
struct FieldTraits;  // specialised below for every supported member type

template <class R>
concept Record = requires { &R::describe; };

/// Collects fields of a plain record (a struct inside a component, like a level config).
template <class R>
class RecordBuilder {
public:
    using Setter = std::function<void(R&, const Json&, LoadContext&, const std::string&)>;
    template <class M>
    RecordBuilder& field(const std::string& name, M R::*member) {
        setters_[name] = [member](R& r, const Json& j, LoadContext& ctx, const std::string& ptr) {
            FieldTraits<M>::read(r.*member, j, ctx, ptr);
        };
        return *this;
    }
    std::map<std::string, Setter, std::less<>> setters_;
};

template <class T>
struct FieldTraits {
    static_assert(sizeof(T) == 0, "this member type cannot be set from scene data");
};

template <>
struct FieldTraits<bool> {
    static constexpr const char* kName = "bool";
    static void read(bool& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_boolean()) return ctx.error(p, "expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v) { return v; }
};
template <>
struct FieldTraits<int> {
    static constexpr const char* kName = "int";
    static void read(int& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_number_integer()) return ctx.error(p, "expected a whole number");
        v = j.get<int>();
    }
    static Json write(const int& v) { return v; }
};
template <>
struct FieldTraits<float> {
    static constexpr const char* kName = "float";
    static void read(float& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_number()) return ctx.error(p, "expected a number");
        v = j.get<float>();
    }
    static Json write(const float& v) { return v; }
};
template <>
struct FieldTraits<std::string> {
    static constexpr const char* kName = "text";
    static void read(std::string& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_string()) return ctx.error(p, "expected a text");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

template <int N>
inline void readFloats(float* out, const Json& j, LoadContext& ctx, const std::string& p) {
    if (!j.is_array() || j.size() != N) {
        return ctx.error(p, "expected a list of " + std::to_string(N) + " numbers");
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return ctx.error(p + "/" + std::to_string(i), "expected a number");
        out[i] = j[i].get<float>();
    }
}

template <>
struct FieldTraits<glm::vec2> {
    static constexpr const char* kName = "2-vector";
    static void read(glm::vec2& v, const Json& j, LoadContext& c, const std::string& p) { readFloats<2>(&v.x, j, c, p); }
    static Json write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<glm::vec3> {
    static constexpr const char* kName = "3-vector";
    static void read(glm::vec3& v, const Json& j, LoadContext& c, const std::string& p) { readFloats<3>(&v.x, j, c, p); }
    static Json write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<glm::vec4> {
    static constexpr const char* kName = "4-vector";
    static void read(glm::vec4& v, const Json& j, LoadContext& c, const std::string& p) { readFloats<4>(&v.x, j, c, p); }
    static Json write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

/// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
    static constexpr const char* kName = "colour";
    static void read(Color& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldTraits<TemplateRef> {
    static constexpr const char* kName = "template";
    static void read(TemplateRef& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) return void(v.name.clear());
        if (!j.is_string()) return ctx.error(p, "expected a template name");
        v.name = j.get<std::string>();
        if (ctx.templateExists && !ctx.templateExists(v.name)) ctx.error(p, "no template named '" + v.name + "'");
    }
    static Json write(const TemplateRef& v) { return v.name; }
};

template <>
struct FieldTraits<AssetRef> {
    static constexpr const char* kName = "asset path";
    static void read(AssetRef& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const AssetRef& v) { return v.path; }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr const char* kName = "scene object";
    static void read(Ref<SceneObject>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return ctx.error(p, "expected a reference to a scene object (\"#id\" or a path)");
        std::string ref = j.get<std::string>();
        Ref<SceneObject>* target = &v;
        ctx.defer([target, ref, &ctx, p] {
            SceneObject* o = ctx.resolve(ref);
            if (!o) return ctx.error(p, "dangling reference '" + ref + "'");
            *target = o;
        });
    }
    static Json write(const Ref<SceneObject>& v) { return v ? Json(v->name()) : Json(); }
};

/// A reference to a component: "#id" or a path names the object, whose first component of
/// the field's type is taken.
template <class U>
    requires std::is_base_of_v<Component, U>
struct FieldTraits<Ref<U>> {
    static constexpr const char* kName = "component reference";
    static void read(Ref<U>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) return v.reset();
        if (!j.is_string()) return ctx.error(p, "expected a reference to an object with a " + std::string(U::kTypeName));
        std::string ref = j.get<std::string>();
        Ref<U>* target = &v;
        ctx.defer([target, ref, &ctx, p] {
            SceneObject* o = ctx.resolve(ref);
            if (!o) return ctx.error(p, "dangling reference '" + ref + "'");
            U* c = o->component<U>();
            if (!c) return ctx.error(p, "'" + ref + "' has no " + std::string(U::kTypeName));
            *target = c;
        });
    }
    static Json write(const Ref<U>& v) { return v ? Json(v->object().name()) : Json(); }
};

template <>
struct FieldTraits<Event> {
    static constexpr const char* kName = "event";
    static void read(Event& v, const Json& j, LoadContext& ctx, const std::string& p);
    static Json write(const Event& v) { return static_cast<int>(v.bindings.size()); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kName = "list";
    static void read(std::vector<E>& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_array()) return ctx.error(p, "expected a list");
        v.clear();
        v.resize(j.size());  // sized once: deferred reference fix-ups point into it
        std::string element = p + "/";  // each element's pointer, made in one reused buffer
        const std::size_t base = element.size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            if constexpr (std::is_same_v<E, float>) {
                // Long number lists (heights, paths) are common: the element's pointer text is
                // only made when there is an error to report.
                if (j[i].is_number()) {
                    v[i] = j[i].get<float>();
                    continue;
                }
            }
            element.resize(base);
            element += std::to_string(i);
            FieldTraits<E>::read(v[i], j[i], ctx, element);
        }
    }
    static Json write(const std::vector<E>& v) {
        Json out = Json::array();
        if constexpr (requires(const E& e) { FieldTraits<E>::write(e); }) {
            for (const auto& e : v) out.push_back(FieldTraits<E>::write(e));
        }
        return out;
    }
};

template <Record R>
struct FieldTraits<R> {
    static constexpr const char* kName = "record";
    static const RecordBuilder<R>& builder() {
        static RecordBuilder<R> b = [] {
            RecordBuilder<R> rb;
            R::describe(rb);
            return rb;
        }();
        return b;
    }
    static void read(R& v, const Json& j, LoadContext& ctx, const std::string& p) {
        if (!j.is_object()) return ctx.error(p, "expected an object of fields");
        const auto& b = builder();
        std::string field = p + "/";  // each field's pointer, made in one reused buffer
        const std::size_t base = field.size();
        for (auto it = j.begin(); it != j.end(); ++it) {
            field.resize(base);
            field += it.key();
            auto s = b.setters_.find(it.key());
            if (s == b.setters_.end()) {
                ctx.error(field, "unknown field '" + it.key() + "'");
                continue;
            }
            s->second(v, it.value(), ctx, field);
        }
    }
    static Json write(const R&) { return Json::object(); }
};

template <class A>
constexpr int argumentKind() {
    if constexpr (std::is_same_v<A, int>) return 1;
    else if constexpr (std::is_same_v<A, float>) return 2;
    else if constexpr (std::is_same_v<A, bool>) return 3;
    else if constexpr (std::is_same_v<A, std::string>) return 4;
    else if constexpr (std::is_same_v<A, SceneObject*>) return 5;
    else static_assert(sizeof(A) == 0, "operations take no argument or one int, float, bool, text or scene object");
}

/// Collects the fields and operations of a component type T.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.expected = FieldTraits<M>::kName;
        f.set = [member](Component& c, const Json& j, LoadContext& ctx, const std::string& p) {
            FieldTraits<M>::read(static_cast<T&>(c).*member, j, ctx, p);
        };
        if constexpr (requires(const M& m) { FieldTraits<M>::write(m); }) {
            f.get = [member](const Component& c) {
                return FieldTraits<M>::write(static_cast<const T&>(c).*member);
            };
        }
        info_.fields[name] = std::move(f);
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        info_.ops[name] = {name, 0, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class A>
    TypeBuilder& op(const std::string& name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        constexpr int kind = argumentKind<Arg>();
        info_.ops[name] = {name, kind, [fn](Component& c, const Argument& a) {
                               if constexpr (kind == 5) {
                                   const auto& r = std::get<Ref<SceneObject>>(a);
                                   (static_cast<T&>(c).*fn)(r.get());
                               } else {
                                   (static_cast<T&>(c).*fn)(std::get<Arg>(a));
                               }
                           }};
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
void Registry::add() {
    if (find(T::kTypeName)) return;  // a library registered twice (a test and its program) is fine
    TypeInfo info;
    info.name = std::string(T::kTypeName);
    info.create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> b(info);
    T::describe(b);
    add(std::move(info));
}

}  // namespace sky::data

/// Describes a component type's scene-data fields and operations (in the type's .cpp file). It
/// defines the type's describe(), which the library's registration function runs through
/// Registry::add<Type>(); nothing registers itself from a static initialiser.
#define SKY_REGISTER_COMPONENT(Type, ...) \
    void Type::describe(::sky::data::TypeBuilder<Type>& builder) { (__VA_ARGS__)(builder); }
