/*
 * Flattens a loaded scene into a list of objects and works out once which calls its widgets make
 * and which objects its fields point at, so later questions are lookups rather than walks. The
 * constructor fills the object list first, because both indexing passes loop over it and field
 * references are resolved by position in it. Both passes add to one set of referenced objects. The
 * view keeps raw pointers into the world, so it must not outlive the world or the objects and
 * components it indexed.
 */
#include "checks/scene_view.h"

#include <sstream>

#include "app/ui/ui.h"

namespace sky::checks {
namespace {

// Objects are renamed to this prefix and their index while the fields are read, so a field
// that names an object by its name names exactly one.
constexpr const char* kToken = "\x01object:";

// Turns the tokens in a field's value back into objects, in the order met and with repeats kept.
// With `objects` as the list, "\x01object:12" gives objects[12]; a string without the prefix at
// its very start is ignored.
void collectTokens(const data::Json& j, const std::vector<SceneObject*>& objects,
                   std::vector<SceneObject*>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind(kToken, 0) != 0)
            return;
        std::size_t index = std::stoul(s.substr(std::char_traits<char>::length(kToken)));
        if (index < objects.size())
            out.push_back(objects[index]);
    } else if (j.is_array() || j.is_object()) {
        // Iterating a JSON object yields its values, so keys are not looked at.
        for (const auto& e : j)
            collectTokens(e, objects, out);
    }
}

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    // Parent before children: an object's position in this order is also the number in its token.
    out.push_back(&o);
    for (auto* c : o.children())
        collect(*c, out);
}

std::string argumentText(const data::Argument& a) {
    struct Visit {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const {
            // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
            std::ostringstream s;
            s << v;
            return s.str();
        }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Ref<SceneObject>& v) const { return v ? v->name() : ""; }
    };
    return std::visit(Visit{}, a);
}

}  // namespace

SceneView::SceneView(World& world, std::string file) : world_(world), file_(std::move(file)) {
    for (auto* r : world_.roots())
        collect(*r, objects_);
    indexCalls();
    indexReferences();
}

void SceneView::indexCalls() {
    for (auto* o : objects_) {
        if (auto* b = o->component<ui::Button>()) {
            const std::pair<const char*, const data::Event*> events[] = {
                {"Button.onClick", &b->onClick},
                {"Button.onPress", &b->onPress},
                {"Button.onRelease", &b->onRelease}};
            for (const auto& [name, ev] : events) {
                for (const auto& bind : ev->bindings) {
                    calls_.push_back({o, name, bind.target.get(), bind.op, argumentText(bind.arg)});
                    // An object passed as the argument counts as referenced, just like the owner
                    // of the call's target.
                    if (auto* a = std::get_if<Ref<SceneObject>>(&bind.arg); a && a->get()) {
                        referenced_.insert(a->get());
                    }
                }
            }
        }
        auto floatCalls = [&](const char* name, const ui::FloatEvent& ev) {
            for (const auto& bind : ev.bindings) {
                std::string arg;
                // Without a fixed value the text stays empty.
                if (bind.fixed)
                    arg = argumentText(bind.fixedValue);
                calls_.push_back({o, name, bind.target.get(), bind.op, arg});
            }
        };
        if (auto* s = o->component<ui::Slider>())
            floatCalls("Slider.onValueChanged", s->onValueChanged);
        if (auto* s = o->component<ui::Scrollbar>())
            floatCalls("Scrollbar.onValueChanged", s->onValueChanged);
    }
    for (const auto& c : calls_) {
        if (c.target)
            referenced_.insert(&c.target->object());
    }
}

// Finds references by giving each object a unique temporary name and reading the registered
// fields. If objects 3 and 7 are both called "Wing", a field naming the second reads as
// "\x01object:7" instead of an ambiguous "Wing".
void SceneView::indexReferences() {
    std::vector<std::string> names;
    names.reserve(objects_.size());
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        names.push_back(objects_[i]->name());
        objects_[i]->setName(kToken + std::to_string(i));
    }
    const auto& registry = data::Registry::instance();
    for (auto* o : objects_) {
        for (const auto& comp : o->components()) {
            const data::TypeInfo* type = registry.find(comp->typeName());
            if (!type)
                continue;
            for (const auto& [fieldName, field] : type->fields) {
                if (!field.get)
                    continue;
                std::vector<SceneObject*> found;
                collectTokens(field.get(*comp), objects_, found);
                if (found.empty())
                    continue;
                // Must come before the move below, which gives the list away.
                for (auto* f : found)
                    referenced_.insert(f);
                fieldTargets_[{comp.get(), fieldName}] = std::move(found);
            }
        }
    }
    // Paths and messages are built from names, so the real ones go back before the constructor
    // returns.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->setName(names[i]);
}

std::vector<SceneObject*> SceneView::targets(const Component& c, const std::string& field) const {
    auto it = fieldTargets_.find({&c, field});
    return it == fieldTargets_.end() ? std::vector<SceneObject*>{} : it->second;
}

std::string SceneView::message(const SceneObject* at, const std::string& text,
                               const std::string& rule) const {
    return file_ + ": " + (at ? objectPath(*at) : std::string("/")) + ": " + text + " [" + rule +
           "]";
}

std::string objectPath(const SceneObject& o) {
    std::string path;
    // Walks upwards and prepends: "/C", then "/B/C", then "/A/B/C".
    for (const SceneObject* at = &o; at; at = at->parent())
        path = "/" + at->name() + path;
    return path;
}

Component* componentNamed(const SceneObject& o, const std::string& type) {
    return o.componentByName(type);
}

std::vector<Component*> componentsBelow(const SceneObject& from, const std::string& type) {
    std::vector<Component*> out;
    std::vector<const SceneObject*> stack{&from};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components()) {
            if (c->typeName() == type)
                out.push_back(c.get());
        }
        // Pushed in reverse so that the first child is popped first, which gives the same
        // parent-first order as collect().
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

data::Json fieldValue(const Component& c, const std::string& field) {
    return data::readField(c, field);
}

}  // namespace sky::checks
