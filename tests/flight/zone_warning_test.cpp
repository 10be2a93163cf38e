/*
 * Checks what a warning zone does when the player enters: its message shows on the banner, the
 * banner hides after three seconds, and the alternative ring then opens if the zone has one and is
 * set to open it. WarningScene builds the set-up; the tests move bodies in and out, let time pass
 * and read the banner and the ring.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/ui/ui.h"
#include "flight/ring.h"
#include "flight/warning_zone.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneWorld;

namespace {

// A warning zone at the origin, its banner (hidden, text on child 0), an optional
// alternative ring (inactive until opened) and the player waiting outside.
struct WarningScene {
    explicit WarningScene(bool enableOtherPath, bool withRing) {
        banner = &w.object("Warning Banner");
        // text() reads child 0, so the label has to be the banner's first child.
        w.object("Label", {}, "", banner).addComponent<sky::ui::Text>();
        banner->setActive(false);
        sky::SceneObject& zoneObject = w.object("Warning Zone");
        w.trigger(zoneObject);
        zone = &zoneObject.addComponent<WarningZone>();
        zone->banner = banner;
        zone->message = "Turn back, storm ahead";
        zone->opensAlternativeRing = enableOtherPath;
        if (withRing) {
            // Built detached so that it is already inactive and tagged when it joins the world. An
            // active ring could wake at once and take over the direction arrows.
            ring = &w.world.createDetached("Ring (alt)");
            ring->setActive(false);
            ring->setTag("Ring");
            ring->addComponent<Ring>();
            w.world.attach(*ring);
            zone->alternativeRing = ring;
        }
        player = &w.mover("Plane", {0, 0, -40}, "Player");
        w.steps(2);
    }
    std::string text() const { return banner->child(0).component<sky::ui::Text>()->text; }

    // The objects behind the pointers below live in this world, so no pointer may be used after
    // the scene is gone.
    ZoneWorld w;
    sky::SceneObject* banner = nullptr;
    sky::SceneObject* ring = nullptr;
    sky::SceneObject* player = nullptr;
    WarningZone* zone = nullptr;
};

struct RingCase {
    // ringOpens is the expected result, true only in the row where both other flags are true.
    bool enableOtherPath, withRing, ringOpens;
};

class WarningRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(WarningRing, BannerForThreeSecondsThenTheRingIfAsked) {
    const RingCase c = GetParam();
    WarningScene s(c.enableOtherPath, c.withRing);
    s.w.moveTo(*s.player, {0, 0, 0});
    EXPECT_TRUE(s.banner->activeSelf());
    EXPECT_EQ(s.text(), "Turn back, storm ahead");

    // 2.9 s and then 0.2 s more put the checks on either side of the three-second mark.
    s.w.seconds(2.9);
    EXPECT_TRUE(s.banner->activeSelf());
    if (s.ring) {
        EXPECT_FALSE(s.ring->activeSelf()) << "the ring waits for the banner";
    }
    s.w.seconds(0.2);
    EXPECT_FALSE(s.banner->activeSelf());
    if (s.ring) {
        EXPECT_EQ(s.ring->activeSelf(), c.ringOpens);
        // An opened ring takes over the direction arrows as it wakes up.
        EXPECT_EQ(s.w.level->nextCheckpoint == s.ring, c.ringOpens);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WarningRing,
                         ::testing::Values(RingCase{true, true, true},
                                           RingCase{true, false, false},  // banner only
                                           RingCase{false, true, false}));

TEST(WarningZone, ASecondEntryShowsAgainButTheFirstStillHidesAtThreeSeconds) {
    WarningScene s(false, false);
    s.w.moveTo(*s.player, {0, 0, 0});
    s.w.seconds(1.0);
    s.w.moveTo(*s.player, {0, 0, -40});
    // Emptying the label shows that the second entry writes the message again and does not just
    // reveal the old text.
    s.banner->child(0).component<sky::ui::Text>()->setText("");
    s.w.seconds(0.5);
    s.w.moveTo(*s.player, {0, 0, 0});  // about 1.5 s after the first entry
    EXPECT_EQ(s.text(), "Turn back, storm ahead");
    EXPECT_TRUE(s.banner->activeSelf());

    // About 1.5 + 1.6 = 3.1 s after the first entry but only 1.6 s after the second, so it is the
    // first entry's timer that hides the banner.
    s.w.seconds(1.6);  // past 3 s from the first entry
    EXPECT_FALSE(s.banner->activeSelf());
    s.w.seconds(2.0);  // the second entry's sequence ends with it still hidden
    EXPECT_FALSE(s.banner->activeSelf());
}

TEST(WarningZone, OnlyAColliderTaggedPlayerItselfCounts) {
    WarningScene s(true, true);
    // The hull of a Player-tagged aeroplane: its own tag is "Body".
    sky::SceneObject& root = s.w.object("Plane Root", {0, 0, 40}, "Player");
    auto& body = root.addComponent<sky::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    s.w.object("Hull", {0, 0, 0}, "Body", &root).addComponent<sky::Collider>().size = {2, 2, 2};
    sky::SceneObject& stranger = s.w.mover("Balloon", {40, 0, 0});
    s.w.steps(1);

    s.w.moveTo(root, {0, 0, 0});
    s.w.moveTo(stranger, {0, 0, 0});
    // Four seconds outlast the banner, so a sequence started by either body would have opened the
    // ring by now.
    s.w.seconds(4);
    EXPECT_FALSE(s.banner->activeSelf());
    EXPECT_FALSE(s.ring->activeSelf());
}

}  // namespace
