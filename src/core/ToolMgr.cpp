/*
 * Gathers helpers for random draws, interpolation, colour and time text, curve and angle geometry,
 * delayed calls, level costs and ray hits. The public methods are mostly thin: paired ones such as
 * the two Lerp overloads and the two cost functions share one file-local routine, so a change
 * there alters both. Bad input gives a fallback value or an empty result instead of an exception,
 * and only the colour parser and the list draw log an error for it.
 */
#include "core/ToolMgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/CoDelegator.h"
#include "core/StringFormat.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace winery {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The basic HTML colour names, as 0xRRGGBB.
constexpr std::pair<std::string_view, unsigned> NAMED_COLORS[] = {
    {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"grey", 0x808080},    {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF}, {"magenta", 0xFF00FF},
    {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},  {"navy", 0x000080},
    {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"cyan", 0x00FFFF},    {"orange", 0xFFA500},
};

// Text starting with '#' is read as 3, 4, 6 or 8 hex digits, and other text only as a colour name
// in any letter case, so "FF8800" without the '#' gives nothing. Alpha is 1 unless the digits
// supply it.
std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view h = text.substr(1);
        int v[8] = {};
        // The limit of 8 keeps the writes inside v; longer text then falls to the default case by
        // its size.
        for (std::size_t i = 0; i < h.size() && i < 8; ++i)
            if ((v[i] = HexDigit(h[i])) < 0) return std::nullopt;
        const auto byte = [](int hi, int lo) { return static_cast<float>(hi * 16 + lo) / 255.0f; };
        switch (h.size()) {
            case 3:
                // Each short digit is doubled: "#F80" becomes FF, 88, 00, which is 255, 136, 0
                // before scaling.
                return engine::Color(byte(v[0], v[0]), byte(v[1], v[1]), byte(v[2], v[2]), 1.0f);
            case 4:
                return engine::Color(byte(v[0], v[0]), byte(v[1], v[1]), byte(v[2], v[2]), byte(v[3], v[3]));
            case 6:
                return engine::Color(byte(v[0], v[1]), byte(v[2], v[3]), byte(v[4], v[5]), 1.0f);
            case 8:
                return engine::Color(byte(v[0], v[1]), byte(v[2], v[3]), byte(v[4], v[5]), byte(v[6], v[7]));
            default:
                return std::nullopt;
        }
    }
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, rgb] : NAMED_COLORS)
        if (name == lower)
            return engine::Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                                 static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
    return std::nullopt;
}

// a + trunc(diff * t) kept between a and b, so rounding of the float product never overshoots.
std::int64_t LerpTruncated(std::int64_t a, std::int64_t b, float t) {
    if (!(t > 0)) return a;  // also NaN
    // Both ends are returned directly, so they stay exact even where float could not hold them.
    if (t >= 1) return b;
    // Subtracting as doubles avoids integer overflow when a and b are far apart with opposite
    // signs.
    const auto diff = static_cast<float>(static_cast<double>(b) - static_cast<double>(a));
    // Truncation goes toward a in both directions: at t = 0.5, 10 to 15 gives 12 and 15 to 10
    // gives 13.
    const float step = std::trunc(diff * t);
    const long double result = static_cast<long double>(a) + static_cast<long double>(step);
    const long double lo = static_cast<long double>(std::min(a, b));
    const long double hi = static_cast<long double>(std::max(a, b));
    return static_cast<std::int64_t>(std::clamp(result, lo, hi));
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle during the wait.
engine::Routine DelayRoutine(std::function<void()> callBack, float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    if (callBack) callBack();
}

}  // namespace

int ToolMgr::RangeWithMax(int min, int max) {
    return engine::Random::RangeInclusive(min, max);
}

int ToolMgr::Range(int min, int max) {
    return engine::Random::Range(min, max);
}

bool ToolMgr::RangeTrueOrFalse() {
    return engine::Random::Value() >= 0.5f;
}

// The first two entries are the bounds and later ones are ignored: {3, 7, 20} draws from 3 to 7. A
// single entry is returned as it is, and an empty list logs an error and gives 0.
int ToolMgr::RandomRange(const std::vector<int>& list) {
    if (list.empty()) {
        engine::Log::Error("getrandom list is null");
        return 0;
    }
    if (list.size() == 1) return list[0];
    return engine::Random::RangeInclusive(list[0], list[1]);
}

int ToolMgr::Lerp(int a, int b, float t) {
    // The result lies between two ints, so the narrowing cannot change it.
    return static_cast<int>(LerpTruncated(a, b, t));
}

std::int64_t ToolMgr::Lerp(std::int64_t a, std::int64_t b, float t) {
    return LerpTruncated(a, b, t);
}

engine::Color ToolMgr::HexToColor(const std::string& hex) {
    if (const auto color = ParseHtmlColor(hex)) return *color;
    engine::Log::Error("Hex " + hex + " To Color Failed!");
    // The failure colour has alpha 0, which tells it apart from a parsed "black" with alpha 1.
    return engine::Color(0, 0, 0, 0);
}

// Gives six digits without alpha or a leading '#', so HexToColor needs the '#' added before it can
// read them back.
std::string ToolMgr::ColorToHex(engine::Color color) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const float c : {color.r, color.g, color.b}) {
        // NaN is handled first because clamp would let it through to lround. The clamp keeps v
        // within 0 to 255, so both digit indexes stay within 0 to 15.
        const float clamped = std::isnan(c) ? 0.0f : std::clamp(c, 0.0f, 1.0f);
        const auto v = static_cast<int>(std::lround(clamped * 255.0f));
        out += DIGITS[v >> 4];
        out += DIGITS[v & 15];
    }
    return out;
}

float ToolMgr::SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n) {
    const float unsignedAngle = engine::Angle(a, b);
    const float sign = engine::Dot(n, engine::Cross(a, b)) >= 0 ? 1.0f : -1.0f;
    const float r = unsignedAngle * sign;
    // The result is above 0 and at most 360: a signed angle of -90 becomes 270, and equal
    // directions give 360, not 0.
    return r <= 0 ? r + 360.0f : r;
}

// Turns pos1 around centerPos by an angle in degrees, in the XZ plane when yAxis is set and
// otherwise in XY. The remaining coordinate comes from the centre: (1, 5, 0) turned 90 degrees
// about the origin with yAxis gives about (0, 0, 1).
engine::Vec3 ToolMgr::GetRotPos(engine::Vec3 pos1, engine::Vec3 centerPos, float angle, bool yAxis) {
    const float theta = angle * 0.017453292f;
    const float c = std::cos(theta), s = std::sin(theta);
    const float dx = pos1.x - centerPos.x;
    if (yAxis) {
        const float dz = pos1.z - centerPos.z;
        return {centerPos.x + dx * c - dz * s, centerPos.y, centerPos.z + dz * c + dx * s};
    }
    const float dy = pos1.y - centerPos.y;
    return {centerPos.x + dx * c - dy * s, centerPos.y + dy * c + dx * s, centerPos.z};
}

std::vector<engine::Vec3> ToolMgr::Bezier(engine::Vec3 startPoint, engine::Vec3 midPoint, engine::Vec3 endPoint,
                                          int vertexCount) {
    std::vector<engine::Vec3> points;
    if (vertexCount <= 0) return points;
    points.reserve(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(vertexCount);
        const float u = 1.0f - t;
        points.push_back(startPoint * (u * u) + midPoint * (2.0f * u * t) + endPoint * (t * t));
    }
    // t stops short of 1 because it divides by vertexCount, so the last point is replaced to land
    // exactly on the end. With 4 points t is 0, 0.25 and 0.5, then the end; with 1 point only the
    // end remains.
    points.back() = endPoint;
    return points;
}

std::vector<engine::Vec2> ToolMgr::GetCirclePoint(engine::Vec2 center, float r, int count) {
    std::vector<engine::Vec2> points;
    if (count <= 0) return points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float alpha = static_cast<float>(i) * 360.0f / static_cast<float>(count) * engine::DEG2RAD;
        // Sine on x and cosine on y start the circle at +y and move toward +x: 4 points of radius
        // 1 are about (0, 1), (1, 0), (0, -1), (-1, 0). The start is not repeated at the end.
        points.emplace_back(center.x + r * std::sin(alpha), center.y + r * std::cos(alpha));
    }
    return points;
}

std::string ToolMgr::GetTimeDesc(float second, bool containZero) {
    if (!std::isfinite(second) || (second == 0 && !containZero)) return "--:--";
    // A countdown past its end shows zero rather than negative digits.
    const auto s = static_cast<long long>(std::clamp(second, 0.0f, 1e12f));
    const long long m = s / 60;
    const long long r = s % 60;
    // Pads minutes below ten. Minutes do not roll over into hours: 65 seconds gives "01:05" and
    // 3725 gives "62:05".
    std::string text = s < 600 ? "0" : "";
    return text.append(std::to_string(m)).append(":").append(TwoDigitText(r));
}

std::string ToolMgr::GetLangDesc(int lang) {
    // Platform language numbers: 6 Chinese, 10 English, 14 French, 15 German, 21 Italian,
    // 22 Japanese, 23 Korean, 28 Portuguese, 30 Russian, 34 Spanish, 40 Simplified and
    // 41 Traditional Chinese.
    switch (lang) {
        case 6:
            return "中文";
        case 14:
            return "Français";
        case 15:
            return "Deutsch";
        case 21:
            return "Italiano";
        case 22:
            return "日本語";
        case 23:
            return "한국어";
        case 28:
            return "Português";
        case 30:
            return "Русский";
        case 34:
            return "Español";
        case 40:
            return "简体中文";
        case 41:
            return "繁體中文";
        // English (10) and unlisted numbers both end here.
        default:
            return "English";
    }
}

engine::RoutineHandle ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
    return CoDelegator::Coroutine(DelayRoutine(std::move(callBack), delayTime));
}

namespace {
// Below baseLv the cost rises by 1 per level. From baseLv on, a is the running sum of n - 1, and
// its scaled value is added either directly or through a second running sum. With defaultValue 10,
// mul 2, baseLv 2 and curLv 4, the scaled values are 2, 6 and 12, giving 31 directly and 41 with
// sumOfSums.
double CountCost(double defaultValue, float mul, int curLv, int baseLv, bool sumOfSums) {
    if (curLv < baseLv) return (static_cast<double>(curLv) - 1) + defaultValue;
    double v = defaultValue + 1;
    std::int64_t a = 0;
    double s = 0;
    // The 64-bit counter lets the loop end even when curLv is the largest int.
    for (std::int64_t n = baseLv; n <= curLv; ++n) {
        a += n - 1;
        // The product is rounded to float before widening; computing it in double could shift the
        // resulting costs.
        const double t = static_cast<double>(static_cast<float>(a) * mul);
        if (sumOfSums) {
            s += t;
            v += s;
        } else {
            v += t;
        }
    }
    return v;
}
}  // namespace

double ToolMgr::GetCountCost1(double defaultValue, float mul, int curLv, int baseLv) {
    return CountCost(defaultValue, mul, curLv, baseLv, false);
}

double ToolMgr::GetCountCost2(double defaultValue, float mul, int curLv, int baseLv) {
    return CountCost(defaultValue, mul, curLv, baseLv, true);
}

// Gives nothing without a camera or when no object on the named layer is hit within RAY_DIS.
std::optional<engine::Vec3> ToolMgr::RayToPoint(engine::Vec2 pos, float RAY_DIS, std::string_view layerName,
                                               const engine::Camera* camera) {
    if (!camera) return std::nullopt;
    const engine::Ray ray = engine::Physics::ScreenPointToRay(*camera, pos);
    const auto hit = engine::Physics::Raycast(ray, RAY_DIS, engine::Physics::LayerMask({layerName}));
    if (!hit) return std::nullopt;
    return hit->point;
}

float ToolMgr::GetAnimatorClipTime(const engine::Animator* anim, std::string_view clipName) {
    return anim ? anim->GetClipLength(clipName) : 0.0f;
}

}  // namespace winery
