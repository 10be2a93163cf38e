#include <gtest/gtest.h>

#include <algorithm>

#include "ambience/lightning.h"
#include "app/render/components.h"
#include "tests/ambience/ambience_world.h"

using sky::test::AmbienceWorld;

namespace {

// A strike is a bright first stroke and a weaker return stroke, gone within half a second.
TEST(Lightning, FlashShape) {
    float peak = 0, returnPeak = 0;
    for (float t = 0; t < 0.5f; t += 0.005f) {
        const float v = Lightning::flashAt(t);
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
        (t < 0.15f ? peak : returnPeak) = std::max(t < 0.15f ? peak : returnPeak, v);
    }
    EXPECT_GT(peak, 0.6f);
    EXPECT_GT(returnPeak, 0.2f);
    EXPECT_LT(returnPeak, peak);
    for (float t : {-0.1f, 0.5f, 2.f}) EXPECT_EQ(Lightning::flashAt(t), 0.f) << t;
}

// While the storm object is active the scene's lightning flashes now and then; switched off, it
// leaves no flash behind.
TEST(Lightning, StrikesWhileActiveAndClearsWhenSwitchedOff) {
    AmbienceWorld w;
    auto& settings = w.object("Settings").addComponent<sky::RenderSettings>();
    sky::SceneObject& storm = w.object("Storm");
    storm.setActive(false);  // as the weather is shipped: switched on when a storm is drawn
    auto& lightning = storm.addComponent<Lightning>();
    lightning.minInterval = 1.f;
    lightning.maxInterval = 2.f;
    storm.setActive(true);
    int flashing = 0, strikes = 0;
    bool was = false;
    for (int i = 0; i < 50 * 20; ++i) {  // twenty seconds
        w.step();
        const bool now = settings.lightning > 0.f;
        flashing += now ? 1 : 0;
        strikes += now && !was ? 1 : 0;  // a strike lights the scene for one unbroken span
        was = now;
    }
    EXPECT_GE(strikes, 7);  // a strike every 1.5 to 2.5 s
    EXPECT_LT(flashing, 50 * 20 / 3);  // mostly dark
    while (settings.lightning == 0.f) w.step();
    storm.setActive(false);
    EXPECT_EQ(settings.lightning, 0.f);
}

}  // namespace
