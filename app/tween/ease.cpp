// The usual Penner easing curves, written so that every curve meets 0 and 1 exactly at its
// ends (the textbook expo and elastic forms miss them by a hair).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/tween/tween.h"

namespace sky::tween {
namespace {

// Every curve below is written for t in [0, 1]. applyEase clamps before dispatching, so the
// helpers rely on that range without checking it themselves.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// The in-out form draws each half at half height, which would also halve the overshoot. The larger
// constant makes up for it: InBack dips to about -0.1 near t = 0.42, and InOutBack reaches about
// the same depth near t = 0.24.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same curvature n, each reaching 1 where it meets the next. The first ends
// at t = 1 / d, where n / (d * d) = 1. The later ones are centred on 1.5 / d, 2.25 / d and 2.625 /
// d and raised to 0.75, 0.9375 and 0.984375, so every rebound is shallower. At t = 0.5 the second
// arc gives 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Repeated multiplication keeps power(0, n) and power(1, n) exact for n > 0, and the polynomial
// eases depend on that to hit their ends.
float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}

float inPow(float t, int n) {
    return power(t, n);
}
float outPow(float t, int n) {
    return 1 - power(1 - t, n);
}
// The in curve squeezed into the first half, then its point reflection. With n = 2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875; both branches approach 0.5 in the middle.
float inOutPow(float t, int n) {
    return t < 0.5f ? power(2 * t, n) / 2 : 1 - power(2 - 2 * t, n) / 2;
}

float inElastic(float t) {
    // The formula alone would give about -0.0005 at t = 0, so the ends are returned directly.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // The sine swings with a period of 0.3 in t while the power of two grows its amplitude from
    // about 0.001 to 1. The 10.75 shift puts the sine at -1 when t = 1, and the leading minus
    // turns that into a final value of 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}

float outElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
}

float inOutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    // Both halves share this sine. At t = 0.5 its angle is -90 degrees, so s = -1 and each branch
    // yields 0.5, which keeps the curve continuous.
    const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
    return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * s / 2
                    : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}

float expo(Ease ease, float t) {
    // Without this guard InExpo would start at 2^-10, about 0.001, and OutExpo would stop the same
    // distance short of 1.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    switch (ease) {
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        // Stands for InOutExpo, since applyEase forwards only the three expo eases here.
        default:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    }
}

}  // namespace

float applyEase(Ease ease, float t) {
    // Clamping also keeps the circular eases real: t above 1 would put a negative number under the
    // square root of InCirc.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inPow(t, 2);
        case Ease::OutQuad:
            return outPow(t, 2);
        case Ease::InOutQuad:
            return inOutPow(t, 2);
        case Ease::InCubic:
            return inPow(t, 3);
        case Ease::OutCubic:
            return outPow(t, 3);
        case Ease::InOutCubic:
            return inOutPow(t, 3);
        case Ease::InQuart:
            return inPow(t, 4);
        case Ease::OutQuart:
            return outPow(t, 4);
        case Ease::InOutQuart:
            return inOutPow(t, 4);
        case Ease::InQuint:
            return inPow(t, 5);
        case Ease::OutQuint:
            return outPow(t, 5);
        case Ease::InOutQuint:
            return inOutPow(t, 5);
        case Ease::InSine:
            // The sine eases return 1 outright at the end because a float π is rounded, so the
            // cosine or sine there need not land exactly. At t = 0 both functions are exact
            // already.
            return t >= 1 ? 1.0f : 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return t >= 1 ? 1.0f : std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return t >= 1 ? 1.0f : -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo:
            return expo(ease, t);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBounce:
            // The in bounce is the out bounce turned around in both time and value; InOutBounce
            // plays this form at half size, then the out form. At t = 0.25 InOutBounce gives (1 -
            // 0.765625) / 2 = 0.1171875.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that matches no enumerator, which then behaves as Linear.
    return t;
}

// Exact comparison against a table scanned row by row. A new ease needs a row here as well as its
// case in applyEase, or it cannot be found by name.
std::optional<Ease> easeFromName(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        Ease ease;
    } kNames[] = {
        {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},
        {"OutQuad", Ease::OutQuad},         {"InOutQuad", Ease::InOutQuad},
        {"InCubic", Ease::InCubic},         {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},   {"InQuart", Ease::InQuart},
        {"OutQuart", Ease::OutQuart},       {"InOutQuart", Ease::InOutQuart},
        {"InQuint", Ease::InQuint},         {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint},   {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    };
    for (const auto& row : kNames) {
        if (row.name == name)
            return row.ease;
    }
    return std::nullopt;
}

std::optional<LoopType> loopTypeFromName(std::string_view name) {
    if (name == "Restart")
        return LoopType::Restart;
    if (name == "Yoyo")
        return LoopType::Yoyo;
    if (name == "Incremental")
        return LoopType::Incremental;
    return std::nullopt;
}

}  // namespace sky::tween
