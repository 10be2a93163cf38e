// Values in reusable slots named by generational ids. Each id keeps the slot index and the
// generation the slot had when the value went in; removing the value bumps the generation, so
// every id issued for the old occupant stops resolving, also after the slot is reused.
// Generation 0 is never issued, so a default id never resolves.
//
// One pool serves every owner of generational ids: the engine's object registry, the physics
// world's bodies, colliders, wheels and joints, and the renderer's meshes and textures.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sky {

/// The shape of an id a pool can issue: an aggregate of an index and a generation.
template <class Id>
concept SlotId = requires(Id id) {
    Id{std::uint32_t{}, std::uint32_t{}};
    { id.index } -> std::convertible_to<std::uint32_t>;
    { id.generation } -> std::convertible_to<std::uint32_t>;
};

template <class T, SlotId Id>
class SlotPool {
public:
    /// Stores the value in a free slot (the most recently freed one first) and names it.
    Id insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value.emplace(std::move(value));
        ++live_;
        return Id{index, s.generation};
    }

    /// Removes the value the id names; false (and nothing changes) when it names none.
    bool erase(Id id) {
        if (!get(id))
            return false;
        Slot& s = slots_[id.index];
        s.value.reset();
        s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
        free_.push_back(id.index);
        --live_;
        return true;
    }

    /// The value the id names, or nullptr for a default, stale or foreign id.
    T* get(Id id) {
        if (id.generation == 0 || id.index >= slots_.size())
            return nullptr;
        Slot& s = slots_[id.index];
        return s.generation == id.generation && s.value ? &*s.value : nullptr;
    }
    const T* get(Id id) const { return const_cast<SlotPool*>(this)->get(id); }
    bool contains(Id id) const { return get(id) != nullptr; }

    /// The live value in a slot whatever its generation (walks and internal cross references).
    T* at(std::uint32_t index) {
        return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
    }
    const T* at(std::uint32_t index) const { return const_cast<SlotPool*>(this)->at(index); }
    /// The id the value now in a slot has (index < capacity()).
    Id idAt(std::uint32_t index) const { return Id{index, slots_[index].generation}; }

    /// Slots ever used, live or free: the bound for walks with at().
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    /// Live values.
    std::size_t size() const { return live_; }

    /// Calls f(value) for every live value in slot order.
    template <class F>
    void forEach(F f) {
        for (Slot& s : slots_) {
            if (s.value)
                f(*s.value);
        }
    }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace sky
