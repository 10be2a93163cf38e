// The order of component events is the contract game code relies on; these tests record
// whole sequences and compare them.
#include <gtest/gtest.h>

#include "tests/app/engine/recorder.h"

namespace sky::test {
namespace {

using Lines = std::vector<std::string>;

// Asks for its victim's destruction during an update and notes at once whether the Ref still
// holds, which shows that destroy only queues the work.
class Destroyer : public Component {
    SKY_COMPONENT(Destroyer)
public:
    Ref<SceneObject> victim;
    bool stillThere = false;
    void onUpdate() override {
        if (!victim) return;
        world().destroy(*victim);
        stillThere = static_cast<bool>(victim);  // same frame: still present
        // Dropping the Ref makes later updates return at the guard, so the request is made once
        // and stillThere keeps its value.
        victim.reset();
    }
};

// Fails in every update with a fixed text that the test looks for in the log.
class Thrower : public Component {
    SKY_COMPONENT(Thrower)
public:
    void onUpdate() override { throw std::out_of_range("bad index 7"); }
};


// Plain pointers do not notice destruction, so a test that destroys the tree takes a Ref first and
// checks that instead.
struct Tree {
    SceneObject* parent;
    SceneObject* child;
};

// Builds parent/child detached, then attaches: the way scene data loads a file.
Tree buildDetached(World& w, Journal& j) {
    // Components are added and the parent set before attach, so the recorders must stay silent
    // until the caller attaches the root.
    SceneObject& p = w.createDetached("P");
    SceneObject& c = w.createDetached("C");
    p.addComponent<Recorder>(j, "P");
    c.addComponent<Recorder>(j, "C");
    c.setParent(&p);
    return {&p, &c};
}

TEST(Lifecycle, LoadRunsCreatedAndEnabledParentFirstThenStartNextFrame) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    Tree t = buildDetached(w, j);
    EXPECT_TRUE(j.lines.empty()) << "no events before the tree is attached";
    w.attach(*t.parent);
    // Each object gets both hooks before its child gets any; it is not one pass of created
    // followed by one pass of enabled.
    EXPECT_EQ(j.lines, (Lines{"P:created", "P:enabled", "C:created", "C:enabled"}));
    j.clear();
    // Only the parent logs updates, which is why the expected list has no line for the child's
    // update. Both starts come before that first update, in the same frame.
    t.parent->component<Recorder>()->logUpdates = true;
    w.frame(0.016);
    EXPECT_EQ(j.lines, (Lines{"P:start", "C:start", "P:update"}));
}

TEST(Lifecycle, DeactivateRunsChildrenFirstAndReactivateDoesNotCreateAgain) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    Tree t = buildDetached(w, j);
    w.attach(*t.parent);
    w.frame(0.016);
    j.clear();
    t.parent->setActive(false);
    EXPECT_EQ(j.lines, (Lines{"C:disabled", "P:disabled"}));
    EXPECT_FALSE(t.child->activeInHierarchy());
    // The child's own flag is untouched; only its state in the hierarchy changes. That is why
    // switching the parent on again brings the child back too.
    EXPECT_TRUE(t.child->activeSelf());
    j.clear();
    t.parent->setActive(true);
    EXPECT_EQ(j.lines, (Lines{"P:enabled", "C:enabled"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    SceneObject& o = w.createDetached("O");
    // Set before attaching, so attach must run no hook at all, not even created. The first
    // activation then runs created and enabled, and start waits for the frame.
    o.setActive(false);
    o.addComponent<Recorder>(j, "O");
    w.attach(o);
    EXPECT_TRUE(j.lines.empty());
    o.setActive(true);
    w.frame(0.016);
    EXPECT_EQ(j.lines, (Lines{"O:created", "O:enabled", "O:start"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    SceneObject& o = w.createDetached("O");
    auto& r = o.addComponent<Recorder>(j, "O");
    // A disabled component differs from an inactive object: created still runs on attach, while
    // enabled and start wait until the component is switched on.
    r.setEnabled(false);
    w.attach(o);
    w.frame(0.016);
    EXPECT_EQ(j.lines, (Lines{"O:created"}));
    r.setEnabled(true);
    w.frame(0.016);
    EXPECT_EQ(j.lines, (Lines{"O:created", "O:enabled", "O:start"}));
    j.clear();
    r.setEnabled(false);
    r.setEnabled(true);
    EXPECT_EQ(j.lines, (Lines{"O:disabled", "O:enabled"})) << "start runs once only";
}

TEST(Lifecycle, ComponentSwitchedOffBeforeAttachingStaysOff) {
    Journal j;
    World w;
    auto c = std::make_unique<Recorder>(j, "X");
    c->setEnabled(false);  // scene data does this before the component has an object
    SceneObject& o = w.createObject("O");
    o.attachComponent(std::move(c));
    // The object is already live, so created runs as soon as the component is attached; the flag
    // set beforehand holds back enabled.
    EXPECT_EQ(j.lines, (Lines{"X:created"}));
}

TEST(Lifecycle, DestroyHappensAtEndOfFrameChildrenFirstAndRefsEmptyAfter) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    Tree t = buildDetached(w, j);
    w.attach(*t.parent);
    w.frame(0.016);
    // Taken while both are alive, so the checks at the end show that refs to the object and to a
    // component of its child both empty themselves.
    Ref<SceneObject> parentRef = t.parent;
    Ref<Recorder> childComp = t.child->component<Recorder>();

    auto& d = w.createObject("D").addComponent<Destroyer>();
    d.victim = t.parent;
    j.clear();
    w.frame(0.016);  // d starts
    w.frame(0.016);
    EXPECT_TRUE(d.stillThere);
    // The whole tree is disabled before anything in it is destroyed, and the child goes first in
    // both passes.
    EXPECT_EQ(j.lines, (Lines{"C:disabled", "P:disabled", "C:destroyed", "P:destroyed"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComp);
}

TEST(Lifecycle, DelayedDestroyWaitsGameTime) {
    World w;
    SceneObject& o = w.createObject("O");
    Ref<SceneObject> ref = &o;
    w.destroy(o, 0.5);
    for (int i = 0; i < 20; ++i) w.frame(0.02);  // 0.4 s
    EXPECT_TRUE(ref);
    // Six more frames bring the total to 0.52 s, one frame past the delay of 0.5 s, so rounding in
    // the summed time cannot decide the result.
    for (int i = 0; i < 6; ++i) w.frame(0.02);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SceneLoadDestroysAllButSurvivorsWhichKeepTheirState) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    int loads = 0;
    // The loader builds the new scene inside loadScene. It captures the journal and the counter by
    // reference, so both must live as long as it can be called.
    w.setSceneLoader([&](World& world, int index) {
        ++loads;
        world.createObject("Scene" + std::to_string(index)).addComponent<Recorder>(j, "N");
        return true;
    });
    SceneObject& keep = w.createObject("Keep");
    keep.keepOnSceneLoad();
    keep.transform().setLocalPosition({1, 2, 3});
    keep.addComponent<Recorder>(j, "K");
    w.createObject("Gone").addComponent<Recorder>(j, "G");
    w.frame(0.016);
    j.clear();
    w.loadScene(2);
    // The old object is fully torn down before the new one is created. The survivor adds no line,
    // so none of its hooks ran.
    EXPECT_EQ(j.lines, (Lines{"G:disabled", "G:destroyed", "N:created", "N:enabled"}));
    EXPECT_EQ(w.sceneIndex(), 2);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(w.findByName("Keep"), nullptr);
    EXPECT_EQ(w.findByName("Keep")->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(w.findByName("Gone"), nullptr);
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    Journal j;  // outlives the world, whose teardown still records
    World w;
    w.createObject("T").addComponent<Thrower>();
    auto& r = w.createObject("R").addComponent<Recorder>(j, "R");
    r.logUpdates = true;
    log::startCapture();
    // Keeps the expected error off the console; the capture still receives it.
    log::setQuiet(true);
    w.frame(0.016);
    log::setQuiet(false);
    EXPECT_TRUE(log::capturedContains("Thrower on 'T' threw in onUpdate: bad index 7"));
    log::stopCapture();
    // The other component still got its update in the frame where the first one threw.
    EXPECT_EQ(j.lines.back(), "R:update");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Requests destruction from inside its own creation, the earliest hook, while addComponent is
// still working on the object.
class SelfDestroyer : public Component {
    SKY_COMPONENT(SelfDestroyer)
public:
    void onCreated() override { world().destroy(object()); }
};

TEST(Lifecycle, DestroyRequestedFromAHookOutsideAFrameWaitsForTheFrameEnd) {
    World w;
    SceneObject& o = w.createObject("O");
    Ref<SceneObject> ref = &o;
    o.addComponent<SelfDestroyer>();  // the engine still uses `o` after onCreated returns
    EXPECT_TRUE(ref);
    w.frame(0.016);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sky::test
