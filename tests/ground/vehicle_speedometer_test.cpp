// The ground HUD's speed readout text.
#include <gtest/gtest.h>

#include "ground/vehicle_speedometer.h"

namespace {

// Speeds in m/s are shown as whole km/h: -2 is 7.2 backwards, so "7 km/h R", while -0.1 shows 0
// and drops the R.
TEST(VehicleSpeedometerText, KilometresPerHourAndReverse) {
    struct Case {
        float mps;
        const char* text;
    };
    for (Case c : {Case{0, "0 km/h"}, {10, "36 km/h"}, {6.39f, "23 km/h"}, {-2, "7 km/h R"}, {-0.1f, "0 km/h"}})
        EXPECT_EQ(VehicleSpeedometer::format(c.mps), c.text) << c.mps;
}

}  // namespace
