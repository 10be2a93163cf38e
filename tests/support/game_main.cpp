/*
 * Runs GoogleTest after registering the game's components, so tests find them in place.
 */
#include <gtest/gtest.h>

#include "app/scenedata/registry.h"
#include "game/skyport_game.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    sky::game::registerAllComponents(sky::data::Registry::instance());
    return RUN_ALL_TESTS();
}
