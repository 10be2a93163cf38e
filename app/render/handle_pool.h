// Slots addressed by index + generation: a handle to a removed slot never reads as live,
// even after the slot is reused.
#pragma once

#include <cstdint>
#include <vector>

namespace sky::gfx {

// Stores values in a growing vector and hands out index and generation pairs that stop matching
// once the value is removed. Removal bumps the slot's generation and queues its index, which add
// reuses before growing the vector. Growth can move the slots, so pointers from get must not be
// kept across add, nor may a forEach callback call add.
template <typename T>
class HandlePool {
public:
    struct Id {
        std::uint32_t index, generation;
    };

    Id add(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.alive = true;
        return {index, s.generation};
    }
    T* get(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& s = slots_[index];
        return s.alive && s.generation == generation && generation != 0 ? &s.value : nullptr;
    }
    const T* get(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<HandlePool*>(this)->get(index, generation);
    }
    bool remove(std::uint32_t index, std::uint32_t generation) {
        // A second removal with the same id stops here, so an index cannot enter free_ twice.
        if (!get(index, generation)) return false;
        Slot& s = slots_[index];
        s.alive = false;
        // Releases what the old value held now rather than when the slot is reused.
        s.value = T{};
        ++s.generation;
        // Skips 0 on wrap-around, since get treats generation 0 as no handle.
        if (s.generation == 0) s.generation = 1;
        free_.push_back(index);
        return true;
    }
    template <typename F>
    void forEach(F f) {
        for (Slot& s : slots_) {
            if (s.alive) f(s.value);
        }
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace sky::gfx
