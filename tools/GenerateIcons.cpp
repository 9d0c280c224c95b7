// Draws the game's flat UI sprites (icons, buttons, panels, bars, the tutorial finger) as
// PNG files into resources/Atlas/UI, and the home-screen icons of the browser build into
// web/icons. Run by hand after changing a design:
//   build/<dir>/GenerateIcons resources/Atlas/UI
//   build/<dir>/GenerateIcons --app-icons web/icons
// The output is committed; the drawing is deterministic, so reruns give the same bytes.
// Shapes are filled with 4×4 supersampled coverage and composited front to back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr float PI = 3.14159265358979f;

// Colour with channels from 0 to 1, not multiplied by alpha. Opaque by default, so a clear pixel
// has to give its alpha of 0 explicitly.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
// Reads v as 0xRRGGBB: 0xFF8A80 gives 255/255 = 1, 138/255 ≈ 0.54 and 128/255 ≈ 0.50. Higher bits
// are masked off, so opacity comes from the second argument alone.
Rgba Hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
// Straight line from x at t = 0 to y at t = 1, alpha included. t is not clamped here; VGrad does
// that before calling.
Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

struct P {
    float x, y;
};
using Inside = std::function<bool(float, float)>;
// Fill colour at a point (vertical gradients, flat colours).
using Paint = std::function<Rgba(float, float)>;

Paint Flat(Rgba c) {
    return [c](float, float) { return c; };
}
// Full top colour at y0 and above, full bottom colour at y1 and below; y0 and y1 must differ
// because their distance is a divisor. From 4 to 72, y = 38 gives an even mix. The closure copies
// its arguments, so the Paint may outlive this call.
Paint VGrad(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// A grid of pixels stored row by row, clear at first, with y growing downwards. Fill lays each
// shape over what is there, so the order of calls is the stacking order: outlines and shadows
// first, details last.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
    int W() const { return m_w; }
    int H() const { return m_h; }

    // Composites `paint` over the pixels where `inside` holds, within the box.
    void Fill(const Inside& inside, const Paint& paint, float x0, float y0, float x1, float y1) {
        // Cuts the box to the canvas, so shapes may hang over the edge and one wholly outside runs
        // no loop. The box must enclose the shape, since pixels beyond it are not tested and the
        // shape would be cut off there.
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
                  iy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int ix1 = std::min(m_w - 1, static_cast<int>(std::ceil(x1))),
                  iy1 = std::min(m_h - 1, static_cast<int>(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                // Tests 16 points in the pixel, at offsets 0.125, 0.375, 0.625 and 0.875 both
                // ways. The share that hits softens the edge: 8 hits give an opaque paint an alpha
                // of 0.5.
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
                if (!hits) continue;
                // The colour is asked for once, at the pixel's centre; just the shape is sampled
                // more finely.
                Rgba src = paint(x + 0.5f, y + 0.5f);
                src.a *= hits / 16.0f;
                Rgba& dst = m_px[static_cast<std::size_t>(y) * m_w + x];
                // Lays src over dst with unmultiplied colours. With both alphas 0.5 the result is
                // 0.5 + 0.25 = 0.75, and the colours weigh 0.5 / 0.75 = 2/3 for the new and 1/3
                // for the old.
                const float outA = src.a + dst.a * (1 - src.a);
                // A clear paint on a clear pixel leaves nothing to divide by, so the pixel stays
                // as it is.
                if (outA <= 0) continue;
                dst.r = (src.r * src.a + dst.r * dst.a * (1 - src.a)) / outA;
                dst.g = (src.g * src.a + dst.g * dst.a * (1 - src.a)) / outA;
                dst.b = (src.b * src.a + dst.b * dst.a * (1 - src.a)) / outA;
                dst.a = outA;
            }
    }
    // Converts to 8-bit RGBA, rounding to the nearest step (0.5 becomes 128), and writes a PNG
    // whose rows are m_w * 4 bytes apart. Returns false if the writer reports failure.
    bool Save(const std::string& path) const {
        std::vector<std::uint8_t> bytes(m_px.size() * 4);
        for (std::size_t i = 0; i < m_px.size(); ++i) {
            const Rgba& p = m_px[i];
            const float c[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k)
                bytes[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
        }
        return stbi_write_png(path.c_str(), m_w, m_h, 4, bytes.data(), m_w * 4) != 0;
    }

private:
    int m_w, m_h;
    std::vector<Rgba> m_px{};
};

// --- primitive shapes -------------------------------------------------------------------

void Circle(Canvas& c, float cx, float cy, float r, const Paint& paint) {
    // Squared distances are compared, which saves a root for each of the 16 samples per pixel.
    c.Fill([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, paint, cx - r, cy - r,
           cx + r, cy + r);
}
// Both radii are divisors and must not be zero.
void Ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Paint& paint) {
    c.Fill([=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1; },
           paint, cx - rx, cy - ry, cx + rx, cy + ry);
}
// r0 is the inner and r1 the outer radius; with r0 above r1 nothing is drawn. The hole is left
// untouched, so whatever was painted before shows through.
void Ring(Canvas& c, float cx, float cy, float r0, float r1, const Paint& paint) {
    c.Fill(
        [=](float x, float y) {
            const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d <= r1 * r1 && d >= r0 * r0;
        },
        paint, cx - r1, cy - r1, cx + r1, cy + r1);
}
void RoundRect(Canvas& c, float x0, float y0, float x1, float y1, float r, const Paint& paint) {
    // Holds the radius to half the shorter side, beyond which opposite corners would run into each
    // other. At exactly half, as in the 256 × 40 bars with radius 20, the ends become half
    // circles.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    c.Fill(
        [=](float x, float y) {
            // qx and qy tell how far the point reaches into a corner zone and are 0 between the
            // zones, so straight edges pass. With x0 = 0 and r = 20, x = 5 gives qx = 15, and qy
            // may be at most √(400 − 225) ≈ 13.2.
            const float qx = std::max({x0 + r - x, x - (x1 - r), 0.0f});
            const float qy = std::max({y0 + r - y, y - (y1 - r), 0.0f});
            return x >= x0 && x <= x1 && y >= y0 && y <= y1 && qx * qx + qy * qy <= r * r;
        },
        paint, x0, y0, x1, y1);
}
// Fills the closed outline through pts, which must be listed in order around the shape. The loop
// finds the bounding box for Fill; for an empty list that box stays inverted and nothing is drawn.
void Polygon(Canvas& c, std::vector<P> pts, const Paint& paint) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const P& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    c.Fill(
        [pts](float x, float y) {
            bool in = false;
            // Casts a ray to the right and flips `in` at each edge it crosses, so an odd count
            // means inside. j trails i and starts at the last point, which closes the outline.
            // Comparing with > at both ends counts a shared corner once and skips level edges,
            // whose height would be a zero divisor.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
                if ((pts[i].y > y) != (pts[j].y > y) &&
                    x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                    in = !in;
            return in;
        },
        paint, x0, y0, x1, y1);
}
// A thick line with round ends.
void Capsule(Canvas& c, float ax, float ay, float bx, float by, float r, const Paint& paint) {
    c.Fill(
        [=](float x, float y) {
            const float dx = bx - ax, dy = by - ay;
            // t marks the point of the segment nearest to (x, y), from 0 at a to 1 at b. Clamping
            // it makes the ends round. The small addend avoids 0 / 0 when both ends coincide, and
            // the shape is then a circle.
            const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy + 1e-9f), 0.0f, 1.0f);
            const float px = ax + dx * t - x, py = ay + dy * t - y;
            return px * px + py * py <= r * r;
        },
        paint, std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r);
}
// Alternates between the outer radius r1 and the inner r0, beginning at -PI/2, which is straight
// up as y grows downwards. Five points give 10 corners 36° apart, with a tip on top.
std::vector<P> StarPoints(float cx, float cy, float r0, float r1, int points) {
    std::vector<P> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -PI / 2 + i * PI / points;
        const float r = i % 2 ? r0 : r1;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return pts;
}

// --- palette and parts ------------------------------------------------------------------

const Rgba OUTLINE = Hex(0x3B2A1E);
const Rgba WHITE = Hex(0xFFFFFF);

// Sizes are fractions of r, so the large and the small coin icon share one design. The dark disc
// is painted first and the face covers 0.9 of it, leaving the rest as a rim.
void Coin(Canvas& c, float cx, float cy, float r) {
    Circle(c, cx, cy, r, Flat(Hex(0x9A5B00)));
    Circle(c, cx, cy, r * 0.9f, VGrad(Hex(0xFFE066), Hex(0xF0A800), cy - r, cy + r));
    Ring(c, cx, cy, r * 0.62f, r * 0.7f, Flat(Hex(0xC98200)));
    // A raised "$"-like mark: an S of two arcs and a bar.
    Capsule(c, cx, cy - r * 0.5f, cx, cy + r * 0.5f, r * 0.06f, Flat(Hex(0xB87400)));
    // Two whole rings, one above the other: the upper reaches down to cy + 0.04 r and the lower up
    // to cy - 0.04 r, so they join in the middle.
    Ring(c, cx, cy - r * 0.2f, r * 0.12f, r * 0.24f, Flat(Hex(0xB87400)));
    Ring(c, cx, cy + r * 0.2f, r * 0.12f, r * 0.24f, Flat(Hex(0xB87400)));
    // The highlight comes last and is partly clear, so the face and the mark still show beneath
    // it.
    Ellipse(c, cx - r * 0.35f, cy - r * 0.45f, r * 0.22f, r * 0.12f, Flat(Hex(0xFFFFFF, 0.55f)));
}
void Wheel(Canvas& c, float cx, float cy, float r) {
    Circle(c, cx, cy, r, Flat(Hex(0x2B2B2B)));
    Circle(c, cx, cy, r * 0.45f, Flat(Hex(0xBDBDBD)));
}
// Works in design units that X and Y turn into pixels. Each dark box is 3 units larger on its four
// sides than the coloured box laid over it, which makes the outline.
void Truck(Canvas& c, float x, float y, float s, Rgba body) {
    // x, y: top-left of a 100×70 box scaled by s.
    auto X = [&](float v) { return x + v * s; };
    auto Y = [&](float v) { return y + v * s; };
    RoundRect(c, X(-3), Y(-3), X(68), Y(53), 8 * s, Flat(OUTLINE));
    RoundRect(c, X(0), Y(0), X(65), Y(50), 6 * s, VGrad(Mix(body, WHITE, 0.25f), body, Y(0), Y(50)));
    // Painted after the load box, whose right edge it covers from 62 to 65; that strip stays dark
    // and divides the load box from the cab.
    RoundRect(c, X(62), Y(12), X(103), Y(53), 8 * s, Flat(OUTLINE));
    RoundRect(c, X(65), Y(15), X(100), Y(50), 6 * s, Flat(Hex(0xE53935)));
    RoundRect(c, X(72), Y(20), X(94), Y(33), 3 * s, Flat(Hex(0xBBDEFB)));
    Wheel(c, X(20), Y(55), 12 * s);
    Wheel(c, X(82), Y(55), 12 * s);
}
// Uses design units like Truck, but reaches further: the mast starts 5 units above y and the forks
// end at 102 units to the right. The mast is painted first, so the body's outline overlaps its
// left edge.
void Forklift(Canvas& c, float x, float y, float s) {
    auto X = [&](float v) { return x + v * s; };
    auto Y = [&](float v) { return y + v * s; };
    RoundRect(c, X(65), Y(-5), X(73), Y(62), 3 * s, Flat(Hex(0x455A64)));   // mast
    RoundRect(c, X(70), Y(54), X(102), Y(61), 2 * s, Flat(Hex(0x455A64)));  // forks
    RoundRect(c, X(2), Y(22), X(66), Y(58), 7 * s, Flat(OUTLINE));
    RoundRect(c, X(5), Y(25), X(63), Y(55), 5 * s, VGrad(Hex(0xFFD54F), Hex(0xF9A825), Y(25), Y(55)));
    RoundRect(c, X(22), Y(0), X(58), Y(28), 4 * s, Flat(OUTLINE));  // cab frame
    RoundRect(c, X(26), Y(4), X(54), Y(26), 3 * s, Flat(Hex(0xBBDEFB)));
    Wheel(c, X(18), Y(60), 11 * s);
    Wheel(c, X(54), Y(60), 11 * s);
}
void Barrel(Canvas& c, float cx, float cy, float w, float h) {
    // The rim is 3 pixels whatever the size of the barrel, so small barrels look more heavily
    // outlined than large ones.
    Ellipse(c, cx, cy, w / 2 + 3, h / 2 + 3, Flat(OUTLINE));
    Ellipse(c, cx, cy, w / 2, h / 2, VGrad(Hex(0xB7773A), Hex(0x7B4A1E), cy - h / 2, cy + h / 2));
    // A hoop a quarter of the height above the centre, 0.1 h thick; the next fill mirrors it
    // below. It ends at 0.47 w to meet the outline: for 84 × 108 it reaches 39.5 pixels out, where
    // the wood ends at 36.4 and the outline at 39.6.
    c.Fill(
        [=](float x, float y) { return std::fabs(y - (cy - h * 0.25f)) < h * 0.05f && std::fabs(x - cx) < w * 0.47f; },
        Flat(Hex(0x5D4037)), cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    c.Fill(
        [=](float x, float y) { return std::fabs(y - (cy + h * 0.25f)) < h * 0.05f && std::fabs(x - cx) < w * 0.47f; },
        Flat(Hex(0x5D4037)), cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}
// cx, cy lies between head and body, near the shoulders. At s = 1 the figure reaches from 39 above
// it, the top of the brim, to 35 below.
void Person(Canvas& c, float cx, float cy, float s, Rgba shirt) {
    Circle(c, cx, cy - 22 * s, 15 * s, Flat(OUTLINE));
    Circle(c, cx, cy - 22 * s, 12 * s, Flat(Hex(0xFFCC99)));
    RoundRect(c, cx - 23 * s, cy - 5 * s, cx + 23 * s, cy + 35 * s, 14 * s, Flat(OUTLINE));
    RoundRect(c, cx - 20 * s, cy - 2 * s, cx + 20 * s, cy + 32 * s, 12 * s, Flat(shirt));
    Ellipse(c, cx, cy - 33 * s, 16 * s, 6 * s, Flat(Hex(0xFBC02D)));  // straw hat brim
}
// cx, cy is the middle of the top row, not of the bunch, which hangs down to about cy + 5.2 r.
// Callers that want it centred must shift it up.
void Grapes(Canvas& c, float cx, float cy, float r) {
    // Each row holds the offset of its first grape, its place from the top and its number of
    // grapes. Four grapes from -1.5 stand at -1.5, -0.5, 0.5 and 1.5 steps, so the row is centred
    // on cx.
    const float rows[4][3] = {{-1.5f, 0, 4}, {-1.0f, 1, 3}, {-0.5f, 2, 2}, {0, 3, 1}};
    for (const auto& row : rows)
        for (int i = 0; i < static_cast<int>(row[2]); ++i) {
            // Steps of 1.6 r across and 1.4 r down are less than a grape's width of 2 r, so later
            // grapes overlap earlier ones and the bunch has no gaps.
            const float x = cx + (row[0] + i) * r * 1.6f, y = cy + row[1] * r * 1.4f;
            Circle(c, x, y, r + 2, Flat(Hex(0x311B92)));
            Circle(c, x, y, r, VGrad(Hex(0x9575CD), Hex(0x5E35B1), y - r, y + r));
        }
    Polygon(c, {{cx, cy - r * 1.2f}, {cx + r * 1.6f, cy - r * 2.4f}, {cx + r * 0.6f, cy - r * 0.8f}},
            Flat(Hex(0x43A047)));
}
void Gear(Canvas& c, float cx, float cy, float r, Rgba col) {
    std::vector<P> pts;
    const int teeth = 8;
    // Four corners per tooth, 32 in all and 11.25° apart: two on the outer radius form the tip and
    // two at 0.78 r the gap.
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = i * 2 * PI / (teeth * 4);
        const float rr = (i % 4 < 2) ? r : r * 0.78f;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    Polygon(c, pts, Flat(OUTLINE));
    std::vector<P> inner;
    // Shrinks the same outline towards the centre, so the dark rim follows the teeth. It is a
    // tenth of the radius wide at the tips.
    for (const P& p : pts) inner.push_back({cx + (p.x - cx) * 0.9f, cy + (p.y - cy) * 0.9f});
    Polygon(c, inner, VGrad(Mix(col, WHITE, 0.3f), col, cy - r, cy + r));
    Circle(c, cx, cy, r * 0.3f, Flat(OUTLINE));
    Circle(c, cx, cy, r * 0.22f, Flat(Hex(0xECEFF1)));
}
// Both dark shapes are painted before the coloured ones. The neck's colour then runs down over the
// body's outline, so no dark line cuts across the bottle where the two join.
void Bottle(Canvas& c, float cx, float cy, float s) {
    RoundRect(c, cx - 8 * s, cy - 48 * s, cx + 8 * s, cy - 10 * s, 4 * s, Flat(OUTLINE));
    RoundRect(c, cx - 20 * s, cy - 18 * s, cx + 20 * s, cy + 45 * s, 12 * s, Flat(OUTLINE));
    RoundRect(c, cx - 5 * s, cy - 45 * s, cx + 5 * s, cy - 10 * s, 3 * s, Flat(Hex(0x6A1B3A)));
    RoundRect(c, cx - 17 * s, cy - 15 * s, cx + 17 * s, cy + 42 * s, 10 * s,
              VGrad(Hex(0xAD1457), Hex(0x6A0F2E), cy - 15 * s, cy + 42 * s));
    RoundRect(c, cx - 13 * s, cy + 2 * s, cx + 13 * s, cy + 24 * s, 3 * s, Flat(Hex(0xFFF3E0)));
}
// x, y is the left end of the top line; the lines are 16 pixels apart and the middle one is the
// longest. With len = 34 they measure 23.8, 34 and 23.8, plus the round ends.
void SpeedLines(Canvas& c, float x, float y, float len) {
    for (int i = 0; i < 3; ++i)
        Capsule(c, x, y + i * 16, x + len * (i == 1 ? 1.0f : 0.7f), y + i * 16, 4, Flat(Hex(0x29B6F6)));
}
// A round badge in the lower-right corner: "+" for counts, an up arrow for levels.
void PlusBadge(Canvas& c, float cx, float cy) {
    // The white disc sets the badge off from the picture behind it by a ring of 3 pixels. Being 20
    // pixels in radius at any icon size, it needs that much room around its centre.
    Circle(c, cx, cy, 20, Flat(WHITE));
    Circle(c, cx, cy, 17, Flat(Hex(0x43A047)));
    Capsule(c, cx - 9, cy, cx + 9, cy, 3.5f, Flat(WHITE));
    Capsule(c, cx, cy - 9, cx, cy + 9, 3.5f, Flat(WHITE));
}
void UpBadge(Canvas& c, float cx, float cy) {
    Circle(c, cx, cy, 20, Flat(WHITE));
    Circle(c, cx, cy, 17, Flat(Hex(0x43A047)));
    // The seven corners run clockwise from the tip: the head's right side, down and around the
    // shaft, then the head's left side.
    Polygon(c,
            {{cx, cy - 12},
             {cx + 11, cy + 1},
             {cx + 4, cy + 1},
             {cx + 4, cy + 11},
             {cx - 4, cy + 11},
             {cx - 4, cy + 1},
             {cx - 11, cy + 1}},
            Flat(WHITE));
}
// Takes its size from the canvas. The face ends at h - 8 and the edge colour below it at h - 1, so
// a button looks raised by a lip of 7 pixels. The pale gloss over the upper part goes on last.
void Button(Canvas& c, Rgba top, Rgba bottom, Rgba edge) {
    const float w = static_cast<float>(c.W()), h = static_cast<float>(c.H());
    RoundRect(c, 2, 4, w - 2, h - 1, h * 0.3f, Flat(edge));
    RoundRect(c, 2, 1, w - 2, h - 8, h * 0.3f, VGrad(top, bottom, 1, h - 8));
    RoundRect(c, 12, 6, w - 12, h * 0.38f, h * 0.15f, Flat(Hex(0xFFFFFF, 0.25f)));
}

// One picture to make. The name becomes the file name without its ending, so it must be unique
// within a list. draw gets a fresh canvas of w × h; many of the drawings use fixed pixel
// positions, so changing the size alone crops them or leaves space.
struct Icon {
    std::string name;
    int w, h;
    std::function<void(Canvas&)> draw;
};

// Builds the list without drawing anything; main runs each draw in turn. A new sprite needs just
// another entry here.
std::vector<Icon> Icons() {
    std::vector<Icon> v;
    v.push_back({"Icon_gold", 128, 128, [](Canvas& c) { Coin(c, 64, 64, 58); }});
    v.push_back({"Icon_coin", 64, 64, [](Canvas& c) { Coin(c, 32, 32, 29); }});
    v.push_back({"Icon_diamond", 128, 128, [](Canvas& c) {
                     Polygon(c, {{30, 40}, {98, 40}, {118, 60}, {64, 118}, {10, 60}}, Flat(Hex(0x0D47A1)));
                     Polygon(c, {{34, 45}, {94, 45}, {110, 60}, {64, 110}, {18, 60}},
                             VGrad(Hex(0x80DEEA), Hex(0x1E88E5), 45, 110));
                     // A half-clear white facet over the upper left; its outer corners are those
                     // of the gradient shape, so it stays within the edge.
                     Polygon(c, {{34, 45}, {64, 45}, {46, 60}, {18, 60}}, Flat(Hex(0xFFFFFF, 0.5f)));
                 }});
    // Boost offers: machine, truck, forklift.
    v.push_back({"Icon_car02", 128, 128, [](Canvas& c) { Gear(c, 64, 64, 54, Hex(0x78909C)); }});
    v.push_back({"Icon_car03", 128, 128, [](Canvas& c) { Truck(c, 10, 30, 1.05f, Hex(0x1E88E5)); }});
    v.push_back({"Icon_car04", 128, 128, [](Canvas& c) { Forklift(c, 10, 30, 1.05f); }});
    // Upgradable stats, named after their stat types.
    v.push_back({"Icon_WorkerCount", 128, 128, [](Canvas& c) {
                     Person(c, 44, 62, 1.0f, Hex(0x43A047));
                     // Painted second, so the blue figure stands in front where the two overlap,
                     // from x = 57 to 67.
                     Person(c, 80, 68, 1.0f, Hex(0x1E88E5));
                     PlusBadge(c, 104, 104);
                 }});
    v.push_back({"Icon_WorkerSpeed", 128, 128, [](Canvas& c) {
                     SpeedLines(c, 8, 52, 34);
                     Person(c, 76, 64, 1.15f, Hex(0x43A047));
                 }});
    v.push_back(
        {"Icon_WorkerCapacity", 128, 128, [](Canvas& c) {
             Grapes(c, 64, 32, 9);
             // The basket is painted after the grapes. Their lowest grape reaches to about y = 81
             // and the basket begins at 70, so the bunch seems to sit inside it.
             Polygon(c, {{18, 70}, {110, 70}, {98, 118}, {30, 118}}, Flat(OUTLINE));
             Polygon(c, {{23, 74}, {105, 74}, {94, 114}, {34, 114}}, VGrad(Hex(0xD7A86E), Hex(0xA1662F), 74, 114));
         }});
    v.push_back({"Icon_MachineLv", 128, 128, [](Canvas& c) {
                     Gear(c, 60, 60, 50, Hex(0x78909C));
                     UpBadge(c, 104, 104);
                 }});
    v.push_back({"Icon_ProductSpeed", 128, 128, [](Canvas& c) {
                     SpeedLines(c, 6, 48, 30);
                     Barrel(c, 80, 64, 66, 86);
                 }});
    v.push_back({"Icon_ForkliftCount", 128, 128, [](Canvas& c) {
                     Forklift(c, 6, 34, 0.95f);
                     PlusBadge(c, 104, 104);
                 }});
    v.push_back({"Icon_ForkliftSpeed", 128, 128, [](Canvas& c) {
                     SpeedLines(c, 4, 50, 26);
                     Forklift(c, 30, 38, 0.88f);
                 }});
    v.push_back({"Icon_StationCapacity", 128, 128, [](Canvas& c) {
                     Barrel(c, 40, 88, 46, 54);
                     Barrel(c, 88, 88, 46, 54);
                     Barrel(c, 64, 40, 46, 54);
                 }});
    v.push_back({"Icon_ForkliftCapacity", 128, 128, [](Canvas& c) {
                     Forklift(c, 4, 46, 0.85f);
                     Barrel(c, 98, 50, 30, 38);
                 }});
    v.push_back({"Icon_WinePrice", 128, 128, [](Canvas& c) {
                     Bottle(c, 50, 62, 1.15f);
                     Coin(c, 94, 94, 28);
                 }});
    v.push_back({"Icon_TruckCount", 128, 128, [](Canvas& c) {
                     Truck(c, 8, 22, 0.75f, Hex(0x1E88E5));
                     Truck(c, 30, 66, 0.75f, Hex(0x43A047));
                     // Placed at the upper right, because the second truck fills the lower right
                     // corner.
                     PlusBadge(c, 106, 30);
                 }});
    v.push_back({"Icon_TruckSpeed", 128, 128, [](Canvas& c) {
                     SpeedLines(c, 2, 46, 22);
                     Truck(c, 26, 36, 0.95f, Hex(0x1E88E5));
                 }});
    v.push_back({"Icon_TruckCapacity", 128, 128, [](Canvas& c) {
                     Truck(c, 10, 46, 1.0f, Hex(0x1E88E5));
                     Grapes(c, 42, 20, 7);
                 }});
    // Tutorial pointer: a round hand with the index finger up.
    v.push_back({"Icon_finger", 128, 128, [](Canvas& c) {
                     const Rgba skin = Hex(0xFFD1A4);
                     // The three dark parts come first, then the same parts 4 pixels thinner in
                     // skin colour. Outlining them one by one would leave dark lines where finger,
                     // palm and thumb meet.
                     Capsule(c, 58, 16, 58, 70, 14, Flat(OUTLINE));
                     Circle(c, 64, 86, 36, Flat(OUTLINE));
                     Capsule(c, 30, 70, 40, 92, 12, Flat(OUTLINE));
                     Capsule(c, 58, 16, 58, 70, 10, Flat(skin));
                     Circle(c, 64, 86, 32, Flat(skin));
                     Capsule(c, 30, 70, 40, 92, 8, Flat(skin));
                     Ellipse(c, 58, 18, 6, 4, Flat(Hex(0xFFF3E6)));
                     Capsule(c, 74, 70, 74, 80, 3, Flat(Hex(0xE0A878)));
                     Capsule(c, 86, 72, 86, 82, 3, Flat(Hex(0xE0A878)));
                 }});
    v.push_back({"Icon_star", 64, 64, [](Canvas& c) {
                     // The centre sits at 34 and not 32 because a five-pointed star reaches
                     // further up than down: its tip is at y = 4 and its feet near 58.3, which
                     // leaves similar margins.
                     Polygon(c, StarPoints(32, 34, 13, 30, 5), Flat(Hex(0xE65100)));
                     Polygon(c, StarPoints(32, 34, 10, 25, 5), VGrad(Hex(0xFFEB3B), Hex(0xFFA000), 8, 60));
                 }});
    v.push_back({"Icon_star_grey", 64, 64, [](Canvas& c) {
                     // The same points as in Icon_star, so the two can be swapped in place without
                     // a jump.
                     Polygon(c, StarPoints(32, 34, 13, 30, 5), Flat(Hex(0x616161)));
                     Polygon(c, StarPoints(32, 34, 10, 25, 5), Flat(Hex(0xBDBDBD)));
                 }});
    v.push_back({"Icon_lock", 64, 64, [](Canvas& c) {
                     Ring(c, 32, 26, 10, 17, Flat(Hex(0x616161)));
                     // Covers the lower half of the ring, which leaves an arch as the shackle.
                     RoundRect(c, 12, 26, 52, 58, 6, Flat(Hex(0xFFB300)));
                     Circle(c, 32, 40, 5, Flat(OUTLINE));
                     Capsule(c, 32, 40, 32, 50, 2.5f, Flat(OUTLINE));
                 }});
    v.push_back({"Icon_video", 96, 96, [](Canvas& c) {
                     RoundRect(c, 6, 18, 90, 78, 14, Flat(Hex(0x1B5E20)));
                     RoundRect(c, 9, 21, 87, 75, 12, VGrad(Hex(0x66BB6A), Hex(0x2E7D32), 21, 75));
                     Polygon(c, {{38, 32}, {64, 48}, {38, 64}}, Flat(WHITE));
                 }});
    v.push_back({"Icon_clock", 64, 64, [](Canvas& c) {
                     Circle(c, 32, 32, 29, Flat(OUTLINE));
                     Circle(c, 32, 32, 25, Flat(WHITE));
                     Capsule(c, 32, 32, 32, 14, 3, Flat(OUTLINE));
                     Capsule(c, 32, 32, 44, 36, 3, Flat(OUTLINE));
                 }});
    v.push_back({"Icon_arrow_up", 64, 64, [](Canvas& c) { UpBadge(c, 32, 32); }});
    v.push_back({"Icon_grape", 128, 128, [](Canvas& c) { Grapes(c, 58, 36, 12); }});
    v.push_back({"Icon_barrel", 128, 128, [](Canvas& c) { Barrel(c, 64, 64, 84, 108); }});
    // The loading screen's title art: a vineyard hill at sunset with a barrel, a bottle and
    // a bunch of grapes in front, on a round badge.
    v.push_back({"Title_art", 512, 512, [](Canvas& c) {
                     // Painted from back to front: a dark disc, the sky on a smaller disc, the
                     // sun, the ground, the vines, the rim and then the objects.
                     Circle(c, 256, 256, 250, Flat(Hex(0x2A1030)));
                     Circle(c, 256, 256, 236, VGrad(Hex(0xFFB86B), Hex(0xD9546A), 30, 330));
                     Circle(c, 256, 250, 70, Flat(Hex(0xFFE08A)));
                     // Two hills with rows of vines.
                     c.Fill(
                         [](float x, float y) {
                             // The ground lies below an arch at y = 300 for x = 20 and 490, rising
                             // to 240 at x = 255. The second condition keeps it within the sky's
                             // disc, which the box given to Fill would not do.
                             return y > 300 - 60 * std::sin((x - 20) / 470 * PI) &&
                                    (x - 256) * (x - 256) + (y - 256) * (y - 256) <= 236 * 236;
                         },
                         VGrad(Hex(0x7CB342), Hex(0x33691E), 240, 500), 20, 200, 492, 492);
                     for (int row = 0; row < 4; ++row)
                         for (int i = 0; i < 9; ++i) {
                             // Rows are 34 pixels apart, each shifted 8 to the right. They follow
                             // the ground's curve with a flatter arch, 52 against 60, starting 22
                             // lower so that the top row stands below the skyline.
                             const float x = 70 + i * 46 + row * 8,
                                         y = 300 - 52 * std::sin((x - 20) / 470 * PI) + 22 + row * 34;
                             Circle(c, x, y, 10 - row, Flat(Hex(0x1B5E20)));
                             Circle(c, x + 4, y + 6, 4, Flat(Hex(0x6A1B9A)));
                         }
                     // Covers exactly the band between the two discs painted first, from radius
                     // 236 to 250.
                     Ring(c, 256, 256, 236, 250, Flat(Hex(0xF3D9A4)));
                     // The barrel, the bottle and the grapes in front.
                     Barrel(c, 190, 380, 130, 120);
                     Bottle(c, 300, 360, 1.6f);
                     Grapes(c, 372, 372, 16);
                 }});
    // Buttons and frames, drawn to be stretched.
    v.push_back({"Btn_green", 256, 96, [](Canvas& c) { Button(c, Hex(0x339437), Hex(0x1A6320), Hex(0x0F3F14)); }});
    v.push_back({"Btn_yellow", 256, 96, [](Canvas& c) { Button(c, Hex(0xFFE167), Hex(0xF5A300), Hex(0xB36B00)); }});
    v.push_back({"Btn_blue", 256, 96, [](Canvas& c) { Button(c, Hex(0x2F7FD0), Hex(0x0F56A8), Hex(0x093A73)); }});
    v.push_back({"Btn_red", 256, 96, [](Canvas& c) { Button(c, Hex(0xD9453D), Hex(0xA81E1A), Hex(0x6E1210)); }});
    v.push_back({"Btn_grey", 256, 96, [](Canvas& c) { Button(c, Hex(0xD6D6D6), Hex(0x9E9E9E), Hex(0x616161)); }});
    v.push_back({"Btn_close", 96, 96, [](Canvas& c) {
                     Circle(c, 48, 50, 44, Flat(Hex(0x8E1B17)));
                     Circle(c, 48, 46, 42, VGrad(Hex(0xFF8A80), Hex(0xE53935), 4, 88));
                     Capsule(c, 32, 30, 64, 62, 7, Flat(WHITE));
                     Capsule(c, 64, 30, 32, 62, 7, Flat(WHITE));
                 }});
    v.push_back({"Btn_ad", 256, 96, [](Canvas& c) {
                     // The colours of Btn_green, repeated by value: a change to one has to be made
                     // in the other too. The triangle below uses the darker green of the gradient.
                     Button(c, Hex(0x339437), Hex(0x1A6320), Hex(0x0F3F14));
                     RoundRect(c, 24, 22, 84, 66, 10, Flat(WHITE));
                     Polygon(c, {{46, 31}, {66, 44}, {46, 57}}, Flat(Hex(0x1A6320)));
                 }});
    v.push_back({"Panel_bg", 256, 256, [](Canvas& c) {
                     RoundRect(c, 0, 0, 256, 256, 36, Flat(Hex(0x8D5A2B)));
                     RoundRect(c, 8, 8, 248, 248, 30, Flat(Hex(0xFFF4DC)));
                 }});
    v.push_back({"Panel_title", 256, 80, [](Canvas& c) {
                     // The face keeps 4 pixels from the top and sides but ends at 72 of 80, so a
                     // thicker dark lip shows below.
                     RoundRect(c, 0, 0, 256, 80, 24, Flat(Hex(0x6D3F17)));
                     RoundRect(c, 4, 4, 252, 72, 20, VGrad(Hex(0x9A5A22), Hex(0x74401A), 4, 72));
                 }});
    v.push_back({"Panel_item", 256, 128, [](Canvas& c) {
                     RoundRect(c, 0, 0, 256, 128, 20, Flat(Hex(0xD9B98A)));
                     RoundRect(c, 4, 4, 252, 124, 17, Flat(Hex(0xFBEBCB)));
                 }});
    // The same size and radius as the two fills, so a full bar covers it exactly. Its alpha of
    // 0.85 lets a little of the scene through.
    v.push_back({"Bar_bg", 256, 40, [](Canvas& c) { RoundRect(c, 0, 0, 256, 40, 20, Flat(Hex(0x3E2723, 0.85f))); }});
    v.push_back({"Bar_fill", 256, 40, [](Canvas& c) {
                     RoundRect(c, 0, 0, 256, 40, 20, VGrad(Hex(0x9CFF6B), Hex(0x34A829), 0, 40));
                     RoundRect(c, 10, 5, 246, 15, 5, Flat(Hex(0xFFFFFF, 0.35f)));
                 }});
    v.push_back({"Bar_fill_yellow", 256, 40, [](Canvas& c) {
                     RoundRect(c, 0, 0, 256, 40, 20, VGrad(Hex(0xFFE97A), Hex(0xF2A100), 0, 40));
                     RoundRect(c, 10, 5, 246, 15, 5, Flat(Hex(0xFFFFFF, 0.35f)));
                 }});
    // A plain opaque square with hard edges: its samples all hit, and Fill cuts the far side of
    // the box back to pixel 7.
    v.push_back({"White", 8, 8, [](Canvas& c) { c.Fill([](float, float) { return true; }, Flat(WHITE), 0, 0, 8, 8); }});
    return v;
}

// The game's home-screen icon: a bunch of grapes on the wine-red ground, with a gold ring.
// `maskable` fills the whole square (the launcher cuts its own shape, keeping the centre
// circle of 80%); otherwise the ground is a rounded square with clear corners.
void AppIcon(Canvas& c, bool maskable) {
    // Measures come from the width alone, so the canvas has to be square.
    const float s = static_cast<float>(c.W());
    const Paint ground = VGrad(Hex(0x8E2450), Hex(0x4A1838), 0, s);
    if (maskable)
        c.Fill([](float, float) { return true; }, ground, 0, 0, s, s);
    else
        RoundRect(c, 0, 0, s, s, s * 0.2f, ground);
    // On 512 pixels the ring's outer radius becomes 512 × 0.43 × 0.78 ≈ 172, inside the kept
    // circle's 205. At full size it would be 220 and could be cut.
    const float k = maskable ? 0.78f : 1.0f;  // keeps the drawing inside the safe circle
    Ring(c, s / 2, s / 2, s * 0.40f * k, s * 0.43f * k, Flat(Hex(0xFBC02D)));
    const float r = s * 0.058f * k;
    // With its leaf the bunch reaches from 2.4 r above the top row's middle to 5.2 r below. The
    // middle of that span lies 1.4 r down, so this shift centres it in the ring.
    Grapes(c, s / 2, s / 2 - 1.4f * r, r);
}

std::vector<Icon> AppIcons() {
    return {{"icon-192", 192, 192, [](Canvas& c) { AppIcon(c, false); }},
            {"icon-512", 512, 512, [](Canvas& c) { AppIcon(c, false); }},
            {"icon-maskable-512", 512, 512, [](Canvas& c) { AppIcon(c, true); }}};
}

}  // namespace

// Checks the arguments, makes the folder, then draws and saves the chosen list one icon at a time.
// Exits with 2 for wrong usage, 1 if a file could not be written and 0 otherwise.
int main(int argc, char** argv) {
    const bool app = argc == 3 && std::string(argv[1]) == "--app-icons";
    if (argc != 2 && !app) {
        std::fprintf(stderr, "usage: GenerateIcons OUTPUT_DIR | GenerateIcons --app-icons OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[app ? 2 : 1];
    std::error_code ec;
    // This form reports through ec instead of throwing. ec is not read: a folder that could not be
    // made shows up as failed saves below.
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    for (const Icon& icon : app ? AppIcons() : Icons()) {
        Canvas canvas(icon.w, icon.h);
        icon.draw(canvas);
        const std::string path = (dir / (icon.name + ".png")).string();
        // A failed save is reported and counted, and the loop goes on, so one run names every file
        // that could not be written.
        if (!canvas.Save(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
