// The sensitivity slider of the settings dialog: it shows the stored value, stores and applies
// a new one, and a damaged stored value is reported and replaced by the default.
#include <gtest/gtest.h>

#include <cmath>

#include "app/engine/engine.h"
#include "app/input/input.h"
#include "app/store/store.h"
#include "app/ui/ui.h"
#include "menus/control_sensitivity.h"

namespace {

// Construction and open() are separate so that a test can put a value in the store before the
// dialog reads it. The store and the input come before the world, which points to both, and so
// outlive it.
struct Dialog {
    std::unique_ptr<sky::SettingsStore> store = sky::SettingsStore::openInMemory();
    sky::input::InputState input;
    sky::World world;
    sky::SceneObject* row = nullptr;
    sky::ui::Slider* slider = nullptr;

    Dialog() {
        world.provide(store.get());
        world.provide(&input);
    }
    void open() {
        row = &world.createObject("ControlsRow");
        // The row stays inactive while it is put together, so the component has its slider, with
        // the range set, by the time it is activated.
        row->setActive(false);
        slider = &world.createObject("Slider", row).addComponent<sky::ui::Slider>();
        slider->setRange(sky::input::kMinSensitivity, sky::input::kMaxSensitivity);
        auto& c = row->addComponent<ControlSensitivity>();
        c.slider = slider;
        row->setActive(true);
    }
};

TEST(ControlSensitivitySetting, ShowsStoresAndApplies) {
    Dialog d;
    d.store->setFloat("ControlSensitivity", 0.4f);
    d.open();
    EXPECT_FLOAT_EQ(d.slider->value(), 0.4f) << "the stored value";
    d.slider->setValue(0.9f);
    // Called by hand, since open() does not connect the slider to it.
    d.row->component<ControlSensitivity>()->changeSensitivity();
    // The fallback of 0 makes a missing key fail the check.
    EXPECT_FLOAT_EQ(d.store->getFloat("ControlSensitivity", 0), 0.9f);
    EXPECT_FLOAT_EQ(d.input.sensitivity(), 0.9f);
}

TEST(ControlSensitivitySetting, DamagedStoredValuesAreReportedAndReplaced) {
    struct Case {
        float stored;
        float read;
    };
    sky::log::setQuiet(true);
    // Values in range come back unchanged; one too small, one too large and NaN all read as 0.6.
    for (Case c : {Case{0.25f, 0.25f}, {1.0f, 1.0f}, {0.1f, 0.6f}, {7.0f, 0.6f}, {std::nanf(""), 0.6f}}) {
        auto store = sky::SettingsStore::openInMemory();
        store->setFloat("ControlSensitivity", c.stored);
        sky::log::startCapture();
        EXPECT_FLOAT_EQ(ControlSensitivity::stored(*store), c.read) << c.stored;
        // NaN equals nothing, so its case counts as replaced. For 0.25 and 1.0 the log must not
        // mention the key at all.
        const bool replaced = !(c.read == c.stored);
        EXPECT_EQ(sky::log::capturedContains("\"ControlSensitivity\""), replaced) << c.stored;
        sky::log::stopCapture();
    }
    auto fresh = sky::SettingsStore::openInMemory();
    EXPECT_FLOAT_EQ(ControlSensitivity::stored(*fresh), sky::input::kDefaultSensitivity) << "never set";
    sky::log::setQuiet(false);
}

}  // namespace
