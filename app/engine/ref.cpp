#include "app/engine/ref.h"

#include <cassert>

namespace sky {

std::vector<Registry::Slot>& Registry::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty so index 0 never resolves
    return s;
}

std::vector<std::uint32_t>& Registry::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

ObjectId Registry::issue(Identified* thing) {
    auto& s = slots();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].thing = thing;
    return {index, s[index].generation};
}

void Registry::retire(ObjectId id) {
    auto& s = slots();
    assert(id.index < s.size() && s[id.index].generation == id.generation);
    s[id.index].thing = nullptr;
    ++s[id.index].generation;
    if (s[id.index].generation == 0) s[id.index].generation = 1;
    freeList().push_back(id.index);
}

Identified* Registry::lookup(ObjectId id) {
    auto& s = slots();
    if (id.generation == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.thing : nullptr;
}

}  // namespace sky
