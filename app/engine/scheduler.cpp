/*
 * Runs coroutines owned by components, and delayed calls, against the world's clocks. start()
 * makes a record and resumes it up to its first wait, whose awaiter calls arm() to store the
 * suspended frame and what it waits for. resumeFrame() and resumePhysics() later resume the
 * records that are due. Finished or stopped records are only marked, and sweep() frees them once
 * no sequence is on the stack. The awaiters find the running record through gCurrent.
 */
#include "app/engine/scheduler.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "app/engine/log.h"
#include "app/engine/scene_object.h"
#include "app/engine/world.h"

namespace sky {
namespace {
SequenceRecord* gCurrent = nullptr;
// Slack for rounding: ten frames of 0.1 add up to just under 1.0, and without it a one-second wait
// would take an eleventh.
constexpr double kEpsilon = 1e-9;
}  // namespace

SequenceRecord* Scheduler::current() { return gCurrent; }

Scheduler::~Scheduler() {
    // Frames are destroyed before the records leave, while the scheduler still exists.
    for (auto& r : records_) r->root = Sequence();
}

SequenceId Scheduler::start(Component& owner, Sequence sequence) {
    if (sequence.done()) return 0;
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextId_++;
    rec->owner = &owner;
    rec->root = std::move(sequence);
    rec->root.handle().promise().record = rec.get();
    rec->waiting = rec->root.handle();
    SequenceRecord& r = *rec;
    records_.push_back(std::move(rec));
    // Copied now, since sweep() may free the record if the sequence ends before its first wait.
    SequenceId id = r.id;
    resume(r);  // runs at once up to its first wait
    sweep();
    return id;
}

void Scheduler::resume(SequenceRecord& rec) {
    // A running sequence may start another, so the outer record is put back afterwards.
    SequenceRecord* saved = gCurrent;
    gCurrent = &rec;
    rec.running = true;
    // Emptied before resuming; the next wait fills it again through arm(). A sequence that ends
    // leaves it empty.
    auto h = std::exchange(rec.waiting, {});
    h.resume();
    rec.running = false;
    gCurrent = saved;
    if (rec.root.done()) {
        auto& p = rec.root.handle().promise();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Component* c = rec.owner.get();
                log::error(std::string("timed sequence of ") +
                           (c ? std::string(c->typeName()) + " on '" + c->object().name() + "'"
                              : std::string("a destroyed component")) +
                           " threw: " + e.what());
            } catch (...) {
                log::error("timed sequence threw a non-standard exception");
            }
        }
        // A finished sequence leaves by the same path as a stopped one.
        rec.stopRequested = true;
    }
}

void Scheduler::arm(SequenceRecord& rec, std::coroutine_handle<> h, WaitKind kind,
                    double seconds, std::function<bool()> condition) {
    const Time& t = world_.time();
    // This may be a nested sequence's frame, so resuming continues there and not at the root.
    rec.waiting = h;
    rec.kind = kind;
    rec.armedFrame = t.frameCount;
    rec.armedStep = physicsSteps_;
    rec.condition = std::move(condition);
    if (kind == WaitKind::GameSeconds) rec.until = t.time + seconds;
    if (kind == WaitKind::RealSeconds) rec.until = t.realTime + seconds;
}

bool Scheduler::due(const SequenceRecord& rec) const {
    if (!rec.waiting || rec.stopRequested) return false;
    const Time& t = world_.time();
    // Even a wait of zero seconds therefore lasts until a later frame.
    if (rec.armedFrame >= t.frameCount) return false;  // never in the frame that armed it
    switch (rec.kind) {
        case WaitKind::GameSeconds: return t.time + kEpsilon >= rec.until;
        case WaitKind::RealSeconds: return t.realTime + kEpsilon >= rec.until;
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: return !rec.condition || rec.condition();
        // These are resumed by resumePhysics() alone.
        case WaitKind::PhysicsStep: return false;
    }
    return false;
}

void Scheduler::resumeFrame() {
    // Records started during this pass run from their own start; only those present at the
    // beginning are considered, so a sequence never runs twice in one pass.
    std::size_t n = records_.size();
    for (std::size_t i = 0; i < n && i < records_.size(); ++i) {
        // The record sits behind a unique_ptr, so this reference survives records_ growing while
        // the sequence runs.
        SequenceRecord& rec = *records_[i];
        bool ready = false;
        try {
            ready = due(rec);
        } catch (const std::exception& e) {
            log::error(std::string("wait condition threw: ") + e.what());
            // A throwing condition ends its own sequence; the pass goes on with the others.
            rec.stopRequested = true;
        }
        if (ready) resume(rec);
    }
    sweep();

    const Time& t = world_.time();
    std::vector<Call> dueCalls;
    auto isDue = [&](const Call& c) {
        if (c.armedFrame >= t.frameCount) return false;
        double now = c.realTime ? t.realTime : t.time;
        return now + kEpsilon >= c.at;
    };
    for (auto& c : calls_) {
        // Due calls are moved out before any of them runs, so a call may schedule or cancel others
        // without disturbing this walk.
        if (isDue(c)) dueCalls.push_back(std::move(c));
    }
    std::erase_if(calls_, [](const Call& c) { return !c.fn; });
    // Calls due at 1.2 and 1.1 in one frame run 1.1 first; equal times keep the order they were
    // scheduled in.
    std::stable_sort(dueCalls.begin(), dueCalls.end(),
                     [](const Call& a, const Call& b) { return a.at < b.at; });
    for (auto& c : dueCalls) {
        // Looked up just before each call, because an earlier one may have destroyed this owner.
        Component* owner = c.owner.get();
        if (!owner) continue;  // owner destroyed: the call is skipped
        world_.safeCall(*owner, "delayed call", c.fn);
    }
}

void Scheduler::resumePhysics() {
    // Counted up first: a wait armed at step 4 is due at step 5, and one armed again during this
    // pass stores 5 and waits for step 6.
    ++physicsSteps_;
    std::size_t n = records_.size();
    for (std::size_t i = 0; i < n && i < records_.size(); ++i) {
        SequenceRecord& rec = *records_[i];
        if (rec.waiting && !rec.stopRequested && rec.kind == WaitKind::PhysicsStep &&
            rec.armedStep < physicsSteps_) {
            resume(rec);
        }
    }
    sweep();
}

void Scheduler::sweep() {
    if (gCurrent) return;  // never free frames while a sequence is on the stack
    for (std::size_t i = 0; i < records_.size();) {
        if (records_[i]->stopRequested && !records_[i]->running) {
            // Taken off the list before its frames die, so destructors that reach the scheduler do
            // not meet a half-destroyed record.
            auto rec = std::move(records_[i]);
            records_.erase(records_.begin() + static_cast<long>(i));
            rec->root = Sequence();  // destroys the whole chain of frames
        } else {
            ++i;
        }
    }
}

void Scheduler::stop(SequenceId id) {
    for (auto& r : records_) {
        // Only marks it: a sequence that stops itself runs on to its next wait, is not resumed
        // again, and is freed by a later sweep.
        if (r->id == id) r->stopRequested = true;
    }
    sweep();
}

void Scheduler::stopOwned(const Component& owner) {
    for (auto& r : records_) {
        if (r->owner.id() == owner.id()) r->stopRequested = true;
    }
    sweep();
}

CallId Scheduler::invoke(Component& owner, double delay, std::function<void()> fn,
                         bool realTime) {
    const Time& t = world_.time();
    // Sequences and calls share one counter, so their ids do not collide.
    CallId id = nextId_++;
    // A negative delay counts as zero, and the stored frame number keeps the call from running in
    // the frame that made it.
    calls_.push_back({id, &owner, (realTime ? t.realTime : t.time) + std::max(0.0, delay),
                      t.frameCount, realTime, std::move(fn)});
    return id;
}

void Scheduler::cancelCall(CallId id) {
    std::erase_if(calls_, [id](const Call& c) { return c.id == id; });
}

void Scheduler::cancelCalls(const Component& owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.owner.id() == owner.id(); });
}

// --- coroutine plumbing -----------------------------------------------------------------

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto cont = h.promise().continuation;
    // Returning the parent's handle resumes it directly when a nested sequence ends; a root has
    // none, so control returns to resume().
    return cont ? cont : std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    // The nested sequence runs under its parent's record, so one record covers the whole chain,
    // and stopping it stops them all.
    handle_.promise().record = Scheduler::current();
    return handle_;
}

void Sequence::await_resume() {
    // Passes a nested failure to the awaiting parent, which may catch it; resume() logs what
    // reaches the root.
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    SequenceRecord* rec = Scheduler::current();
    assert(rec && "timed waits only inside a sequence started by a component");
    Component* owner = rec->owner.get();
    assert(owner);
    owner->world().scheduler().arm(*rec, h, kind, seconds, std::move(condition));
}

}  // namespace sky
