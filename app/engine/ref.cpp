/*
 * Keeps the table behind object ids: issue() fills a slot, lookup() checks it and retire() frees
 * it.
 */
#include "app/engine/ref.h"

#include <cassert>

#include "app/engine/slot_pool.h"

namespace sky {

namespace {

SlotPool<Identified*, ObjectId>& pool() {
    static SlotPool<Identified*, ObjectId> p;
    return p;
}

ReservedIds*& reserved() {
    static ReservedIds* r = nullptr;
    return r;
}

}  // namespace

ObjectId ObjectRegistry::issue(Identified* thing) {
    if (ReservedIds* r = reserved(); r && r->used < r->ids.size()) {
        const ObjectId id = r->ids[r->used++];
        // The reserved slot holds a null pointer, which lookup() reports as nothing; filling it
        // brings the id to life unchanged.
        Identified** slot = pool().get(id);
        assert(slot && !*slot && "a reserved id was retired or taken twice");
        *slot = thing;
        return id;
    }
    return pool().insert(thing);
}

ObjectRegistry::UseReserved::UseReserved(ReservedIds& ids) : saved_(reserved()) { reserved() = &ids; }

ObjectRegistry::UseReserved::~UseReserved() { reserved() = saved_; }

void ObjectRegistry::retire(ObjectId id) {
    // The erase stays outside the assert, so it still runs when NDEBUG removes the check.
    [[maybe_unused]] const bool erased = pool().erase(id);
    assert(erased);
}

Identified* ObjectRegistry::lookup(ObjectId id) {
    Identified* const* thing = pool().get(id);
    return thing ? *thing : nullptr;
}

}  // namespace sky
