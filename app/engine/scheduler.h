// Internal: the scheduler behind timed sequences and delayed calls. Components reach it
// through their own startSequence / invokeAfter operations.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/engine/component.h"
#include "app/engine/sequence.h"

namespace sky {

struct SequenceRecord {
    SequenceId id = 0;
    Ref<Component> owner;
    Sequence root;
    std::coroutine_handle<> waiting;
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    std::function<bool()> condition;
    long long armedFrame = 0;
    int armedStep = 0;
    bool running = false;
    bool stopRequested = false;
};

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    SequenceId start(Component& owner, Sequence sequence);
    void stop(SequenceId id);
    void stopOwned(const Component& owner);
    /// Phase 5: sequences whose wait is over, then delayed calls that are due.
    void resumeFrame();
    /// After each physics step: sequences waiting for it.
    void resumePhysics();

    CallId invoke(Component& owner, double delay, std::function<void()> fn, bool realTime);
    void cancelCall(CallId id);
    void cancelCalls(const Component& owner);

    std::size_t activeSequences() const { return records_.size(); }
    /// The record being resumed; timed waits register on it.
    static SequenceRecord* current();
    /// Arms a wait on the running record (called by WaitAwaiter).
    void arm(SequenceRecord& rec, std::coroutine_handle<> h, WaitKind kind, double seconds,
             std::function<bool()> condition);

private:
    struct Call {
        CallId id;
        Ref<Component> owner;
        double at;
        long long armedFrame;
        bool realTime;
        std::function<void()> fn;
    };
    void resume(SequenceRecord& rec);
    bool due(const SequenceRecord& rec) const;
    void sweep();

    World& world_;
    std::vector<std::unique_ptr<SequenceRecord>> records_;
    std::vector<Call> calls_;
    SequenceId nextId_ = 1;
    int physicsSteps_ = 0;
};

}  // namespace sky
