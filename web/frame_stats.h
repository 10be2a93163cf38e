// Frame intervals of the browser build, kept per scene for the page's benchmarks.
#pragma once

#include <string>

namespace sky {
class Runtime;
}

namespace sky::web {

/// The game the page runs (null before it has started).
Runtime* runningGame();

/// Records the real time since the previous frame in the scene that ran it, and the time
/// the program itself spent on that frame (the rest is the browser: compositing, WebGL).
void recordFrameInterval(double seconds, double busySeconds, int sceneIndex);
/// Count, median, 90th percentile and sum of a scene's intervals (and of the program's
/// share), as JSON.
std::string frameStatsJson(int sceneIndex);

}  // namespace sky::web
