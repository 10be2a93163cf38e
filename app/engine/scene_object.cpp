/*
 * Keeps an object's tree links, tag, components and deferred content, while the World carries out
 * activation and reparenting. Access to children or components first builds pending content, so
 * callers see the object complete. Tag and component changes are reported to the World through
 * sceneChanged().
 */
#include "app/engine/scene_object.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "app/engine/world.h"

namespace sky {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    // A child can be live only under a live parent; a root depends on being in the scene.
    world_.refreshActive(*this, parent_ ? parent_->liveActive_ : inScene_);
}

void SceneObject::buildPendingContent() const {
    // Taken first: what the build asks of this object must not start it again.
    std::unique_ptr<PendingContent> content = std::move(pending_);
    content->build(const_cast<SceneObject&>(*this));
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject& SceneObject::child(std::size_t index) const {
    buildContent();
    if (index >= children_.size()) {
        throw std::out_of_range("'" + name_ + "' has no child " + std::to_string(index) + " (it has " +
                                std::to_string(children_.size()) + ")");
    }
    return *children_[index];
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    assert(parent != this);
    // A cycle would make root() and isDescendantOf() loop forever.
    assert(!parent || !parent->isDescendantOf(*this));
    if (parent == parent_) return;
    world_.reparent(*this, parent, keepWorld);
}

SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        at->buildContent();
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Panel//Title" equals "Panel/Title", and an empty path
        // gives this object itself.
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto* c : at->children_) {
            if (c->name_ == part) {
                // The first child of that name is taken for good; a later namesake is not searched
                // if the rest of the path fails.
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    world_.sceneChanged();
}

Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
    buildContent();  // a component added later comes after the content's own
    Component& c = *component;
    c.object_ = this;
    // typeid on the reference gives the most-derived type. as() needs the number, so it is set
    // before any hook can look components up.
    c.typeSlot_ = detail::componentTypeSlot(typeid(c));
    components_.push_back(std::move(component));
    world_.sceneChanged();
    if (liveActive_) {
        c.created_ = true;
        world_.callHook(c, &Component::onCreated, "onCreated");
        // Tested again because onCreated may have disabled the component, deactivated the object
        // or already enabled it.
        if (c.enabled_ && liveActive_ && !c.liveEnabled_) world_.enableLive(c);
    }
    return c;
}

Component* SceneObject::componentByName(std::string_view typeName) const {
    buildContent();
    for (auto& c : components_) {
        if (c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace sky
