// The World owns the live scene: objects, the frame loop, time, timed sequences, delayed
// calls, scene loads and lookups. One World runs the game; tests make their own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/engine/component.h"
#include "app/engine/component_types.h"
#include "app/engine/random.h"
#include "app/engine/ref.h"
#include "app/engine/scene_object.h"
#include "app/engine/time.h"

namespace sky {

class Scheduler;

/// A subsystem plugged into the frame loop (physics, tweens, rendering, audio...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Phase 1: platform events become input state.
    virtual void beginFrame(World&) {}
    /// Phase 2, per physics step: after the per-step calls, simulate and deliver events.
    virtual void physicsStep(World&, double /*dt*/) {}
    /// Phase 6.
    virtual void advanceTweens(World&) {}
    /// Phase 8.
    virtual void render(World&) {}
    /// Called just before objects are destroyed at the end of a frame or a scene load.
    virtual void objectDestroyed(World&, SceneObject&) {}
};

class World {
public:
    World();
    ~World();
    /// Destroys every object with the usual events, as the destructor does, so that the
    /// owner can take the systems down while the world is still there to detach from.
    void clear();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ------------------------------------------------------------------------
    /// A new object at the scene root (or under parent), active, with events as usual.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// A new object outside the live scene: no events until attach(). For scene builders.
    SceneObject& createDetached(std::string name);
    /// Puts a detached object (and its subtree) into the scene; events fire now.
    void attach(SceneObject& object, SceneObject* parent = nullptr);
    /// Destroys the object with its children at the end of this frame (or after a delay in
    /// game seconds). Until then it is still there.
    void destroy(SceneObject& object, double delaySeconds = 0);
    void destroy(Component& component);
    /// Root objects of the live scene, in creation order.
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // --- lookups (active objects only, like a player would see them) -----------------------
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// "Root/Child/Grandchild"; a leading slash is allowed. Inactive objects are found too.
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findByName(std::string_view name) const;
    /// First T in the scene, parents before children and roots in order.
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            const auto& found = lookup<T>(includeInactive);
            return found.empty() ? nullptr : static_cast<T*>(found.front());
        } else {
            for (auto* r : roots_) {
                if (auto* t = r->componentInChildren<T>(includeInactive)) return t;
            }
            return nullptr;
        }
    }
    /// Every T in the scene in the same order. Component types are answered from a cache
    /// that any change to the hierarchy, to components or to activity invalidates, so a
    /// lookup made every frame walks the scene only when it has changed.
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) {
            const auto& found = lookup<T>(includeInactive);
            out.reserve(found.size());
            for (Component* c : found) out.push_back(static_cast<T*>(c));
        } else {
            for (auto* r : roots_) r->collectComponentsInChildren<T>(out, includeInactive);
        }
        return out;
    }
    /// A number that changes with every change a scene lookup could see (objects added,
    /// moved, removed, components added or removed, activity): what was computed from the
    /// hierarchy at one value still holds while it is unchanged.
    std::uint64_t sceneGeneration() const { return sceneGeneration_; }
    /// Calls fn for every object of the live scene, parents first.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    // --- frame loop -----------------------------------------------------------------------
    /// Runs one frame of `realSeconds` of real time.
    void frame(double realSeconds);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }
    double timeScale() const { return time_.timeScale; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return *scheduler_; }

    void addSystem(EngineSystem* system) { systems_.push_back(system); }
    void removeSystem(EngineSystem* system);

    // --- services: one instance per type, owned elsewhere -------------------------------
    template <class T>
    void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes -----------------------------------------------------------------------------
    using SceneLoader = std::function<bool(World&, int buildIndex)>;
    /// Builds a scene by build index into the (already cleared) world.
    void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    /// Loads the scene at the end of this frame (or at once when no frame is running).
    void loadScene(int buildIndex);
    int sceneIndex() const { return sceneIndex_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    /// Number of completed scene loads (tests and benchmarks watch it).
    int sceneLoads() const { return sceneLoads_; }
    /// Build index of the last scene load when its loader failed; -1 when it succeeded.
    int failedSceneLoad() const { return failedScene_; }

    /// Set by the harness to stop the program at the end of the frame.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Runs a component hook, logging and swallowing anything it throws.
    void safeCall(Component& c, const char* hook, const std::function<void()>& fn);
    /// Runs a no-argument hook of a component the same way (no allocation on this path).
    void callHook(Component& c, void (Component::*hook)(), const char* name);

private:
    friend class SceneObject;
    friend class Component;

    using TypeTest = bool (*)(const Component&, std::uint32_t typeSlot);
    template <class T>
    const std::vector<Component*>& lookup(bool includeInactive) const {
        return cachedLookup(detail::lookupSlot<T>(), includeInactive, &detail::TypeMatch<T>::test);
    }
    const std::vector<Component*>& cachedLookup(std::uint32_t slot, bool includeInactive, TypeTest test) const;
    /// Called on every change a scene lookup could see: objects added, moved, removed,
    /// components added or removed, objects going live or dormant.
    void sceneChanged() { ++sceneGeneration_; }

    void refreshActive(SceneObject& object, bool parentLive);
    void goLive(SceneObject& object);
    void goDormant(SceneObject& object);
    void componentEnabledChanged(Component& c);
    void enableLive(Component& c);
    void disableLive(Component& c);
    void registerUpdate(Component& c);
    void unregisterUpdate(Component& c);
    void runPhysics();
    void runStarts();
    void runUpdates(void (Component::*hook)(), const char* name);
    void runDue(std::vector<Ref<SceneObject>>& list);
    void endOfFrame();
    void destroyNow(SceneObject& object);
    void unlinkFromParent(SceneObject& object);
    void reparent(SceneObject& object, SceneObject* parent, bool keepWorld);
    void markInScene(SceneObject& object, bool inScene);
    void performSceneLoad(int index);
    void compactUpdates();

    Time time_;
    Random random_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<SceneObject*> roots_;
    std::vector<std::unique_ptr<SceneObject>> owned_;  // every object, live or detached
    std::vector<Ref<Component>> updates_;              // enabled, live components
    std::vector<Ref<Component>> starts_;               // waiting for onStart
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<SceneObject>> delayedDestroys_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    SceneLoader loader_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    int sceneLoads_ = 0;
    int failedScene_ = -1;
    bool inFrame_ = false;
    bool quit_ = false;
    int updateHoles_ = 0;
    double physicsAccumulator_ = 0;
    struct LookupCache {
        std::uint64_t generation = 0;  // sceneGeneration_ the list was made at; 0: never
        std::vector<Component*> found;
    };
    std::uint64_t sceneGeneration_ = 1;
    mutable std::vector<LookupCache> lookups_[2];  // by lookup slot; [1]: inactive included
    // Live objects by tag, answered like the component lookups (bots ask every frame).
    const std::vector<SceneObject*>& taggedObjects(std::string_view tag) const;
    struct TagCache {
        std::uint64_t generation = 0;
        std::vector<SceneObject*> found;
    };
    mutable std::map<std::string, TagCache, std::less<>> tagLookups_;
    int hookDepth_ = 0;  // hooks on the stack; the engine may still be using their objects
    struct HookScope {
        int& depth;
        explicit HookScope(int& d) : depth(d) { ++depth; }
        ~HookScope() { --depth; }
    };
    /// Outside a frame and outside every hook, destruction and scene loads happen at once;
    /// otherwise they wait for the end of the (next) frame.
    bool immediate() const { return !inFrame_ && hookDepth_ == 0; }
};

}  // namespace sky
