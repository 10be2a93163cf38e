// Generational weak references. Every scene object and component gets an id from one
// object registry; a Ref<T> keeps the id and reads as empty once the thing it names is
// destroyed, so references that outlive a call never dangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

/// Index into the object registry plus the generation the slot had when the id was issued.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never issued: a default id is always empty
    bool operator==(const ObjectId&) const = default;
    std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

class Identified;

/// Ids taken ahead for things made later, in the order they will be made. A scene leaves an
/// inactive level unbuilt and takes its ids at once, so every id issued meanwhile, and the
/// order of everything kept by id, is the same as when the level is built at once.
struct ReservedIds {
    std::vector<ObjectId> ids;
    std::size_t used = 0;  // taken by things made since
};

/// The process-wide table from object ids to the live things they name (a slot pool). The
/// engine is single-threaded, so there is no locking.
class ObjectRegistry {
public:
    static ObjectId issue(Identified* thing);
    /// An id that names nothing until a thing made under UseReserved takes it.
    static ObjectId reserve() { return issue(nullptr); }
    /// While it lives, things made take the ids of `ids` still unused, in order, then new
    /// ones. Guards nest: the innermost one is used.
    class UseReserved {
    public:
        explicit UseReserved(ReservedIds& ids);
        ~UseReserved();
        UseReserved(const UseReserved&) = delete;
        UseReserved& operator=(const UseReserved&) = delete;

    private:
        ReservedIds* saved_;
    };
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
