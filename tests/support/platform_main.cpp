/*
 * Runs GoogleTest after registering the platform's components, without the game's registration
 * call.
 */
#include <gtest/gtest.h>

#include "app/runtime/platform_components.h"
#include "app/scenedata/registry.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    sky::registerPlatformComponents(sky::data::Registry::instance());
    return RUN_ALL_TESTS();
}
