/*
 * Collects frame timings for three scenes in memory and summarises one scene at a time as JSON.
 * Each accepted sample adds its interval and its busy time to two parallel lists, so these stay
 * equal in length and the summary need only test one for emptiness. Times are held in seconds and
 * reported in milliseconds.
 */
#include "web/frame_stats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace sky::web {
namespace {

std::array<std::vector<float>, 3>& intervals() {
    static std::array<std::vector<float>, 3> all;
    return all;
}

std::array<std::vector<float>, 3>& busy() {
    static std::array<std::vector<float>, 3> all;
    return all;
}

// Sorts its own copy, leaving the recorded order alone. The list must not be empty. It picks a
// sample without interpolating: four samples at q = 0.5 give index 2.
float quantile(std::vector<float> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

}  // namespace

void recordFrameInterval(double seconds, double busySeconds, int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= 3 || seconds <= 0) return;
    auto& v = intervals()[static_cast<std::size_t>(sceneIndex)];
    // Bounds memory; later frames are dropped.
    if (v.size() >= 200000) return;
    v.push_back(static_cast<float>(seconds));
    busy()[static_cast<std::size_t>(sceneIndex)].push_back(static_cast<float>(busySeconds));
}

std::string frameStatsJson(int sceneIndex) {
    if (sceneIndex < 0 || sceneIndex >= 3) return "null";
    const auto& v = intervals()[static_cast<std::size_t>(sceneIndex)];
    const auto& b = busy()[static_cast<std::size_t>(sceneIndex)];
    if (v.empty()) return "{\"frames\":0}";
    double sum = 0, busySum = 0;
    for (float x : v) sum += x;
    for (float x : b) busySum += x;
    char buf[260];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%zu,\"medianMs\":%.3f,\"p90Ms\":%.3f,\"busyMedianMs\":%.3f,"
                  "\"sumMs\":%.1f,\"busySumMs\":%.1f}",
                  v.size(), quantile(v, 0.5) * 1000.0, quantile(v, 0.9) * 1000.0, quantile(b, 0.5) * 1000.0,
                  sum * 1000.0, busySum * 1000.0);
    return buf;
}

}  // namespace sky::web
