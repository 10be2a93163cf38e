/*
 * Flies a Player-tagged body into a brake zone twice and records each moment the button's Animator
 * turns on or off, then compares that list with an expected timeline. The state is sampled after
 * the physics step of each pass, so a switch is dated to within a step or two.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/packages/animator.h"
#include "flight/brake_hint_zone.h"
#include "tests/flight/zone_fixture.h"

using sky::test::ZoneWorld;

namespace {

// Switches of the brake button's hint animation, in seconds after the first entry.
TEST(BrakeHintZone, EachEntryRunsItsOwnHintOneSecondLaterForFourSeconds) {
    ZoneWorld w;
    sky::SceneObject& button = w.object("Brake Button");
    auto& animation = button.addComponent<sky::Animator>();
    animation.setEnabled(false);
    sky::SceneObject& zone = w.object("Brake Zone");
    w.trigger(zone);
    zone.addComponent<BrakeHintZone>().brakeButton = &button;
    sky::SceneObject& player = w.mover("Plane", {0, 0, -50}, "Player");
    w.steps(1);

    w.moveTo(player, {0, 0, 0});
    const double first = w.world.time().time;
    std::vector<std::pair<double, bool>> switches;
    bool on = animation.enabled();
    while (w.world.time().time - first < 11) {
        const double t = w.world.time().time - first;
        // t is read once per pass, so at most one of the two moves runs in it. A move also runs a
        // step of its own before the step below.
        if (t > 4.45 && t < 4.47) w.moveTo(player, {0, 0, -50});
        if (t > 4.49 && t < 4.51) w.moveTo(player, {0, 0, 0});  // second entry at 4.5 s
        w.steps(1);
        if (animation.enabled() != on) {
            on = animation.enabled();
            switches.emplace_back(w.world.time().time - first, on);
        }
    }
    // The last two switches belong to the second entry: 4.5 + 1 = 5.5 on, 5.5 + 4 = 9.5 off.
    const std::vector<std::pair<double, bool>> expected = {
        {1.0, true}, {5.0, false}, {5.5, true}, {9.5, false}};
    // A fatal check, because the loop below indexes switches by the expected length.
    ASSERT_EQ(switches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(switches[i].second, expected[i].second) << "switch " << i;
        EXPECT_NEAR(switches[i].first, expected[i].first, 0.05) << "switch " << i;
    }
}

}  // namespace
