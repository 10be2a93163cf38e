// The tween scheduler. Tweens live in stable slots named by generational ids. While a callback
// may be running (during update(), kill() or stop()) ended slots are not reused, so a callback
// can start, kill or complete tweens freely without pulling a running function from under us.
#include <cassert>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "app/engine/log.h"
#include "app/tween/shake_points.h"
#include "app/tween/tween.h"

namespace sky::tween {
namespace {

// Slack in seconds for frame times whose sum falls slightly short of a delay or an end, which
// would otherwise cost one more frame.
constexpr double kTimeEpsilon = 1e-6;

enum class Kind { Value, Path, Shake, Call };

// One slot's contents. Scalars and vectors alike travel through from, to, get and set as a vec4; a
// path uses path and setPath instead, and a delayed call uses only def.
struct Tween {
    // Starts at 1 because a TweenId with generation 0 never names a tween.
    std::uint32_t generation = 1;
    bool live = false;
    bool fresh = false;  // created inside the current update(): first update is the next one
    bool started = false;
    Kind kind = Kind::Call;
    TweenDef def;
    // Counts from creation and so includes the delay; a double limits the drift of many small
    // additions.
    double elapsed = 0;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;
    std::shared_ptr<const PathSampler> path;
    std::function<void(glm::vec3, glm::vec3)> setPath;
    std::vector<glm::vec2> shakeOffsets;
    bool snapping = false;
};

// The negated comparisons also catch NaN, which a plain `< 0` test would let through into the
// timing arithmetic.
void sanitise(TweenDef& def) {
    if (!(def.duration >= 0) || !(def.delay >= 0)) {
        log::warn("tween: negative or invalid duration " + std::to_string(def.duration) +
                  " / delay " + std::to_string(def.delay) + " taken as 0");
        if (!(def.duration >= 0))
            def.duration = 0;
        if (!(def.delay >= 0))
            def.delay = 0;
    }
    if (def.loops == 0)
        def.loops = 1;
    if (def.loops < kLoopForever) {
        log::warn("tween: loop count " + std::to_string(def.loops) + " taken as forever");
        def.loops = kLoopForever;
    }
}

}  // namespace

struct TweenSystem::Impl {
    std::deque<Tween> slots;
    std::vector<std::uint32_t> freeSlots;
    // Ended slots whose callbacks may still be on the call stack. flush() moves them to freeSlots
    // once busy is back to 0.
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::uint32_t> freshSlots;
    // A counter rather than a flag, because callbacks may call kill() or stop() from inside
    // update() and each level must undo only its own increment.
    int busy = 0;  // > 0 while callbacks may run
    int active = 0;
    bool updating = false;
    detail::ShakeRandom random;

    TweenId add(Tween tween);
    bool isAlive(const Tween& t) const { return !t.def.alive || t.def.alive(); }
    void step(std::uint32_t index, float dt);
    bool begin(std::uint32_t index);
    void write(std::uint32_t index, long long cycle, double local);
    void finish(std::uint32_t index);
    void end(std::uint32_t index);
    void flush();
    long long finalCycle(const Tween& t) const;
};

TweenId TweenSystem::Impl::add(Tween tween) {
    sanitise(tween.def);
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        // A deque keeps references to existing elements valid when it grows at the end, so a
        // callback that adds a tween does not break the Tween references held further up the
        // stack.
        slots.emplace_back();
    }
    Tween& slot = slots[index];
    // The slot's generation outlives its tweens; taking it over keeps ids of earlier occupants
    // stale.
    tween.generation = slot.generation;
    tween.live = true;
    tween.fresh = updating;
    slot = std::move(tween);
    if (slot.fresh)
        freshSlots.push_back(index);
    ++active;
    return {index, slot.generation};
}

// Reads the start value and runs onStart, returning false if the tween is no longer to be written.
// started is set first, so a completing kill() from inside onStart goes straight to finish()
// instead of beginning again.
bool TweenSystem::Impl::begin(std::uint32_t index) {
    Tween& t = slots[index];
    t.started = true;
    if (t.get)
        t.from = t.get();
    if (t.def.onStart) {
        auto onStart = t.def.onStart;  // a copy: the callback may end this tween
        onStart();
    }
    const Tween& after = slots[index];
    if (!after.live)
        return false;
    // onStart may have destroyed the animated object, so it is asked again before anything is
    // written to it.
    if (!isAlive(after)) {
        end(index);
        return false;
    }
    return true;
}

// Writes the value for a 0-based play number and the linear position local in [0, 1] within that
// play. Yoyo reverses odd plays before easing, so the way back retraces the same curve.
void TweenSystem::Impl::write(std::uint32_t index, long long cycle, double local) {
    Tween& t = slots[index];
    const bool backward = t.def.loopType == LoopType::Yoyo && (cycle % 2) == 1;
    const float shaped = static_cast<float>(backward ? 1.0 - local : local);
    const float increments =
        t.def.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    switch (t.kind) {
        case Kind::Value: {
            // Whole plays are added after easing. An Incremental tween from 0 to 10 with a linear
            // ease, halfway through cycle 2, has p = 2.5 and writes 25.
            const float p = applyEase(t.def.ease, shaped) + increments;
            t.set(t.from + (t.to - t.from) * p);
            break;
        }
        case Kind::Path: {
            const float p = applyEase(t.def.ease, shaped);
            const BezierPath& path = t.path->path();
            const glm::vec3 end = path.segments.empty() ? path.start : path.segments.back().end;
            // Each Incremental play shifts the whole curve by the distance from its start to its
            // last end point, so plays join up.
            const glm::vec3 offset = (end - path.start) * increments;
            const glm::vec3 dir = t.path->direction(p);
            t.setPath(t.path->position(p) + offset, backward ? -dir : dir);
            break;
        }
        case Kind::Shake: {
            // shaped is used without an ease; from holds the value read at the beginning, around
            // which the shake moves.
            glm::vec2 v = glm::vec2(t.from) + detail::shakeOffsetAt(t.shakeOffsets, shaped);
            if (t.snapping)
                v = glm::round(v);
            t.set(glm::vec4(v, 0.0f, 0.0f));
            break;
        }
        case Kind::Call:
            break;
    }
}

// The play whose end is the final value. A Yoyo of two plays ends in cycle 1, which runs backward
// and so lands on the start value. For an endless tween it is the current play: 2.5 s elapsed with
// a 0.5 s delay and 1 s duration gives cycle 2.
long long TweenSystem::Impl::finalCycle(const Tween& t) const {
    if (t.def.loops > 0)
        return t.def.loops - 1;
    if (t.def.duration <= 0)
        return 0;
    const double play = std::max(0.0, t.elapsed - t.def.delay);
    return static_cast<long long>(std::floor(play / t.def.duration));
}

void TweenSystem::Impl::finish(std::uint32_t index) {
    ++busy;
    Tween& t = slots[index];
    write(index, finalCycle(t), 1.0);
    // Moved out before end(), so the tween already counts as ended when the callback runs:
    // isActive() is false for it, and killing it from there does nothing.
    auto onComplete = std::move(slots[index].def.onComplete);
    end(index);
    if (onComplete)
        onComplete();
    --busy;
    flush();
}

// Safe to repeat on an ended slot, which clear() relies on. Raising the generation makes existing
// ids stale at once, even while the slot still waits in pendingFree.
void TweenSystem::Impl::end(std::uint32_t index) {
    Tween& t = slots[index];
    if (!t.live)
        return;
    t.live = false;
    ++t.generation;
    // Skips 0 when the counter wraps around, since that value is reserved for ids that name
    // nothing.
    if (t.generation == 0)
        t.generation = 1;
    --active;
    pendingFree.push_back(index);
    // Does nothing while busy; whoever brings busy back to 0 flushes instead.
    flush();
}

void TweenSystem::Impl::flush() {
    if (busy > 0)
        return;
    for (std::uint32_t index : pendingFree) {
        const std::uint32_t generation = slots[index].generation;
        slots[index] = Tween{};  // drops the captured callbacks now rather than at reuse
        slots[index].generation = generation;
        freeSlots.push_back(index);
    }
    pendingFree.clear();
}

// Advances one tween by one frame. The alive check comes first, so a tween whose object is gone
// ends even during its delay. One long frame may begin and finish a tween in the same call.
void TweenSystem::Impl::step(std::uint32_t index, float dt) {
    if (!isAlive(slots[index])) {
        end(index);
        return;
    }
    Tween& t = slots[index];
    t.elapsed += dt;
    if (!t.started) {
        if (t.elapsed + kTimeEpsilon < t.def.delay)
            return;
        if (!begin(index))
            return;
    }
    const Tween& now = slots[index];
    const double play = now.elapsed - now.def.delay;
    const double d = now.def.duration;
    // Zero duration finishes as soon as the delay has passed, even with endless loops, which also
    // keeps d out of the divisions below when it is 0.
    const bool done = d <= 0 || (now.def.loops > 0 && play >= d * now.def.loops - kTimeEpsilon);
    if (done) {
        finish(index);
        return;
    }
    // The epsilon lets a tween begin just before its delay is over, when play is still slightly
    // negative.
    const double clamped = std::max(0.0, play);
    const auto cycle = static_cast<long long>(std::floor(clamped / d));
    // With d = 1 and play = 2.25 this writes cycle 2 at local 0.25.
    write(index, cycle, (clamped - static_cast<double>(cycle) * d) / d);
}

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::update(float scaledDt, float unscaledDt) {
    assert(scaledDt >= 0 && unscaledDt >= 0);
    Impl& m = *impl_;
    ++m.busy;
    m.updating = true;
    // Slots appended by callbacks lie beyond this count. A callback can also fill a free slot
    // further along the loop, and the fresh flag is what keeps that one waiting for the next
    // update.
    const auto count = static_cast<std::uint32_t>(m.slots.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const Tween& t = m.slots[i];
        if (!t.live || t.fresh)
            continue;
        m.step(i, t.def.mode == UpdateMode::RealTime ? unscaledDt : scaledDt);
    }
    m.updating = false;
    for (std::uint32_t i : m.freshSlots)
        m.slots[i].fresh = false;
    m.freshSlots.clear();
    --m.busy;
    m.flush();
}

TweenId TweenSystem::tweenFloat(std::function<float()> get, std::function<void(float)> set,
                                float end, TweenDef def) {
    assert(get && set);
    Tween t;
    t.kind = Kind::Value;
    t.def = std::move(def);
    t.to = glm::vec4(end, 0, 0, 0);
    t.get = [get = std::move(get)] { return glm::vec4(get(), 0, 0, 0); };
    t.set = [set = std::move(set)](glm::vec4 v) { set(v.x); };
    return impl_->add(std::move(t));
}

TweenId TweenSystem::tweenVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                               glm::vec2 end, TweenDef def) {
    assert(get && set);
    Tween t;
    t.kind = Kind::Value;
    t.def = std::move(def);
    t.to = glm::vec4(end, 0, 0);
    t.get = [get = std::move(get)] { return glm::vec4(get(), 0, 0); };
    t.set = [set = std::move(set)](glm::vec4 v) { set(glm::vec2(v)); };
    return impl_->add(std::move(t));
}

TweenId TweenSystem::tweenVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                               glm::vec3 end, TweenDef def) {
    assert(get && set);
    Tween t;
    t.kind = Kind::Value;
    t.def = std::move(def);
    t.to = glm::vec4(end, 0);
    t.get = [get = std::move(get)] { return glm::vec4(get(), 0); };
    t.set = [set = std::move(set)](glm::vec4 v) { set(glm::vec3(v)); };
    return impl_->add(std::move(t));
}

TweenId TweenSystem::tweenPath(BezierPath path, std::function<void(glm::vec3, glm::vec3)> set,
                               TweenDef def) {
    assert(set);
    Tween t;
    t.kind = Kind::Path;
    t.def = std::move(def);
    t.path = std::make_shared<const PathSampler>(std::move(path));
    t.setPath = std::move(set);
    return impl_->add(std::move(t));
}

TweenId TweenSystem::shakeVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                               const ShakeDef& shake, TweenDef def) {
    assert(get && set);
    Tween t;
    t.kind = Kind::Shake;
    t.def = std::move(def);
    t.snapping = shake.snapping;
    // Runs before add() has corrected the definition, so a negative duration is raised to 0 here;
    // with 0.0f as the first argument, std::max turns NaN into 0 too.
    t.shakeOffsets = detail::makeShakeOffsets(shake, std::max(0.0f, t.def.duration), impl_->random);
    t.get = [get = std::move(get)] { return glm::vec4(get(), 0, 0); };
    t.set = [set = std::move(set)](glm::vec4 v) { set(glm::vec2(v)); };
    return impl_->add(std::move(t));
}

// A tween of zero duration whose onComplete is fn: step() finishes it when the delay ends and
// write() has nothing to write. A completing kill() therefore runs fn early, while a plain one
// drops it.
TweenId TweenSystem::delayedCall(float seconds, std::function<void()> fn, UpdateMode mode,
                                 std::uint64_t target, std::function<bool()> alive) {
    assert(fn);
    Tween t;
    t.kind = Kind::Call;
    t.def.duration = 0;
    t.def.delay = seconds;
    t.def.mode = mode;
    t.def.target = target;
    t.def.alive = std::move(alive);
    t.def.onComplete = std::move(fn);
    return impl_->add(std::move(t));
}

bool TweenSystem::isActive(TweenId id) const {
    if (id.generation == 0 || id.index >= impl_->slots.size())
        return false;
    const Tween& t = impl_->slots[id.index];
    return t.live && t.generation == id.generation;
}

void TweenSystem::kill(TweenId id, bool complete) {
    if (!isActive(id))
        return;
    Impl& m = *impl_;
    ++m.busy;
    // A dead object rules out completion, so the tween ends without a write or a callback.
    // Otherwise one still in its delay must pass through begin() first to have a start value.
    if (!complete || !m.isAlive(m.slots[id.index])) {
        m.end(id.index);
    } else if (m.slots[id.index].started || m.begin(id.index)) {
        m.finish(id.index);
    }
    --m.busy;
    m.flush();
}

int TweenSystem::stop(std::uint64_t target, bool complete) {
    if (target == 0)
        return 0;  // 0 means "no target", not "every untargeted tween"
    // Ids are collected before anything is killed, so tweens that completion callbacks start with
    // the same target are left running. The generation in each id also exposes a slot that has
    // been reused in the meantime.
    std::vector<TweenId> matches;
    for (std::uint32_t i = 0; i < impl_->slots.size(); ++i) {
        const Tween& t = impl_->slots[i];
        if (t.live && t.def.target == target)
            matches.push_back({i, t.generation});
    }
    int ended = 0;
    for (TweenId id : matches) {
        if (!isActive(id))
            continue;  // an earlier completion callback ended it already
        kill(id, complete);
        ++ended;
    }
    return ended;
}

void TweenSystem::clear() {
    Impl& m = *impl_;
    // Holds back the release of slots until the loop is over; inside a callback the outer busy
    // level delays it further, until that callback has returned.
    ++m.busy;
    for (std::uint32_t i = 0; i < m.slots.size(); ++i)
        m.end(i);
    --m.busy;
    m.flush();
}

int TweenSystem::activeCount() const {
    return impl_->active;
}

void TweenSystem::seed(std::uint64_t value) {
    impl_->random.seed(value);
}

}  // namespace sky::tween
