// The program: parses the options, then runs the data checker, a headless run, the bots or the
// game in a window, all around the game module main() passes in.
#pragma once

namespace sky {

class GameModule;

/// The process exit code: 0 on success, 1 on a failure, 2 on a bad command line.
int runProgram(int argc, char** argv, GameModule& game);

}  // namespace sky
