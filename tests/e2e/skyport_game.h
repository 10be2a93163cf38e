// The game module the end-to-end tests hand to the Harness: one per test program, so every
// test boots the game the way the program does.
#pragma once

#include "game/skyport_game.h"

namespace sky::test {

inline game::SkyportGame& skyportGame() {
    static game::SkyportGame module;
    return module;
}

}  // namespace sky::test
