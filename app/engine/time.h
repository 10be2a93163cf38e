// Game and real time as the frame loop sees them.
#pragma once

namespace sky {

struct Time {
    static constexpr double kFixedStep = 0.02;        ///< physics step, game seconds
    static constexpr double kMaxFrameTime = 1.0 / 3;  ///< cap on one frame's time, before scaling
    static constexpr int kMaxStepsPerFrame = 20;      ///< physics steps one frame may run

    double timeScale = 1;        ///< 0 or more
    double time = 0;             ///< game seconds since start (scaled)
    double realTime = 0;         ///< real seconds since start
    double deltaTime = 0;        ///< this frame, scaled
    double unscaledDeltaTime = 0;
    double fixedTime = 0;        ///< game time of the last physics step
    long long frameCount = 0;
    bool inPhysicsStep = false;  ///< deltaTime reads the fixed step while true
};

}  // namespace sky
