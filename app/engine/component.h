// Components: the game's logic, attached to scene objects. The engine calls the hooks below
// in the order docs/architecture.md lays down; a hook that throws is logged and skipped.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/engine/ref.h"
#include "app/engine/sequence.h"

namespace sky::data {
template <class T>
class TypeBuilder;  // app/scenedata: the scene-data description of a component type
class Registry;     // app/scenedata: the component types scene data may name
}

namespace sky {

class SceneObject;
class World;
class Transform;
class Collider;  // defined by the physics binding

class Component : public Identified {
public:
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    /// The registered type name ("Coin"); used in logs and scene data.
    virtual std::string_view typeName() const = 0;

    bool enabled() const { return enabled_; }
    /// Enables or disables; fires onEnabled / onDisabled when the object is active.
    void setEnabled(bool enabled);
    /// Enabled and the object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- timed sequences -------------------------------------------------------------
    /// Starts a timed sequence owned by this component and runs it to its first wait.
    SequenceId startSequence(Sequence sequence);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // --- delayed calls ---------------------------------------------------------------
    /// Calls fn after `seconds` of game (scaled) time unless this component is destroyed.
    CallId invokeAfter(float seconds, std::function<void()> fn);
    /// Same in real (unscaled) time.
    CallId invokeAfterReal(float seconds, std::function<void()> fn);
    void cancelInvoke(CallId id);
    void cancelAllInvokes();

    // --- hooks -----------------------------------------------------------------------
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collider&) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onDestroyed() {}

    /// True for components with a per-frame, late or physics-step hook; the world only keeps
    /// the others out of its per-frame lists. Set by SKY_COMPONENT-declared overrides.
    virtual bool wantsUpdate() const { return true; }

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;   // onEnabled delivered and not yet matched by onDisabled
    bool startQueued_ = false;
    int updateSlot_ = -1;        // index in the world's per-frame list, -1 when absent
    std::uint32_t typeSlot_ = 0; // dense number of the most-derived type, set on attach
};

/// Declares the type name of a component class: SKY_COMPONENT(Coin).
#define SKY_COMPONENT(Type)                                                \
public:                                                                    \
    static constexpr std::string_view kTypeName = #Type;                   \
    std::string_view typeName() const override { return kTypeName; }     \
    static void describe(::sky::data::TypeBuilder<Type>& builder);         \
                                                                           \
private:

}  // namespace sky
