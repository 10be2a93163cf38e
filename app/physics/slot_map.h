// Dense storage named by generational handles: a freed slot bumps its generation, so every
// handle issued for the old occupant stops resolving.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sky::phys {

// Slots sit in one vector and are never removed, so an index stays in range for the life of the
// map. An erased slot goes on free_, and insert() reuses the most recently freed one first. live_
// equals slots_.size() minus free_.size(). Pointers from get() and at() can dangle once insert()
// grows the vector.
template <class T, class Id>
class SlotMap {
public:
    Id insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.value.emplace(std::move(value));
        ++live_;
        return Id{index, s.generation};
    }

    void erase(Id id) {
        if (!get(id)) return;
        Slot& s = slots_[id.index];
        s.value.reset();
        // Wrapping skips 0 because get() treats generation 0 as the null handle. The first
        // occupant of slot 0 gets {0, 1}; erasing moves the slot to 2, so {0, 1} resolves to null
        // and the next insert returns {0, 2}.
        s.generation = s.generation == UINT32_MAX ? 1 : s.generation + 1;
        free_.push_back(id.index);
        --live_;
    }

    T* get(Id id) {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        Slot& s = slots_[id.index];
        return s.generation == id.generation && s.value ? &*s.value : nullptr;
    }
    const T* get(Id id) const { return const_cast<SlotMap*>(this)->get(id); }

    /// The live value in a slot, whatever its generation (internal cross references).
    T* at(std::uint32_t index) {
        return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
    }
    const T* at(std::uint32_t index) const {
        return index < slots_.size() && slots_[index].value ? &*slots_[index].value : nullptr;
    }
    // Unchecked, so index must be below capacity().
    Id idAt(std::uint32_t index) const { return Id{index, slots_[index].generation}; }
    std::uint32_t capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::size_t size() const { return live_; }

private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace sky::phys
