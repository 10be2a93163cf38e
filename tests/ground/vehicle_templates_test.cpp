// The shipped templates carry the layout the ground logic relies on.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/engine/engine.h"
#include "app/packages/animator.h"
#include "app/packages/minimap/minimap.h"
#include "app/packages/paths/paths.h"
#include "app/physics/components.h"
#include "app/physics/physics_system.h"
#include "app/render/components.h"
#include "app/scenedata/scenedata.h"
#include "app/ui/ui.h"
#include "ground/vehicle_end.h"
#include "ground/fare_dialog.h"
#include "ground/boarding_point.h"
#include "ground/vehicle_parking.h"
#include "ground/spot_entry.h"

namespace {

// Instantiates the shipped templates and checks the tags, child order, components and references
// that the ground code depends on. The asset folder is found by climbing from the working
// directory until one holds car.json, so the tests can run from any directory below it. The
// fixture loads the library from there and offers it to the world before make() builds a template
// by name. Vehicle checks repeat for each vehicle name, while spots, passengers and the fare
// dialog have tests of their own.
std::filesystem::path assetRoot() {
    for (auto p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "assets/templates/car.json")) return p / "assets";
        // The parent of the filesystem root is the root itself, so p never becomes empty there;
        // without this break a search that finds nothing would loop forever. The empty path
        // returned then makes SetUp fail.
        if (p == p.parent_path()) break;
    }
    return {};
}

bool hasMotion(const sky::Animator& a, const std::string& parameter) {
    for (const auto& m : a.motions) {
        if (m.parameter == parameter) return true;
    }
    return false;
}

// Depth first and including root itself, so the first match in child order wins; nullptr when no
// object in the tree has the tag.
sky::SceneObject* findTagged(sky::SceneObject& root, const std::string& tag) {
    if (root.compareTag(tag)) return &root;
    for (auto* c : root.children()) {
        if (auto* f = findTagged(*c, tag)) return f;
    }
    return nullptr;
}

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::log::setQuiet(true);
        // The hand-over is static and outlives each test's world, so it is emptied to keep one
        // test from affecting the next.
        VehicleParking::passengerHandOver.clear();
        ASSERT_FALSE(assetRoot().empty());
        library = std::make_unique<sky::data::AssetLibrary>(assetRoot());
        world.provide(library.get());
    }
    // A template that fails to load is recorded as a failure, and an empty placeholder object is
    // returned so that the reference stays valid and the caller can go on to its own checks.
    sky::SceneObject& make(const std::string& name) {
        sky::SceneObject* o = sky::instantiate(world, {name}, {0, 0, 0}, {1, 0, 0, 0});
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : world.createObject("missing");
    }
    // The order of these members matters. They are destroyed in reverse, so physics goes before
    // the world it refers to, and the world before the library it was given as a raw pointer.
    std::unique_ptr<sky::data::AssetLibrary> library;
    sky::World world;
    sky::PhysicsSystem physics{world};
};

class VehicleTemplateTest : public TemplatesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VehicleTemplateTest, CarriesTheLayoutTheGroundLogicUses) {
    sky::SceneObject& v = make(GetParam());
    EXPECT_TRUE(v.compareTag("Player"));
    // Fatal, because children 0 and 1 are indexed directly below.
    ASSERT_GE(v.childCount(), 2u);
    EXPECT_EQ(v.child(0).name(), "PassengerCamera");
    // Programs that link the renderer's components (this test executable may not) get the
    // camera itself.
    if (sky::data::Registry::instance().find("Camera")) {
        EXPECT_NE(v.child(0).componentByName("Camera"), nullptr);
    }
    EXPECT_FALSE(v.child(0).activeSelf());
    EXPECT_FALSE(v.child(1).activeSelf()) << "passengers on board at child 1, hidden";
    EXPECT_NE(findTagged(v, "EnterPoint"), nullptr);
    auto* parking = v.component<VehicleParking>();
    ASSERT_NE(parking, nullptr);
    // For two bools, != means exactly one is set: a vehicle with both parking modes, or with
    // neither, fails.
    EXPECT_TRUE(parking->simpleParking != parking->reverseParking);
    ASSERT_TRUE(parking->frontEnd && parking->backEnd);
    EXPECT_TRUE(parking->frontEnd->compareTag("FrontTrigger"));
    EXPECT_TRUE(parking->backEnd->compareTag("BackTrigger"));
    EXPECT_NE(parking->frontEnd->component<VehicleEnd>(), nullptr);
    EXPECT_NE(parking->backEnd->component<VehicleEnd>(), nullptr);
    EXPECT_FALSE(parking->frontEnd->activeSelf()) << "inactive until parking arms them";
    auto* anim = v.component<sky::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(hasMotion(*anim, "IsOpenDoor"));
    if (sky::data::Registry::instance().find("MeshRenderer")) {
        ASSERT_NE(v.component<sky::MeshRenderer>(), nullptr);
        EXPECT_GT(v.component<sky::MeshRenderer>()->parts.size(), 8u);
    }
    auto* body = v.component<sky::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The lookup goes by the Rigidbody type, so the reported type name is what tells a VehicleRig
    // from a plain Rigidbody.
    EXPECT_EQ(body->typeName(), "VehicleRig");
}

TEST_P(VehicleTemplateTest, TheDoorMovesWhileIsOpenDoorHolds) {
    sky::SceneObject& v = make(GetParam());
    sky::SceneObject* door = v.find("Door");
    ASSERT_NE(door, nullptr);
    // The shut pose is recorded after one frame, so that changes made while the vehicle starts up
    // are not mistaken for the door moving.
    world.frame(0.02);
    glm::mat4 shut = door->transform().localMatrix();
    v.component<sky::Animator>()->setBool("IsOpenDoor", true);
    // 60 frames of 0.02 s give the door 1.2 s to move. The check asks only that its pose differs,
    // not that it is fully open.
    for (int i = 0; i < 60; ++i) world.frame(0.02);
    EXPECT_NE(door->transform().localMatrix(), shut);
}

// Each name runs both parameterised tests above, six in all; a new vehicle template is covered by
// adding its name here.
INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleTemplateTest,
                         ::testing::Values("bus", "car", "car_trailer"));

TEST_F(TemplatesTest, SpotsHaveAVolumeAndALatchBesideIt) {
    for (const char* name : {"parking_spot", "parking_spot_bus", "parking_spot_trailer"}) {
        sky::SceneObject& spot = make(name);
        sky::SceneObject* volume = findTagged(spot, "ParkingSpot");
        ASSERT_NE(volume, nullptr) << name;
        ASSERT_NE(volume->component<sky::Collider>(), nullptr);
        EXPECT_TRUE(volume->component<sky::Collider>()->isTrigger);
        auto* latch = spot.componentInChildren<SpotEntry>();
        ASSERT_NE(latch, nullptr) << name;
        EXPECT_EQ(latch->object().parent(), &spot) << "the latch sits on a direct child";
        EXPECT_FALSE(latch->object().compareTag("ParkingSpot"));
        auto* item = latch->object().component<sky::MinimapItem>();
        ASSERT_NE(item, nullptr) << name;
        // Switching the latch off must mark the map item as removed at once, since no frame runs
        // before the check.
        latch->setEnabled(false);
        EXPECT_TRUE(item->removed) << "the marker leaves the map";
    }
}

TEST_F(TemplatesTest, PassengersWalkToTheEntryPoint) {
    sky::SceneObject& p = make("passenger");
    EXPECT_TRUE(hasMotion(*p.component<sky::Animator>(), "isWalking"));
    ASSERT_NE(p.component<sky::PathFollower>(), nullptr);
    // The follower has to ship disabled, so that a new passenger does not start out following a
    // path.
    EXPECT_FALSE(p.component<sky::PathFollower>()->enabled());
    EXPECT_NE(p.component<BoardingPoint>(), nullptr);
    EXPECT_TRUE(p.component<sky::Collider>()->isTrigger);
    sky::SceneObject& group = make("passenger_group");
    EXPECT_TRUE(group.compareTag("Passenger"));
    EXPECT_EQ(group.childCount(), 4u);
}

TEST_F(TemplatesTest, FareDialogHasFourCoinsWithValueTexts) {
    sky::SceneObject& holder = make("fare_dialog");
    ASSERT_GE(holder.childCount(), 1u);
    auto* fare = holder.child(0).component<FareDialog>();
    ASSERT_NE(fare, nullptr);
    EXPECT_FALSE(holder.child(0).activeSelf());
    ASSERT_EQ(fare->coinButtons.size(), 4u);
    for (auto& b : fare->coinButtons) {
        // Checked before the button is dereferenced; its value text is expected on the button's
        // first child.
        ASSERT_TRUE(b);
        EXPECT_NE(b->component<sky::ui::Button>(), nullptr);
        EXPECT_NE(b->child(0).component<sky::ui::Text>(), nullptr);
    }
    EXPECT_TRUE(fare->requiredCoins && fare->sumText && fare->errorMessage);
}

}  // namespace
