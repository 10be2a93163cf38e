#include "app/engine/ref.h"

#include <cassert>

#include "app/engine/slot_pool.h"

namespace sky {

namespace {

SlotPool<Identified*, ObjectId>& pool() {
    static SlotPool<Identified*, ObjectId> p;
    return p;
}

}  // namespace

ObjectId ObjectRegistry::issue(Identified* thing) {
    return pool().insert(thing);
}

void ObjectRegistry::retire(ObjectId id) {
    [[maybe_unused]] const bool erased = pool().erase(id);
    assert(erased);
}

Identified* ObjectRegistry::lookup(ObjectId id) {
    Identified* const* thing = pool().get(id);
    return thing ? *thing : nullptr;
}

}  // namespace sky
