// The skyport program: the platform's program around the Skyport game module.
#include "app/runtime/program.h"
#include "game/skyport_game.h"

int main(int argc, char** argv) {
    sky::game::SkyportGame game;
    return sky::runProgram(argc, argv, game);
}
