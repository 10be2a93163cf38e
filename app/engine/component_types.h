// Component type tests without dynamic_cast on the hot path. Every component gets a dense
// number for its most-derived type when it is attached; "is this component a T?" is then
// one table read, the table for T filled by one dynamic_cast per concrete type on first ask.
// The engine is single-threaded, so the tables take no lock.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace sky {

class Component;

namespace detail {

/// The dense number of a component type, the same for every component of that exact type.
std::uint32_t componentTypeSlot(const std::type_info& type);

/// Dense numbers for the types lookups ask for (T of findComponents<T>), for per-type caches.
std::uint32_t nextLookupSlot();
template <class T>
std::uint32_t lookupSlot() {
    static const std::uint32_t slot = nextLookupSlot();
    return slot;
}

/// Answers "is a component of this exact type a T (or derived from T)?".
template <class T>
class TypeMatch {
public:
    static bool test(const Component& c, std::uint32_t typeSlot) {
        if (typeSlot < table_.size()) {
            std::int8_t known = table_[typeSlot];
            if (known >= 0) return known != 0;
        } else {
            table_.resize(typeSlot + 1, -1);
        }
        bool is = dynamic_cast<const T*>(&c) != nullptr;
        table_[typeSlot] = is ? 1 : 0;
        return is;
    }

private:
    static inline std::vector<std::int8_t> table_;  // -1 not yet known, 0 no, 1 yes
};

}  // namespace detail
}  // namespace sky
