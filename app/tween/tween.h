// Tweens: values animated over time through setter callbacks, with eases, delays, loops,
// start and completion callbacks, delayed calls, curved paths and shakes. Independent of scene
// objects: a tween reaches its object only through the callbacks it is given, and an alive()
// callback lets a tween on a destroyed object end silently.
//
// Timing (fixed frame time dt, delay t, duration d, L plays; ε = 1 µs):
//  - update k (1-based, counting updates after creation) adds dt to the tween's clock;
//  - the tween begins (start value read, onStart) at the first update with k·dt ≥ t − ε and
//    writes a value on that update and on every later one;
//  - it completes (final value written exactly, then onComplete) at the first update with
//    k·dt ≥ t + d·L − ε; with loops = -1 it never completes;
//  - a game-time tween's clock advances by the scaled frame time, a real-time tween's by the
//    unscaled one: under time scale 0 game-time tweens freeze (a tween with zero delay still
//    begins and writes its start value), real-time tweens run as usual.
// Tweens created from a callback during update() get their first update on the next call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress for t in [0, 1] (clamped); every ease maps 0 to 0 and 1 to 1. Back and
/// elastic eases overshoot in between.
float applyEase(Ease ease, float t);
/// Ease by its name ("Linear", "OutQuad", ... case-sensitive); empty for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

enum class LoopType {
    Restart,      ///< every play runs start → end
    Yoyo,         ///< odd plays run end → start (the ease mirrored in time)
    Incremental,  ///< every play starts where the previous ended, moving by (end − start)
};
/// Loop type by its name ("Restart", "Yoyo", "Incremental"); empty for an unknown name.
std::optional<LoopType> loopTypeFromName(std::string_view name);

enum class UpdateMode {
    GameTime,  ///< advances by the scaled frame time
    RealTime,  ///< advances by the unscaled frame time, also while the game is paused
};

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr LoopType kDefaultLoopType = LoopType::Restart;
constexpr int kLoopForever = -1;

/// Settings shared by every kind of tween. All fields have usable defaults.
struct TweenDef {
    float duration = 1;  ///< seconds of one play; 0 completes when the delay ends
    float delay = 0;     ///< seconds before the first play begins
    Ease ease = kDefaultEase;
    int loops = 1;  ///< number of plays (0 counts as 1); kLoopForever
    LoopType loopType = kDefaultLoopType;
    UpdateMode mode = UpdateMode::GameTime;
    std::uint64_t target = 0;          ///< key for stop(target); 0 = none
    std::function<bool()> alive;       ///< false ends the tween silently; empty = always alive
    std::function<void()> onStart;     ///< once, when the delay has passed
    std::function<void()> onComplete;  ///< once, after the final value is written
};

/// Names a tween or delayed call; stale once it has ended (generational).
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a tween
    bool operator==(const TweenId&) const = default;
};

/// One piece of a cubic Bézier path: from the previous point via two control points to `end`.
struct BezierSegment {
    glm::vec3 control1{0.0f};  ///< leaves the previous point in this direction
    glm::vec3 control2{0.0f};  ///< arrives at `end` from this direction
    glm::vec3 end{0.0f};
};

/// A curve through start and the end points of its segments.
struct BezierPath {
    glm::vec3 start{0.0f};
    std::vector<BezierSegment> segments;
};

/// A path sampled for constant-speed travel: progress 0..1 maps to distance along it.
class PathSampler {
public:
    explicit PathSampler(BezierPath path, int samplesPerSegment = 24);
    /// Position at progress u in [0, 1] (clamped), by distance travelled.
    glm::vec3 position(float u) const;
    /// Unit direction of travel at progress u; the previous well-defined direction where the
    /// curve has a cusp; (0, 0, 1) for a path of zero length.
    glm::vec3 direction(float u) const;
    float length() const { return length_; }
    const BezierPath& path() const { return path_; }

private:
    struct Sample {
        float distance;  // from the start to this sample
        int segment;
        float t;  // curve parameter inside the segment
    };
    void locate(float u, int* segment, float* t) const;

    BezierPath path_;
    std::vector<Sample> samples_;
    float length_ = 0;
};

/// A shake of a 2D value around the value it had when the shake began.
struct ShakeDef {
    glm::vec2 strength{1.0f};  ///< largest offset on each axis
    int vibrato = 10;          ///< direction changes per second
    float randomness = 90;     ///< degrees (0..180) a new direction may stray from the opposite
    bool snapping = false;     ///< round written values to whole units
    bool fadeOut = true;       ///< offsets shrink to nothing over the duration
};

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// Advances every tween: game-time ones by scaledDt, real-time ones by unscaledDt (s).
    void update(float scaledDt, float unscaledDt);

    /// Tweens a float from get() (read when the tween begins) to `end`.
    TweenId tweenFloat(std::function<float()> get, std::function<void(float)> set, float end,
                       TweenDef def = {});
    TweenId tweenVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                      glm::vec2 end, TweenDef def = {});
    TweenId tweenVec3(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                      glm::vec3 end, TweenDef def = {});
    /// Moves along the path at constant speed; set() receives the position and the unit
    /// direction of travel (reversed on the way back of a yoyo), for the caller's rotation.
    TweenId tweenPath(BezierPath path, std::function<void(glm::vec3, glm::vec3)> set,
                      TweenDef def = {});
    /// Shakes a 2D value for def.duration seconds and ends on the value it began with. The ease
    /// of def is not used (the fade shapes the shake). Offsets come from this system's
    /// generator, drawn when the shake is created.
    TweenId shakeVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                      const ShakeDef& shake, TweenDef def = {});
    /// Calls fn once `seconds` have passed (same timing as a tween's delay).
    TweenId delayedCall(float seconds, std::function<void()> fn,
                        UpdateMode mode = UpdateMode::GameTime, std::uint64_t target = 0,
                        std::function<bool()> alive = {});

    /// True while the tween or call has not ended.
    bool isActive(TweenId id) const;
    /// Ends one tween. With complete: it jumps to its final value (beginning first if still
    /// in its delay) and onComplete runs; otherwise nothing more is written or called.
    /// Forever-looping tweens complete at the end value of their current play.
    void kill(TweenId id, bool complete = false);
    /// kill() for every tween and delayed call with this target key; returns how many.
    /// Target 0 names nothing, so stop(0) ends nothing.
    int stop(std::uint64_t target, bool complete = false);
    /// Ends everything at once without callbacks.
    void clear();
    /// Tweens and delayed calls not yet ended.
    int activeCount() const;
    /// Reseeds the generator shakes draw from (seeded with a fixed value at construction).
    void seed(std::uint64_t value);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky::tween
