// The generational slot pool behind object ids, physics ids and render handles.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/engine/slot_pool.h"

namespace sky::test {
namespace {

struct TestId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TestId&) const = default;
};
using Pool = SlotPool<std::string, TestId>;

TEST(SlotPool, InsertEraseAndReuseKeepOldIdsStale) {
    // Each case runs a script over the pool: "+a" inserts the value "a", "-a" erases the id
    // that insert returned, "!a" tries that again and must be refused. Then every name in `live` must resolve to its own value, every
    // name in `stale` to nothing, and `sameSlot` names pairs that must share a slot index.
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        std::string live, stale;
        std::size_t size;
        std::uint32_t capacity;
        std::vector<std::pair<char, char>> sameSlot;
    };
    const Case cases[] = {
        {"fresh ids resolve", {"+a", "+b"}, "ab", "", 2, 2, {}},
        {"an erased id stops resolving", {"+a", "+b", "-a"}, "b", "a", 1, 2, {}},
        {"a freed slot is reused and its old id stays stale",
         {"+a", "-a", "+b"}, "b", "a", 1, 1, {{'a', 'b'}}},
        {"the most recently freed slot is reused first",
         {"+a", "+b", "+c", "-a", "-c", "+d", "+e"}, "bde", "ac", 3, 3, {{'c', 'd'}, {'a', 'e'}}},
        {"erasing a stale id changes nothing (its slot is not freed twice)",
         {"+a", "+b", "-a", "!a", "+c", "+d"}, "bcd", "a", 3, 3, {{'a', 'c'}}},
        {"a stale id does not erase the slot's new occupant",
         {"+a", "-a", "+b", "!a"}, "b", "a", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pool pool;
        std::map<char, TestId> ids;
        for (const std::string& step : c.steps) {
            const char name = step[1];
            if (step[0] == '+')
                ids[name] = pool.insert(std::string(1, name));
            else
                EXPECT_EQ(pool.erase(ids.at(name)), step[0] == '-') << step;
        }
        for (char name : c.live) {
            ASSERT_NE(pool.get(ids.at(name)), nullptr) << name;
            EXPECT_EQ(*pool.get(ids.at(name)), std::string(1, name));
        }
        for (char name : c.stale)
            EXPECT_FALSE(pool.contains(ids.at(name))) << name;
        for (auto [x, y] : c.sameSlot) {
            EXPECT_EQ(ids.at(x).index, ids.at(y).index) << x << y;
            EXPECT_NE(ids.at(x).generation, ids.at(y).generation) << x << y;
        }
        EXPECT_EQ(pool.size(), c.size);
        EXPECT_EQ(pool.capacity(), c.capacity);
    }
}

TEST(SlotPool, DefaultAndForeignIdsNeverResolve) {
    Pool pool;
    const TestId first = pool.insert("first");
    EXPECT_NE(first.generation, 0u);
    const TestId unresolvable[] = {
        TestId{},                                   // the default id
        TestId{first.index, 0},                     // generation 0 is never issued
        TestId{first.index, first.generation + 1},  // a generation the slot has not reached
        TestId{first.index + 1, first.generation},  // past the last slot
    };
    for (const TestId& id : unresolvable) {
        EXPECT_EQ(pool.get(id), nullptr) << id.index << "/" << id.generation;
        EXPECT_FALSE(pool.erase(id));
    }
    EXPECT_TRUE(pool.contains(first));
    EXPECT_EQ(pool.size(), 1u);
}

TEST(SlotPool, ErasingReleasesTheValueAtOnce) {
    SlotPool<std::shared_ptr<int>, TestId> pool;
    auto value = std::make_shared<int>(7);
    const TestId id = pool.insert(value);
    EXPECT_EQ(value.use_count(), 2);
    EXPECT_TRUE(pool.erase(id));
    EXPECT_EQ(value.use_count(), 1);  // not kept alive in the free slot until it is reused

    SlotPool<std::unique_ptr<int>, TestId> owning;  // move-only values are fine
    const TestId owned = owning.insert(std::make_unique<int>(3));
    EXPECT_EQ(**owning.get(owned), 3);
}

TEST(SlotPool, WalksVisitLiveSlotsInOrderWithTheirCurrentIds) {
    Pool pool;
    const TestId a = pool.insert("a");
    const TestId b = pool.insert("b");
    const TestId c = pool.insert("c");
    pool.erase(b);

    std::string seen;
    pool.forEach([&](std::string& v) { seen += v; });
    EXPECT_EQ(seen, "ac");

    EXPECT_EQ(pool.at(b.index), nullptr);
    ASSERT_NE(pool.at(c.index), nullptr);
    EXPECT_EQ(*pool.at(c.index), "c");
    EXPECT_EQ(pool.idAt(a.index), a);
    EXPECT_NE(pool.idAt(b.index), b);  // the freed slot has moved on to a new generation
    EXPECT_EQ(pool.at(pool.capacity()), nullptr);
}

}  // namespace
}  // namespace sky::test
