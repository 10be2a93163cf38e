// Generational weak references. Every scene object and component gets an id from one
// object registry; a Ref<T> keeps the id and reads as empty once the thing it names is
// destroyed, so references that outlive a call never dangle.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sky {

/// Index into the object registry plus the generation the slot had when the id was issued.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default id is always empty
    bool operator==(const ObjectId&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

class Identified;

/// The process-wide table from object ids to the live things they name (a slot pool). The
/// engine is single-threaded, so there is no locking.
class ObjectRegistry {
public:
    static ObjectId issue(Identified* thing);
    /// Frees the id's slot; retiring an id that names nothing is a programmer error.
    static void retire(ObjectId id);
    /// The thing the id names, or nullptr for a default or stale id.
    static Identified* lookup(ObjectId id);
};

/// Base of everything a Ref can name. Not copyable: identity is the point.
class Identified {
public:
    Identified() : id_(ObjectRegistry::issue(this)) {}
    Identified(const Identified&) = delete;
    Identified& operator=(const Identified&) = delete;
    virtual ~Identified() { ObjectRegistry::retire(id_); }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* thing) : id_(thing ? static_cast<const Identified*>(thing)->id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    /// The referenced thing, or nullptr once it has been destroyed.
    T* get() const { return static_cast<T*>(ObjectRegistry::lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace sky
