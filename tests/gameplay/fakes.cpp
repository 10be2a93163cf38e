/*
 * Makes the fake components known to the scene-data registry, so that objects carrying them can be
 * built from data. Only the flight model exposes a field, its altitude.
 */
#include "tests/gameplay/fakes.h"

#include "app/scenedata/registry.h"

SKY_REGISTER_COMPONENT(FakeFlightModel, [](sky::data::TypeBuilder<FakeFlightModel>& t) {
    t.field("altitude", &FakeFlightModel::altitude);
});
SKY_REGISTER_COMPONENT(FakeTiltControl, [](sky::data::TypeBuilder<FakeTiltControl>&) {});
SKY_REGISTER_COMPONENT(FakeJoystickControl, [](sky::data::TypeBuilder<FakeJoystickControl>&) {});
SKY_REGISTER_COMPONENT(FakePropeller, [](sky::data::TypeBuilder<FakePropeller>&) {});
SKY_REGISTER_COMPONENT(FakeParking, [](sky::data::TypeBuilder<FakeParking>&) {});
SKY_REGISTER_COMPONENT(FakeTutorial, [](sky::data::TypeBuilder<FakeTutorial>&) {});
SKY_REGISTER_COMPONENT(FakePassengers, [](sky::data::TypeBuilder<FakePassengers>&) {});

// Must run before data naming these types is loaded. A new fake needs a macro entry above as well
// as an add call here.
void registerFakes(sky::data::Registry& registry) {
    registry.add<FakeFlightModel>();
    registry.add<FakeTiltControl>();
    registry.add<FakeJoystickControl>();
    registry.add<FakePropeller>();
    registry.add<FakeParking>();
    registry.add<FakeTutorial>();
    registry.add<FakePassengers>();
}
