/*
 * Hands out dense indexes for per-type tables.
 */
#include "app/engine/component_types.h"

#include <typeindex>
#include <unordered_map>

namespace sky::detail {

std::uint32_t componentTypeSlot(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    // size() is read before the insertion, so the first type gets 0, the next 1.
    auto [it, added] = slots.try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots.size()));
    return it->second;
}

std::uint32_t nextLookupSlot() {
    static std::uint32_t next = 0;
    return next++;
}

}  // namespace sky::detail
