// Small shared helpers: random numbers from the engine's global generator, integer
// interpolation, HTML colours, signed angles and rotations about a centre, countdown texts,
// growth curves. Workers, trucks, forklifts, the camera, reward views and labels call them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace winery {

class ToolMgr : public Singleton<ToolMgr> {
public:
    // Uniform integer from `min` to `max`, both included.
    static int RangeWithMax(int min, int max);
    // Uniform integer from `min` to `max`, `max` excluded.
    static int Range(int min, int max);
    // True about half of the time.
    static bool RangeTrueOrFalse();
    // An integer from list[0] to list[1] inclusive; list[0] for one element; 0 (logged) for none.
    static int RandomRange(const std::vector<int>& list);
    // Removes and returns a random element; none (logged) for an empty list.
    template <class T>
    static std::optional<T> RandomAndRemove(std::vector<T>& list);
    // An element chosen with the chances given by `weights` (same length as `list`).
    template <class T>
    static std::optional<T> RandomByWeight(const std::vector<T>& list, const std::vector<int>& weights);

    // `a` at t <= 0, `b` at t >= 1, else a + (b - a) * t in single precision, truncated.
    static int Lerp(int a, int b, float t);
    // The same for 64-bit integers.
    static std::int64_t Lerp(std::int64_t a, std::int64_t b, float t);

    // The colour of an HTML colour text ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic
    // colour name); transparent black (logged) when it does not parse.
    static engine::Color HexToColor(const std::string& hex);
    // Six upper-case hexadecimal digits for red, green and blue, without "#".
    static std::string ColorToHex(engine::Color color);

    // The angle in degrees (above 0, up to 360) that turns `a` onto `b` around `n`;
    // parallel vectors give 360.
    static float SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n);
    // `pos1` turned by `angle` degrees around `centerPos`, in the x-z plane when `yAxis`,
    // else in the x-y plane; the coordinate along the axis is the centre's.
    static engine::Vec3 GetRotPos(engine::Vec3 pos1, engine::Vec3 centerPos, float angle, bool yAxis);
    // `vertexCount` points of the quadratic Bezier curve at t = i / vertexCount, the last
    // one replaced by `endPoint`.
    static std::vector<engine::Vec3> Bezier(engine::Vec3 startPoint, engine::Vec3 midPoint, engine::Vec3 endPoint,
                                            int vertexCount);
    // `count` points on the circle of radius `r` around `center`, starting at the top.
    static std::vector<engine::Vec2> GetCirclePoint(engine::Vec2 center, float r, int count);

    // Minutes and seconds ("01:05"); "--:--" for 0 unless `containZero`. Negative times
    // show as 00:00.
    static std::string GetTimeDesc(float second, bool containZero);
    // The own name of a platform language number; "English" for numbers it does not know.
    static std::string GetLangDesc(int lang);

    // After `delayTime` seconds of game time, calls `callBack` if set (a routine on CoDelegator).
    static engine::RoutineHandle DelayCallBack(std::function<void()> callBack, float delayTime);

    // The point where the ray from `camera` through screen point `pos` first meets a collider
    // on the layer `layerName`, within `RAY_DIS`; none without a hit or a camera.
    static std::optional<engine::Vec3> RayToPoint(engine::Vec2 pos, float RAY_DIS, std::string_view layerName,
                                                  const engine::Camera* camera);
    // Length in seconds of the animator's clip `clipName`; 0 when absent.
    static float GetAnimatorClipTime(const engine::Animator* anim, std::string_view clipName);

    // A level-based growth curve: defaultValue + 1 plus one step per level from baseLv.
    static double GetCountCost1(double defaultValue, float mul, int curLv, int baseLv);
    // Like GetCountCost1, but each level adds the running sum of the steps.
    static double GetCountCost2(double defaultValue, float mul, int curLv, int baseLv);
};

template <class T>
std::optional<T> ToolMgr::RandomAndRemove(std::vector<T>& list) {
    if (list.empty()) {
        engine::Log::Error("getrandom list is null");
        return std::nullopt;
    }
    const int index = engine::Random::Range(0, static_cast<int>(list.size()));
    T value = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return value;
}

template <class T>
std::optional<T> ToolMgr::RandomByWeight(const std::vector<T>& list, const std::vector<int>& weights) {
    if (list.empty()) {
        engine::Log::Error("getrandom list is null");
        return std::nullopt;
    }
    if (list.size() == 1) return list.front();
    if (list.size() != weights.size()) {
        engine::Log::Error("list and weight count is unique");
        return list.front();
    }
    long long sum = 0;
    for (const int w : weights) sum += w;
    // Without a positive total there is nothing to choose by.
    if (sum <= 0 || sum > INT32_MAX) return std::nullopt;
    const int r = engine::Random::Range(0, static_cast<int>(sum));
    long long running = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        running += weights[i];
        if (running > r) return list[i];
    }
    return std::nullopt;
}

}  // namespace winery
