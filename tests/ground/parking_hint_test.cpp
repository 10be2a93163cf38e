// The parking bar's hint: which fault a vehicle's place in the bay is, and which text says it.
#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/physics/components.h"
#include "ground/parking_hint.h"

namespace {

TEST(ParkingHint, EachFaultHasItsText) {
    struct Case {
        BayFit fit;
        ParkingFault fault;
        const char* text;
    };
    const Case cases[] = {
        {{true, true, false, false, 0.f}, ParkingFault::None, nullptr},
        // Both ends in fill the bar even a little askew: the lines are what counts.
        {{true, true, false, false, 20.f}, ParkingFault::None, nullptr},
        {{true, false, false, false, 0.f}, ParkingFault::NotFarEnough, "MOVE FORWARD"},
        {{false, true, false, false, 0.f}, ParkingFault::TooFar, "BACK UP"},
        {{false, true, true, false, 3.f}, ParkingFault::Angle, "STRAIGHTEN UP"},
        {{true, false, false, true, 3.f}, ParkingFault::Angle, "STRAIGHTEN UP"},
        {{true, false, false, false, 12.f}, ParkingFault::Angle, "STRAIGHTEN UP"},
        {{false, false, true, true, 2.f}, ParkingFault::Offset, "MOVE INTO THE BAY"},
        {{false, false, true, true, 30.f}, ParkingFault::Angle, "STRAIGHTEN UP"},
        // Both ends out along the bay (just driving in, or longer than the bay): where the
        // vehicle's middle is says which way.
        {{false, false, false, false, 0.f, -4.f}, ParkingFault::NotFarEnough, "MOVE FORWARD"},
        {{false, false, false, false, 0.f, 4.f}, ParkingFault::TooFar, "BACK UP"},
    };
    for (const Case& c : cases) {
        const ParkingFault f = parkingFault(c.fit);
        EXPECT_EQ(f, c.fault) << c.fit.frontInside << c.fit.backInside << c.fit.frontBeside
                              << c.fit.backBeside << " skew " << c.fit.skewDegrees;
        const char* text = parkingHintText(f);
        if (c.text) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
    }
}

TEST(ParkingHint, BesideMeansFurtherOutAcrossThanAlong) {
    const glm::vec3 bay{3.6f, 2.f, 13.5f};
    EXPECT_FALSE(outBesideBay({0, 0, 7.5f}, bay)) << "past the end";
    EXPECT_TRUE(outBesideBay({2.5f, 0, 2.f}, bay)) << "over a side line";
    EXPECT_TRUE(outBesideBay({2.5f, 0, 7.f}, bay)) << "past the corner, more across than along";
    EXPECT_FALSE(outBesideBay({1.9f, 0, 8.5f}, bay)) << "past the corner, more along";
    EXPECT_FALSE(outBesideBay({1.f, 0, 1.f}, bay)) << "inside";
}

// A bus in a bus bay: the fit measured from where its ends really are.
class BayFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        sky::SceneObject& spot = world.createObject("Spot");
        spot.transform().setPosition({10, 0, 20});
        spot.transform().setLocalEulerDegrees({0, 90, 0});
        bay = &spot.addComponent<sky::Collider>();
        bay->isTrigger = true;
        bay->size = {3.6f, 2.f, 13.5f};
        bus = &world.createObject("Bus");
        front = &world.createObject("Front", bus);
        front->transform().setLocalPosition({0, 1.2f, 5.8f});
        back = &world.createObject("Back", bus);
        back->transform().setLocalPosition({0, 1.2f, -5.8f});
    }
    /// The bus `along` m ahead of the bay centre and `across` m to its side, `skew` degrees
    /// from the bay's heading.
    ParkingFault place(float along, float across, float skew, bool frontIn, bool backIn) {
        // The bay faces +x (yaw 90): along is +x, across is -z.
        bus->transform().setPosition({10 + along, 0, 20 - across});
        bus->transform().setLocalEulerDegrees({0, 90 + skew, 0});
        return parkingFault(measureBayFit(*bay, *bus, front, frontIn, back, backIn));
    }
    sky::World world;
    sky::Collider* bay = nullptr;
    sky::SceneObject* bus = nullptr;
    sky::SceneObject* front = nullptr;
    sky::SceneObject* back = nullptr;
};

TEST_F(BayFitTest, ReadsTheFaultFromThePlace) {
    EXPECT_EQ(place(0, 0, 0, true, true), ParkingFault::None);
    EXPECT_EQ(place(3, 0, 0, false, true), ParkingFault::TooFar);
    EXPECT_EQ(place(-3, 0, 0, true, false), ParkingFault::NotFarEnough);
    EXPECT_EQ(place(0, 2.8f, 0, false, false), ParkingFault::Offset);
    EXPECT_EQ(place(0, 0, 25, false, false), ParkingFault::Angle);
    EXPECT_EQ(place(-2, 0, 12, true, false), ParkingFault::Angle) << "askew and short";
    EXPECT_EQ(place(-9, 0, 0, false, false), ParkingFault::NotFarEnough) << "driving in";
    EXPECT_EQ(place(-9, 0, 180, false, false), ParkingFault::TooFar) << "the bay is behind it";
    // Nose first or tail first, the bay is straight either way.
    EXPECT_EQ(place(0, 0, 180, true, true), ParkingFault::None);
    EXPECT_NEAR(measureBayFit(*bay, *bus, front, true, back, true).skewDegrees, 0.f, 1e-3f);
}

}  // namespace
