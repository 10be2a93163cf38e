// Scene objects: a name, a tag, an own active flag, a transform, ordered children and
// components. Created and destroyed only through the World.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/engine/component.h"
#include "app/engine/component_types.h"
#include "app/engine/ref.h"
#include "app/engine/transform.h"

namespace sky {

class World;
class SceneObject;

/// Content of an object that is built on first need: the tree a scene file places under an
/// inactive object is left unbuilt until the object goes live or something asks for its
/// children or components, whichever comes first.
class PendingContent {
public:
    virtual ~PendingContent() = default;
    /// Adds the content (components and children) to `object`, which is still inactive.
    virtual void build(SceneObject& object) = 0;
};

class SceneObject : public Identified {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    /// A new tag counts as a change of the scene for the world's lookups by tag.
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    /// Active itself, all ancestors active, and part of the live scene.
    bool activeInHierarchy() const { return liveActive_; }
    /// Switches the own flag; created / enabled / disabled events follow as the rules say.
    void setActive(bool active);

    /// Survives scene loads (only meaningful on a root object).
    void keepOnSceneLoad() { survives_ = true; }
    bool survivesSceneLoad() const { return survives_; }
    /// Destruction has been requested; the object still exists until the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    /// Set when scene data loaded the object from an asset file; used in error messages.
    const std::string& sourceName() const { return source_; }
    void setSourceName(std::string s) { source_ = std::move(s); }

    // --- content built on first need ---------------------------------------------------
    /// Leaves the object's content to be built later (see PendingContent). Asking for the
    /// object's children or components, or the object going live, builds it first. Walks over
    /// a subtree (componentInChildren, the world's lookups, forEachObject) do not enter content
    /// that is not built yet: it is not part of the scene until then.
    void deferContent(std::unique_ptr<PendingContent> content) { pending_ = std::move(content); }
    bool contentPending() const { return pending_ != nullptr; }
    /// Builds pending content now; nothing when there is none.
    void buildContent() const {
        if (pending_) buildPendingContent();
    }

    // --- hierarchy --------------------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    /// The top of this object's hierarchy (itself when it has no parent).
    SceneObject& root();
    std::size_t childCount() const {
        buildContent();
        return children_.size();
    }
    /// Child by index; throws std::out_of_range with a clear message on a bad index.
    SceneObject& child(std::size_t index) const;
    const std::vector<SceneObject*>& children() const {
        buildContent();
        return children_;
    }
    /// Moves this object under another one (nullptr: a root of the scene), keeping its
    /// local transform unless keepWorld is set.
    void setParent(SceneObject* parent, bool keepWorld = false);
    /// Descendant by slash-separated path of names ("Panel/Title"); nullptr when missing.
    SceneObject* find(std::string_view path) const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // --- components -------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c));
        return ref;
    }
    Component& attachComponent(std::unique_ptr<Component> component);
    /// The component as a T when it is one (or derived from T); nullptr otherwise. Component
    /// types are tested through a per-type table, other (interface) types by dynamic_cast.
    template <class T>
    static T* as(Component& c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return detail::TypeMatch<T>::test(c, c.typeSlot_) ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    /// First component of type T (or derived from T); nullptr when none.
    template <class T>
    T* component() const {
        buildContent();
        for (auto& c : components_) {
            if (auto* t = as<T>(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> componentsOfType() const {
        buildContent();
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = as<T>(*c)) out.push_back(t);
        }
        return out;
    }
    /// First T on this object or any descendant (active or not when includeInactive).
    template <class T>
    T* componentInChildren(bool includeInactive = false) const {
        if (auto* t = component<T>(); t && (includeInactive || liveActive_)) return t;
        for (auto* ch : children_) {
            if (ch->pending_) continue;
            if (auto* t = ch->componentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void collectComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        buildContent();
        if (includeInactive || liveActive_) {
            for (auto& c : components_) {
                if (auto* t = as<T>(*c)) out.push_back(t);
            }
        }
        for (auto* ch : children_) {
            if (!ch->pending_) ch->collectComponentsInChildren<T>(out, includeInactive);
        }
    }
    Component* componentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const {
        buildContent();
        return components_;
    }

private:
    friend class World;
    void buildPendingContent() const;
    World& world_;
    std::string name_;
    std::string tag_;
    std::string source_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::unique_ptr<PendingContent> pending_;
    bool active_ = true;
    bool liveActive_ = false;
    bool inScene_ = false;        // attached to the world's live hierarchy
    bool survives_ = false;
    bool destroyPending_ = false;
    double destroyAt_ = -1;
    std::size_t ownedIndex_ = 0;  // slot in the world's list of owned objects
};

}  // namespace sky
