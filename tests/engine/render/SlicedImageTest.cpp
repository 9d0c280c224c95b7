// Nine-slice images: the cut of a stretched sprite into corner, edge and centre quads
// (positions and texture coordinates), borders shrinking on a rect smaller than they are,
// and the Image's `border` field through the widget collector (fills, missing sprites).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/widgets/WidgetTestSupport.h"

namespace engine {
namespace {

float Area(const std::vector<UiQuad>& quads) {
    float a = 0;
    for (const UiQuad& q : quads) a += (q.x1 - q.x0) * (q.y1 - q.y0);
    return a;
}

TEST(SlicedQuads, CutsAtScaledBordersWithTheSpritesTextureCuts) {
    // A 64×32 sprite with edges left 8, bottom 4, right 16, top 12, drawn at half size.
    const SpriteBorder border{8, 4, 16, 12};
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        Vec2 scale;
        std::vector<float> xs, ys;  // expected cut positions, top-down for y
        std::vector<float> us, vs;  // expected texture cuts at those positions
    };
    const Case cases[] = {
        {"stretched",
         10,
         20,
         210,
         120,
         {0.5f, 0.5f},
         {10, 14, 202, 210},
         {20, 26, 118, 120},
         {0, 8 / 64.0f, 48 / 64.0f, 1},
         {0, 12 / 32.0f, 28 / 32.0f, 1}},
        // 6×3 pixels against 24×16 of border at scale 1: both pairs shrink to fit, the
        // centre row and column vanish, the corners keep their whole texture.
        {"smaller than its borders",
         0,
         0,
         6,
         3,
         {1, 1},
         {0, 2, 6},
         {0, 2.25f, 3},
         {0, 8 / 64.0f, 48 / 64.0f, 1},
         {0, 12 / 32.0f, 28 / 32.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiQuad whole;
        whole.x0 = c.x0;
        whole.y0 = c.y0;
        whole.x1 = c.x1;
        whole.y1 = c.y1;
        whole.texture = 7;
        std::vector<UiQuad> out;
        AppendSlicedQuads(out, whole, 64, 32, border, c.scale);
        ASSERT_EQ(out.size(), (c.xs.size() - 1) * (c.ys.size() - 1));
        EXPECT_NEAR(Area(out), (c.x1 - c.x0) * (c.y1 - c.y0), 1e-3f);  // tiles the rect, no overlap
        // The texture cuts of slice i of n: with the centre gone, the two corners' own.
        const auto uv = [](const std::vector<float>& cuts, std::size_t n, std::size_t i) {
            const std::size_t at = n == 3 ? i : (i == 0 ? 0 : 2);
            return std::pair{cuts[at], cuts[at + 1]};
        };
        std::size_t k = 0;
        for (std::size_t row = 0; row + 1 < c.ys.size(); ++row)
            for (std::size_t col = 0; col + 1 < c.xs.size(); ++col, ++k) {
                SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
                const UiQuad& q = out[k];
                EXPECT_NEAR(q.x0, c.xs[col], 1e-3f);
                EXPECT_NEAR(q.x1, c.xs[col + 1], 1e-3f);
                EXPECT_NEAR(q.y0, c.ys[row], 1e-3f);
                EXPECT_NEAR(q.y1, c.ys[row + 1], 1e-3f);
                EXPECT_EQ(q.texture, 7u);
                const auto [u0, u1] = uv(c.us, c.xs.size() - 1, col);
                const auto [v0, v1] = uv(c.vs, c.ys.size() - 1, row);
                EXPECT_NEAR(q.u0, u0, 1e-5f);
                EXPECT_NEAR(q.u1, u1, 1e-5f);
                EXPECT_NEAR(q.v0, v0, 1e-5f);
                EXPECT_NEAR(q.v1, v1, 1e-5f);
            }
    }
}

TEST(SlicedQuads, BordersLargerThanTheSpriteNeverRunTheTextureBackwards) {
    UiQuad whole;
    whole.x1 = 100;
    whole.y1 = 100;
    std::vector<UiQuad> out;
    AppendSlicedQuads(out, whole, 10, 10, {40, 0, 40, 0}, {1, 1});
    ASSERT_FALSE(out.empty());
    for (const UiQuad& q : out) {
        EXPECT_LE(q.u0, q.u1);
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.u1, 1.0f);
    }
    EXPECT_NEAR(Area(out), 100.0f * 100.0f, 1e-2f);
}

class SlicedImageTest : public test::WidgetTest {
protected:
    void TearDown() override {
        Renderer::Reset();
        WidgetTest::TearDown();
    }
    std::vector<UiQuad> Collect() {
        FrameDesc frame;
        frame.width = 540;
        frame.height = 960;
        CollectWidgetQuads(frame);
        return frame.ui;
    }
};

TEST_F(SlicedImageTest, BorderFieldNamesAllSidesOrEachSide) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> border;
        SpriteBorder expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{24}, {24, 24, 24, 24}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{-5, 2, nan, 4}, {0, 2, 0, 4}},  // nonsense edges count as none
        {{1, 2}, {}},
    };
    Image image;
    for (const Case& c : cases) {
        image.border = c.border;
        EXPECT_EQ(image.Border(), c.expected) << c.border.size() << " values";
    }
}

TEST_F(SlicedImageTest, PanelKeepsItsCornersAndAFilledBarItsEnds) {
    // Panel_bg is 256×256; a 40-pixel border drawn at canvas scale 0.5 is 20 screen pixels.
    Image* panel = Widget("Panel", normal, {900, 600})->GetComponent<Image>();
    panel->SetSprite("Atlas/UI/Panel_bg");
    panel->border = {40};
    std::vector<UiQuad> quads = Collect();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_NEAR(quads[0].x1 - quads[0].x0, 20.0f, 1e-3f);
    EXPECT_NEAR(quads[0].y1 - quads[0].y0, 20.0f, 1e-3f);
    EXPECT_NEAR(quads[4].x1 - quads[4].x0, 450.0f - 40.0f, 1e-3f);  // centre
    EXPECT_NEAR(quads[8].u1, 1.0f, 1e-6f);

    // A half-filled 400×40 bar with round ends: three slices in the left half, whole texture.
    panel->gameObject()->SetActive(false);
    Image* bar = Widget("Bar", normal, {400, 40})->GetComponent<Image>();
    bar->SetSprite("Atlas/UI/Bar_fill");
    bar->border = {20, 0, 20, 0};
    bar->filled = true;
    bar->SetFillAmount(0.5f);
    quads = Collect();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[2].x1 - quads[0].x0, 100.0f, 1e-3f);
    EXPECT_NEAR(quads[0].x1 - quads[0].x0, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(quads[2].u1, 1.0f);
}

TEST_F(SlicedImageTest, UnknownSpriteSizeOrPlainColourDrawsOneStretchedQuad) {
    Image* plain = Widget("Plain", normal, {300, 300})->GetComponent<Image>();
    plain->border = {40};  // no sprite: nothing to slice
    Image* missing = Widget("Missing", normal, {300, 300})->GetComponent<Image>();
    missing->SetSprite("Atlas/UI/NoSuchSprite");
    missing->border = {40};
    EXPECT_EQ(Collect().size(), 2u);
}

}  // namespace
}  // namespace engine
