// Frame-loop rules, lookups, weak references and the random source.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/engine/engine.h"

namespace sky::test {
namespace {

// Runs World through its public calls: stepping frames, looking up objects and components,
// following weak references, composing transforms and clearing the scene. The small components
// exist only to be counted or found, and no test shares a world with another. The two table tests
// over a scene follow one pattern: let the world fill what it keeps, make one change, then compare
// its answer with one computed afresh. Their steps run in order on the same scene, so each row
// starts from what the rows before it left behind.
class Stepper : public Component {
    SKY_COMPONENT(Stepper)
public:
    int steps = 0, frames = 0;
    void onFixedUpdate() override { ++steps; }
    void onUpdate() override { ++frames; }
};

TEST(FrameLoop, FixedStepsFollowScaledTimeAndTheFrameCap) {
    // The expected steps come from 50 fixed steps per scaled second: 50 frames of 0.02 at scale 2
    // cover 2 s, hence 100. In the last row the 1 s frame is first cut to a third of a second and
    // then tripled by the scale, which would still give about 50 steps, so the limit of 20 per
    // frame decides. Cutting after scaling would give 16 instead.
    struct Case {
        double scale, dt;
        int frames, steps;
    };
    const Case cases[] = {
        {1, 0.02, 50, 50}, {2, 0.02, 50, 100}, {0, 0.02, 50, 0},
        {1, 0.01, 100, 50},
        {1, 5.0, 1, 16},  // capped at a third of a second: 16 steps, not 250
        {3, 1.0, 1, 20},  // and never more than the per-frame step cap
    };
    for (const auto& c : cases) {
        World w;
        w.setTimeScale(c.scale);
        auto& s = w.createObject("S").addComponent<Stepper>();
        w.frame(0);  // the first frame runs onStart; per-step calls begin after it
        for (int i = 0; i < c.frames; ++i) w.frame(c.dt);
        // Adding up many small floating-point times can land just short of a step boundary or just
        // past it, so one step either way is accepted.
        EXPECT_NEAR(s.steps, c.steps, 1) << "scale " << c.scale << " dt " << c.dt;
    }
}

TEST(FrameLoop, TimeValuesAreReadable) {
    World w;
    w.setTimeScale(0.5);
    // One frame of 0.1 s at half speed: the scaled delta and the scaled clock both read 0.05,
    // while the unscaled delta and the real clock keep the full 0.1.
    w.frame(0.1);
    EXPECT_DOUBLE_EQ(w.time().unscaledDeltaTime, 0.1);
    EXPECT_DOUBLE_EQ(w.time().deltaTime, 0.05);
    EXPECT_DOUBLE_EQ(w.time().time, 0.05);
    EXPECT_DOUBLE_EQ(w.time().realTime, 0.1);
    // A negative scale is raised to zero, so scaled time can stand still but not run backwards.
    w.setTimeScale(-3);
    EXPECT_EQ(w.timeScale(), 0);
}

TEST(Lookup, TagsPathsNamesAndComponents) {
    World w;
    SceneObject& a = w.createObject("A");
    SceneObject& b = w.createObject("B", &a);
    SceneObject& c = w.createObject("C", &b);
    c.setTag("Ring");
    b.setTag("Ring");
    c.addComponent<Stepper>();
    // A path given to the world starts at a root, with or without the leading slash; the one given
    // to an object below starts at its children.
    EXPECT_EQ(w.findByPath("/A/B/C"), &c);
    EXPECT_EQ(w.findByPath("A/B"), &b);
    EXPECT_EQ(w.findByPath("A/X"), nullptr);
    EXPECT_EQ(a.find("B/C"), &c);
    // C was tagged before B, yet B is returned: the order of the scene decides, not the order in
    // which the tags were set.
    EXPECT_EQ(w.findWithTag("Ring"), &b);
    EXPECT_EQ(w.findAllWithTag("Ring").size(), 2u);
    EXPECT_EQ(w.findComponent<Stepper>(), c.component<Stepper>());
    // C is B's child, so switching B off hides both tagged objects and the Stepper on C, although
    // C itself was not touched.
    b.setActive(false);
    EXPECT_EQ(w.findWithTag("Ring"), nullptr) << "inactive objects are not found by tag";
    EXPECT_EQ(w.findComponent<Stepper>(), nullptr);
    EXPECT_NE(w.findComponent<Stepper>(true), nullptr);
    // A has a single child; an index past the end throws instead of giving null.
    EXPECT_THROW(a.child(3), std::out_of_range);
    EXPECT_EQ(&c.root(), &a);
}

// Type tests: a derived component answers for its base, an interface is found by cross-cast.
struct Pokeable {
    virtual ~Pokeable() = default;
};
class Base : public Component {
    SKY_COMPONENT(Base)
};
// Pokeable is no Component, so its part of a Derived lies at a different address from the Base
// part. That is why the checks below compare against a static_cast of the object and not its plain
// address.
class Derived : public Base, public Pokeable {
    SKY_COMPONENT(Derived)
};

// The scene-wide lookups are cached; after every kind of change they must still give what a
// walk of the scene gives, in the same order.
TEST(Lookup, CachedLookupsFollowEveryChangeOfTheScene) {
    World w;
    // The reference answer for components: the roots in order, each with its whole subtree. The
    // results are compared as vectors, so a right set in the wrong order fails too.
    auto walk = [&](bool includeInactive) {
        std::vector<Base*> out;
        for (auto* r : w.roots()) r->collectComponentsInChildren<Base>(out, includeInactive);
        return out;
    };
    // The reference answer for tags leaves out inactive objects itself, because the tag lookups
    // have no option to include them.
    auto walkTag = [&](std::string_view tag) {
        std::vector<SceneObject*> out;
        w.forEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
        });
        return out;
    };
    SceneObject& a = w.createObject("A");
    SceneObject& b = w.createObject("B", &a);
    SceneObject& c = w.createObject("C");
    // This reference dangles once the step that destroys the component has run, and so does c
    // after the step that destroys the object. Steps added further down must not use either of
    // them.
    Derived& onB = b.addComponent<Derived>();
    b.setTag("Spot");
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"nothing changed", [] {}},
        {"tag given", [&] { c.setTag("Spot"); }},
        {"tag changed", [&] { b.setTag("Other"); }},
        {"component added", [&] { c.addComponent<Base>(); }},
        {"object added under another", [&] { w.createObject("D", &c).addComponent<Derived>(); }},
        {"object moved", [&] { b.setParent(&c); }},
        {"object moved to the root", [&] { b.setParent(nullptr); }},
        {"object deactivated", [&] { c.setActive(false); }},
        {"object activated", [&] { c.setActive(true); }},
        {"component destroyed", [&] {
             w.destroy(onB);
             w.frame(0.01);
         }},
        {"object destroyed", [&] {
             // B was moved back to the root earlier, so it outlives C. D goes with C, and with it
             // the last Derived in the scene.
             w.destroy(c);
             w.frame(0.01);
         }},
        {"detached tree attached", [&] {
             SceneObject& e = w.createDetached("E");
             e.addComponent<Base>();
             w.findComponents<Base>();  // cached while E is outside the scene
             w.attach(e, &a);
         }},
    };
    for (const auto& [what, change] : steps) {
        w.findComponents<Base>();  // fill the caches before the change
        w.findComponents<Base>(true);
        w.findAllWithTag("Spot");
        change();
        EXPECT_EQ(w.findAllWithTag("Spot"), walkTag("Spot")) << what;
        // This lookup is not refilled by hand above; from the second step on, the check of the
        // step before has already asked for it. That matters when B takes the tag.
        EXPECT_EQ(w.findWithTag("Other"), walkTag("Other").empty() ? nullptr : walkTag("Other").front()) << what;
        for (bool inactive : {false, true}) {
            std::vector<Base*> expected = walk(inactive);
            EXPECT_EQ(w.findComponents<Base>(inactive), expected) << what << ", inactive " << inactive;
            EXPECT_EQ(w.findComponent<Base>(inactive), expected.empty() ? nullptr : expected.front()) << what;
        }
    }
    SceneObject& f = w.createObject("F");
    Derived& d = f.addComponent<Derived>();
    EXPECT_EQ(f.component<Base>(), &d);
    EXPECT_EQ(f.component<Pokeable>(), static_cast<Pokeable*>(&d));
    // The Derived components on B and D are gone by now and E holds a plain Base, so d is the one
    // Pokeable the world can find.
    EXPECT_EQ(w.findComponent<Pokeable>(), static_cast<Pokeable*>(&d));
    // The plain Base must not answer for Derived, while d still counts as a Base: two of one type,
    // one of the other.
    f.addComponent<Base>();
    EXPECT_EQ(f.component<Derived>(), &d);
    EXPECT_EQ(f.componentsOfType<Base>().size(), 2u);
    EXPECT_EQ(f.componentsOfType<Derived>().size(), 1u);
}

TEST(Ref, EmptyAfterDestroyAndNeverConfusedWithAReusedSlot) {
    World w;
    Ref<SceneObject> first = &w.createObject("First");
    w.destroy(*first);
    // The reference is empty straight after destroy, with no frame in between.
    EXPECT_FALSE(first);
    SceneObject& second = w.createObject("Second");  // may reuse the registry slot
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ref<SceneObject>(&second));
    Ref<SceneObject> none;
    EXPECT_EQ(none.get(), nullptr);
}

TEST(Transform, WorldValuesFollowParents) {
    World w;
    SceneObject& p = w.createObject("P");
    SceneObject& c = w.createObject("C", &p);
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalEulerDegrees({0, 90, 0});
    c.transform().setLocalPosition({0, 0, 5});
    glm::vec3 pos = c.transform().position();
    // The parent's quarter turn about y carries the child's local (0, 0, 5) to (5, 0, 0); adding
    // the parent's (10, 0, 0) gives x 15 and z 0.
    EXPECT_NEAR(pos.x, 15, 1e-4);
    EXPECT_NEAR(pos.z, 0, 1e-4);
    glm::vec3 local = p.transform().inverseTransformPoint(pos);
    EXPECT_NEAR(local.z, 5, 1e-4);
    // The target is a world position straight ahead along z from (15, 0, 0), so the child's world
    // forward must be +z despite the turned parent.
    c.transform().lookAt({15, 0, 10});
    glm::vec3 fwd = c.transform().forward();
    EXPECT_NEAR(fwd.z, 1, 1e-4);
    // Passing true keeps the world pose. With the local position (0, 0, 5) kept instead, x would
    // drop from 15 to 0.
    c.setParent(nullptr, true);
    EXPECT_NEAR(c.transform().position().x, 15, 1e-4);
}

// World matrices are kept between asks; after every change up the chain they must equal the
// product of the local matrices, exactly.
TEST(Transform, KeptWorldMatricesFollowEveryChangeUpTheChain) {
    World w;
    SceneObject& a = w.createObject("A");
    SceneObject& b = w.createObject("B", &a);
    SceneObject& c = w.createObject("C", &b);
    SceneObject& other = w.createObject("Other");
    // Placed off the origin so that its matrix is not the identity; a chain that left this parent
    // out would then compare unequal.
    other.transform().setLocalPosition({0, 7, 0});
    a.transform().setLocalPosition({1, 2, 3});
    b.transform().setLocalEulerDegrees({0, 30, 0});
    c.transform().setLocalScale({2, 2, 2});
    // The parent's world matrix times the local one, all the way up, computed afresh.
    std::function<glm::mat4(const SceneObject&)> composed = [&](const SceneObject& o) {
        // The grouping matters because the comparison is exact: floating-point matrix products can
        // differ in the last bits when grouped another way, so this must multiply in the same
        // order as the kept matrices.
        return o.parent() ? composed(*o.parent()) * o.transform().localMatrix() : o.transform().localMatrix();
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"nothing changed", [] {}},
        {"the root moved", [&] { a.transform().setLocalPosition({4, 5, 6}); }},
        {"the middle turned", [&] { b.transform().rotateLocal({10, 0, 0}); }},
        {"the leaf scaled", [&] { c.transform().setLocalScale({1, 3, 1}); }},
        {"the middle moved to another parent", [&] { b.setParent(&other); }},
        {"the new parent moved", [&] { other.transform().setPosition({0, -1, 0}); }},
        {"the leaf moved to the root keeping its world pose", [&] { c.setParent(nullptr, true); }},
    };
    for (const auto& [what, change] : steps) {
        for (SceneObject* o : {&a, &b, &c}) o->transform().worldMatrix();  // keep them
        change();
        // All three are compared whichever one changed, since a change to a parent must also reach
        // descendants that were not touched themselves.
        for (SceneObject* o : {&a, &b, &c}) {
            EXPECT_EQ(o->transform().worldMatrix(), composed(*o)) << what << ": " << o->name();
        }
    }
}

TEST(Random, RangesAndSeeding) {
    Random r;
    r.seed(7);
    // An empty range gives its lower bound. For integers the upper bound is left out, so range(1,
    // 3) yields 1 or 2; the float form is allowed to reach its upper bound.
    EXPECT_EQ(r.range(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        int v = r.range(1, 3);
        EXPECT_TRUE(v == 1 || v == 2);
        float f = r.range(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 0.75f);
    }
    Random a, b;
    a.seed(42);
    b.seed(42);
    EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

// A system that detaches itself when destroyed, as the physics system does: its owner clears
// the world first, destroys the system, and only then the world.
TEST(Teardown, ClearDestroysTheSceneWithEventsAndLeavesTheWorldUsable) {
    // Holds a plain reference to the world and uses it in its destructor, so the world must
    // outlive the watcher.
    struct Watcher : EngineSystem {
        World& world;
        int destroyed = 0;
        explicit Watcher(World& w) : world(w) { w.addSystem(this); }
        ~Watcher() override { world.removeSystem(this); }
        void objectDestroyed(World&, SceneObject&) override { ++destroyed; }
    };
    auto w = std::make_unique<World>();
    auto watcher = std::make_unique<Watcher>(*w);
    SceneObject& parent = w->createObject("parent");
    w->createObject("child", &parent);
    Ref<SceneObject> loose = &w->createDetached("loose");
    w->clear();
    // Parent, child and the detached object, which no root reaches: clear must announce and
    // destroy that one as well.
    EXPECT_EQ(watcher->destroyed, 3);
    EXPECT_FALSE(loose);
    EXPECT_EQ(w->findByName("parent"), nullptr);
    watcher.reset();  // detaches from the live world
    w->createObject("after");
    w->frame(0.02);
    EXPECT_NE(w->findByName("after"), nullptr);
}

}  // namespace
}  // namespace sky::test
