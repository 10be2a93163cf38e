/*
 * Owns the scene objects and drives them through creation, activation, frames, destruction and
 * scene loads. An object sits in owned_ from creation until destroyNow(); attaching it links it
 * under a parent or into roots_, and refreshActive() then takes it live or dormant and calls the
 * component hooks. A frame runs physics steps, first starts, updates, sequences, tweens, late
 * updates and rendering, then drains the destroy queues and performs a pending scene load. Hooks
 * may change the scene while a list is being walked, so many loops work on copies, on queues moved
 * aside, or on slots that are emptied now and compacted later.
 */
#include "app/engine/world.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "app/engine/log.h"
#include "app/engine/scheduler.h"

namespace sky {

World::World() : scheduler_(std::make_unique<Scheduler>(*this)) {}

World::~World() {
    // Destroying objects calls into the scheduler, so the scene has to go while the scheduler
    // still exists.
    clear();
    scheduler_.reset();
}

// Walks a copy of the roots because each destroyNow() unlinks its object from roots_; the second
// loop takes whatever was never part of the scene.
void World::clear() {
    // Tear the scene down with the usual events so components can let go of resources.
    for (auto* r : std::vector<SceneObject*>(roots_)) destroyNow(*r);
    while (!owned_.empty()) destroyNow(*owned_.back());
}

// --- creation and hierarchy ------------------------------------------------------------------

SceneObject& World::createDetached(std::string name) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    // Remembering the position lets destroyNow() remove the object without searching owned_.
    ref.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(obj));
    return ref;
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    SceneObject& obj = createDetached(std::move(name));
    attach(obj, parent);
    return obj;
}

void World::markInScene(SceneObject& object, bool inScene) {
    object.inScene_ = inScene;
    for (auto* c : object.children_) markInScene(*c, inScene);
}

void World::attach(SceneObject& object, SceneObject* parent) {
    assert(!object.inScene_ || object.parent_ != parent);
    if (parent) parent->buildContent();  // a child added later comes after the content's own
    unlinkFromParent(object);
    object.parent_ = parent;
    // A null parent always means a scene root here, even for an object that was detached until
    // now.
    bool inScene = parent ? parent->inScene_ : true;
    if (parent) {
        parent->children_.push_back(&object);
    } else {
        roots_.push_back(&object);
    }
    // Has to come before refreshActive(), which treats an object outside the scene as not live.
    markInScene(object, inScene);
    object.transform_.touch();
    sceneChanged();
    refreshActive(object, parent ? parent->liveActive_ : true);
}

void World::reparent(SceneObject& object, SceneObject* parent, bool keepWorld) {
    if (parent) parent->buildContent();
    // World position and rotation depend on the old parent, so they are read before unlinking.
    // With plain parents, a child at world x 7 moved under a parent at x 10 gets local x -3. World
    // scale is not preserved.
    glm::vec3 pos = object.transform().position();
    glm::quat rot = object.transform().rotation();
    bool wasInScene = object.inScene_;
    unlinkFromParent(object);
    object.parent_ = parent;
    // Without a new parent the object keeps its scene membership: a detached one stays detached
    // and is not added to roots_, unlike in attach().
    bool inScene = parent ? parent->inScene_ : wasInScene;
    if (parent) {
        parent->children_.push_back(&object);
    } else if (inScene) {
        roots_.push_back(&object);
    }
    markInScene(object, inScene);
    object.transform_.touch();
    sceneChanged();
    if (keepWorld) {
        object.transform().setPosition(pos);
        object.transform().setRotation(rot);
    }
    refreshActive(object, parent ? parent->liveActive_ : inScene);
}

void World::unlinkFromParent(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &object);
    if (it != list.end()) list.erase(it);
    object.parent_ = nullptr;
    // Losing the parent changes the world matrix though no local value changed, so the stamp has
    // to be advanced explicitly.
    object.transform_.touch();
    sceneChanged();
}

// --- activation ------------------------------------------------------------------------------

void World::refreshActive(SceneObject& object, bool parentLive) {
    // An object is live only if its parent is, its own active flag is set and it belongs to the
    // scene.
    bool live = parentLive && object.active_ && object.inScene_;
    if (live == object.liveActive_) {
        // An object that stays live still passes the check on, since a child below may have
        // changed; below one that stays dormant there is nothing to wake.
        if (live) {
            for (auto* c : std::vector<SceneObject*>(object.children_)) refreshActive(*c, true);
        }
        return;
    }
    if (live) {
        goLive(object);
    } else {
        goDormant(object);
    }
}

// Going live runs parents first: each component is created, then enabled, before the
// children are visited; the first-frame call waits for phase 3 of the next frame.
void World::goLive(SceneObject& object) {
    object.buildContent();  // built while still inactive, so its events follow the usual order
    if (object.liveActive_ || !object.active_ || !object.inScene_ || (object.parent_ && !object.parent_->liveActive_))
        return;  // the build changed what it was about
    object.liveActive_ = true;
    sceneChanged();
    // Walks by index because a hook may add components, which could invalidate iterators; the
    // added ones are reached by this same loop.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!object.liveActive_) return;  // a hook deactivated its own object
        if (!c.created_) {
            // Set before the call, so onCreated is not repeated if the hook switches its object
            // off and on again.
            c.created_ = true;
            callHook(c, &Component::onCreated, "onCreated");
        }
        // The hook may already have enabled or disabled the component, so all three flags are read
        // afresh.
        if (object.liveActive_ && c.enabled_ && !c.liveEnabled_) enableLive(c);
    }
    for (auto* ch : std::vector<SceneObject*>(object.children_)) {
        // A sibling's hook may have moved this child elsewhere, in which case its new parent
        // decides about it.
        if (object.liveActive_ && ch->parent_ == &object) refreshActive(*ch, true);
    }
}

// Going dormant runs children first; sequences of the object's components end here.
void World::goDormant(SceneObject& object) {
    for (auto* ch : std::vector<SceneObject*>(object.children_)) {
        if (ch->liveActive_) goDormant(*ch);
    }
    // Cleared before the onDisabled calls, so a hook that toggles enabled flags cannot bring a
    // component live again through componentEnabledChanged().
    object.liveActive_ = false;
    sceneChanged();
    for (auto& c : object.components_) {
        if (c->liveEnabled_) disableLive(*c);
        // Sequences stop even for components that were already disabled, because disabling alone
        // does not end them. Delayed calls are not cancelled here, only on destruction.
        scheduler_->stopOwned(*c);
    }
}

// On a dormant object only the flag is kept, and goLive() acts on it later. Comparing with
// liveEnabled_ makes a repeated call do nothing.
void World::componentEnabledChanged(Component& c) {
    if (!c.object_->liveActive_) return;
    if (c.enabled_ && !c.liveEnabled_) enableLive(c);
    if (!c.enabled_ && c.liveEnabled_) disableLive(c);
}

void World::enableLive(Component& c) {
    c.liveEnabled_ = true;
    registerUpdate(c);
    // Toggling a component on, off and on before its first start leaves a single entry in starts_.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        starts_.push_back(&c);
    }
    // The hook comes last, so that if it disables its own component, disableLive() finds the
    // update slot and flags already in place.
    callHook(c, &Component::onEnabled, "onEnabled");
}

void World::disableLive(Component& c) {
    c.liveEnabled_ = false;
    unregisterUpdate(c);
    callHook(c, &Component::onDisabled, "onDisabled");
}

void World::registerUpdate(Component& c) {
    // A slot of -1 means not registered. Components are updated in registration order, so one that
    // is disabled and enabled again moves to the end.
    if (c.updateSlot_ >= 0 || !c.wantsUpdate()) return;
    c.updateSlot_ = static_cast<int>(updates_.size());
    updates_.push_back(&c);
}

void World::unregisterUpdate(Component& c) {
    if (c.updateSlot_ < 0) return;
    // Emptying the slot instead of erasing it keeps the other components' updateSlot_ values right
    // and lets runUpdates() go on walking the list.
    updates_[static_cast<std::size_t>(c.updateSlot_)].reset();
    c.updateSlot_ = -1;
    ++updateHoles_;
}

void World::compactUpdates() {
    if (updateHoles_ == 0) return;
    std::erase_if(updates_, [](const Ref<Component>& r) { return !r; });
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        // Survivors have moved down, so their slots are renumbered: in A, hole, C the slot of C
        // goes from 2 to 1.
        updates_[i]->updateSlot_ = static_cast<int>(i);
    }
    updateHoles_ = 0;
}

// --- calls -----------------------------------------------------------------------------------

namespace {

// Logs the exception being handled as "TYPE on 'OBJECT' threw in HOOK: WHAT".
void reportThrow(Component& c, const char* hook) {
    std::string line = std::string(c.typeName()) + " on '" + c.object().name() + "' threw in " + hook;
    try {
        // Rethrows the exception the caller is still handling, to get at its text. It may only run
        // inside a catch block, since a bare throw with no active exception ends the program.
        // Anything not derived from std::exception is logged without a text.
        throw;
    } catch (const std::exception& e) {
        line += std::string(": ") + e.what();
    } catch (...) {
    }
    log::error(line);
}

}  // namespace

void World::safeCall(Component& c, const char* hook, const std::function<void()>& fn) {
    HookScope scope(hookDepth_);
    try {
        fn();
    } catch (...) {
        reportThrow(c, hook);
    }
}

// An exception stops here and is logged, so one failing component does not cut short the frame for
// the others.
void World::callHook(Component& c, void (Component::*hook)(), const char* name) {
    HookScope scope(hookDepth_);
    try {
        (c.*hook)();
    } catch (...) {
        reportThrow(c, name);
    }
}

// --- the frame -------------------------------------------------------------------------------

void World::frame(double realSeconds) {
    inFrame_ = true;
    // A 2 second hitch counts as a third of a second of frame time, and a negative value as 0,
    // while realTime below still advances by the full 2 seconds.
    double raw = std::clamp(realSeconds, 0.0, Time::kMaxFrameTime);
    time_.unscaledDeltaTime = raw;
    time_.deltaTime = raw * time_.timeScale;
    time_.realTime += realSeconds > 0 ? realSeconds : 0;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto* s : systems_) s->beginFrame(*this);
    runPhysics();
    // Comes before the updates so that a component enabled earlier gets onStart ahead of its first
    // onUpdate; runUpdates() skips those not yet started.
    runStarts();
    runUpdates(&Component::onUpdate, "onUpdate");
    scheduler_->resumeFrame();
    for (auto* s : systems_) s->advanceTweens(*this);
    runUpdates(&Component::onLateUpdate, "onLateUpdate");
    for (auto* s : systems_) s->render(*this);
    // Whatever is still queued for destruction is drawn once more, as the queues are drained after
    // rendering.
    endOfFrame();
    inFrame_ = false;
}

void World::runPhysics() {
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    double savedDelta = time_.deltaTime;
    // Whole steps are taken and the rest is carried over: a delta of 0.05 gives two steps and
    // leaves 0.01. The small tolerance lets a sum that rounding left just under 0.02 count as a
    // full step.
    while (physicsAccumulator_ + 1e-9 >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        time_.inPhysicsStep = true;
        // Hooks, systems and resumed sequences read the fixed step as deltaTime during the step;
        // the frame's own value is put back afterwards.
        time_.deltaTime = Time::kFixedStep;
        time_.fixedTime += Time::kFixedStep;
        runUpdates(&Component::onFixedUpdate, "onFixedUpdate");
        for (auto* s : systems_) s->physicsStep(*this, Time::kFixedStep);
        scheduler_->resumePhysics();
        time_.inPhysicsStep = false;
        time_.deltaTime = savedDelta;
    }
    // Past the cap the backlog is dropped: a long hitch never turns into a flood of steps.
    if (steps == Time::kMaxStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, Time::kFixedStep);
}

void World::runStarts() {
    // An onStart may bring further components live; these start in a later round of the same
    // frame. After four rounds the rest wait for the next frame, so a chain of spawns cannot hang
    // this one.
    for (int round = 0; round < 4 && !starts_.empty(); ++round) {
        // Moved aside because hooks append to starts_ during the loop.
        auto pending = std::move(starts_);
        starts_.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is dropped; with startQueued_ cleared, enabling
            // it again queues it anew.
            if (c->started_ || !c->liveEnabled_) continue;
            c->started_ = true;
            callHook(*c, &Component::onStart, "onStart");
        }
    }
}

void World::runUpdates(void (Component::*hook)(), const char* name) {
    // The count is fixed up front, so components registered during the pass wait for the next one.
    // Those unregistered meanwhile leave an empty slot and are skipped.
    std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i].get();
        if (!c || !c->started_ || !c->liveEnabled_) continue;
        callHook(*c, hook, name);
    }
    compactUpdates();
}

void World::removeSystem(EngineSystem* system) { std::erase(systems_, system); }

// --- destruction and scene loads ---------------------------------------------------------

void World::destroy(SceneObject& object, double delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds > 0) {
        // A second request never postpones the first: the earliest time holds.
        double at = time_.time + delaySeconds;
        // A negative destroyAt_ means no time is set. At time 10, a delay of 5 sets 15, a
        // following delay of 2 moves it to 12, and a delay of 10 is then ignored.
        if (object.destroyAt_ >= 0 && object.destroyAt_ <= at) return;
        if (object.destroyAt_ < 0) delayedDestroys_.push_back(&object);
        object.destroyAt_ = at;
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
    // When immediate() holds, the object is already gone on return and the caller's reference must
    // not be used.
    if (immediate()) endOfFrame();
}

void World::destroy(Component& component) {
    componentDestroyQueue_.push_back(&component);
    if (immediate()) endOfFrame();
}

void World::endOfFrame() {
    for (auto& ref : delayedDestroys_) {
        // Delays are measured in game time, so they do not run down while timeScale is 0.
        if (ref && !ref->destroyPending_ && time_.time + 1e-9 >= ref->destroyAt_) {
            ref->destroyPending_ = true;
            destroyQueue_.push_back(ref);
        }
    }
    std::erase_if(delayedDestroys_, [](const Ref<SceneObject>& r) { return !r || r->destroyPending_; });
    // Destroy hooks may queue more destructions; keep going until the queue is empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            // An object queued together with its ancestor may already be gone by its turn, hence
            // the check.
            if (ref) destroyNow(*ref);
        }
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->liveEnabled_) disableLive(*c);
            scheduler_->stopOwned(*c);
            scheduler_->cancelCalls(*c);
            // onDestroyed is paired with onCreated: a component that never went live gets neither.
            if (c->created_) callHook(*c, &Component::onDestroyed, "onDestroyed");
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            sceneChanged();
        }
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a scene requested during the load is kept as a new request.
        pendingScene_ = -1;
        performSceneLoad(index);
    }
}

void World::destroyNow(SceneObject& object) {
    object.pending_.reset();  // content never built is not built to be destroyed
    // Puts the whole subtree to sleep first, so its onDisabled hooks run before the first
    // onDestroyed. Systems are told next, while the components still exist.
    if (object.liveActive_) goDormant(object);
    for (auto* s : systems_) s->objectDestroyed(*this, object);
    // Children go first, each with its own destroyed events.
    for (auto* ch : std::vector<SceneObject*>(object.children_)) destroyNow(*ch);
    for (auto& c : object.components_) {
        scheduler_->stopOwned(*c);
        scheduler_->cancelCalls(*c);
        if (c->created_) callHook(*c, &Component::onDestroyed, "onDestroyed");
    }
    unlinkFromParent(object);
    for (auto& c : object.components_) unregisterUpdate(*c);
    object.components_.clear();
    sceneChanged();
    // Read only now, because destroying the children may have moved this object within owned_.
    std::size_t idx = object.ownedIndex_;
    assert(idx < owned_.size() && owned_[idx].get() == &object);
    // The last object fills the gap, which avoids shifting the rest: removing index 1 of 5 moves
    // the object at 4 to 1 and updates its index. The object itself is freed by pop_back().
    if (idx + 1 != owned_.size()) {
        std::swap(owned_[idx], owned_.back());
        owned_[idx]->ownedIndex_ = idx;
    }
    owned_.pop_back();
}

void World::loadScene(int buildIndex) {
    // A later request replaces an earlier one that has not been carried out yet.
    pendingScene_ = buildIndex;
    if (immediate()) endOfFrame();
}

void World::performSceneLoad(int index) {
    for (auto* r : std::vector<SceneObject*>(roots_)) {
        if (!r->survives_) destroyNow(*r);
    }
    // Detached leftovers of the old scene (templates being built, unused copies) go too.
    for (std::size_t i = owned_.size(); i-- > 0;) {
        // Destroying one object also removes its children, so owned_ can shrink by several entries
        // and the index is checked again.
        if (i < owned_.size() && !owned_[i]->inScene_ && !owned_[i]->parent_) destroyNow(*owned_[i]);
    }
    compactUpdates();
    sceneIndex_ = index;
    ++sceneLoads_;
    failedScene_ = -1;
    // The old scene is already gone and sceneIndex_ already names the new one, even if the loader
    // fails; failedScene_ records that case.
    if (loader_ && !loader_(*this, index)) {
        failedScene_ = index;
        log::error("scene " + std::to_string(index) + " could not be loaded");
    } else {
        log::info("scene " + std::to_string(index) + " loaded");
    }
}

// --- lookups ---------------------------------------------------------------------------------

const std::vector<Component*>& World::cachedLookup(std::uint32_t slot, bool includeInactive, TypeTest test) const {
    auto& table = lookups_[includeInactive ? 1 : 0];
    if (slot >= table.size()) table.resize(slot + 1);
    LookupCache& cache = table[slot];
    // The list is reused until the scene generation moves on. Callers get a reference to the cache
    // itself, which a later lookup may rewrite.
    if (cache.generation == sceneGeneration_) return cache.found;
    // The same walk as SceneObject::collectComponentsInChildren: parents first, roots in order.
    cache.found.clear();
    std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o->pending_) continue;  // not built: not part of the scene yet
        if (includeInactive || o->liveActive_) {
            for (auto& c : o->components_) {
                if (test(*c, c->typeSlot_)) cache.found.push_back(c.get());
            }
        }
        // Pushed in reverse because the stack pops the last entry first, so children come out in
        // their own order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    cache.generation = sceneGeneration_;
    return cache.found;
}

// Visits dormant objects too, parents first. The stack holds plain pointers, so fn must not
// destroy objects; children it adds to the visited object are still reached.
void World::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->pending_) continue;
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

const std::vector<SceneObject*>& World::taggedObjects(std::string_view tag) const {
    auto it = tagLookups_.find(tag);
    if (it == tagLookups_.end()) it = tagLookups_.emplace(std::string(tag), TagCache{}).first;
    TagCache& cache = it->second;
    if (cache.generation == sceneGeneration_) return cache.found;
    cache.found.clear();
    forEachObject([&](SceneObject& o) {
        // Only live objects count, and a tag without any gets an empty list that is cached as
        // well.
        if (o.liveActive_ && o.tag_ == tag) cache.found.push_back(&o);
    });
    cache.generation = sceneGeneration_;
    return cache.found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    const auto& found = taggedObjects(tag);
    return found.empty() ? nullptr : found.front();
}

// Returns a copy, which stays unchanged when later scene changes rebuild the cached list.
std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    return taggedObjects(tag);
}

SceneObject* World::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto* r : roots_) {
        if (r->name_ == first) {
            if (slash == std::string_view::npos) return r;
            // Several roots may share a name, so a miss below one goes on to the next. For
            // "/Car/Wheel" each root named Car is searched for "Wheel".
            if (auto* f = r->find(path.substr(slash + 1))) return f;
        }
    }
    return nullptr;
}

SceneObject* World::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        // Keeps the first match in walk order, dormant objects included; the walk has no early
        // exit and runs to the end.
        if (!found && o.name_ == name) found = &o;
    });
    return found;
}

}  // namespace sky
