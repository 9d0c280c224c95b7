// Widgets into frame quads: placement flipped to the frame's top-left origin, sprites by
// path, horizontal fill from either side, opacity groups, and labels through the font.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDraw.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/WidgetTestSupport.h"

namespace engine {
namespace {

// Builds small widget trees, collects them into a 540×960 frame and checks the resulting quads.
// Each collection starts from an empty frame, so a test can change a widget and collect again
// without seeing earlier quads. Most expectations are canvas units halved into pixels, with y
// counted down from the top; the world canvas test instead compares against a camera's projection.
class UiDrawTest : public test::WidgetTest {
protected:
    // The renderer is reached through static calls, so what a test installs could outlive its
    // fixture; it is reset before the base class tears down.
    void TearDown() override {
        Renderer::Reset();
        WidgetTest::TearDown();
    }
    FrameDesc Collect() {
        FrameDesc frame;
        frame.width = 540;
        frame.height = 960;
        CollectWidgetQuads(frame);
        return frame;
    }
};

TEST_F(UiDrawTest, ImageQuadFlipsToTopLeftAndNamesItsSprite) {
    // 200×100 canvas units at scale 0.5, anchored at the top-left corner.
    GameObject* w = Widget("Icon", normal, {200, 100}, {100, -50}, {0, 1});
    w->GetComponent<Image>()->SetSprite("Atlas/UI/Icon_gold");
    const FrameDesc frame = Collect();
    ASSERT_EQ(frame.ui.size(), 1u);
    const UiQuad& q = frame.ui[0];
    // The offset {100, -50} puts the centre half the widget's size in from the corner, so it spans
    // 0 to 200 across and 0 to 100 down, which halves to 100×50 pixels.
    EXPECT_NEAR(q.x0, 0, 1e-3f);
    EXPECT_NEAR(q.y0, 0, 1e-3f);
    EXPECT_NEAR(q.x1, 100, 1e-3f);
    EXPECT_NEAR(q.y1, 50, 1e-3f);
    EXPECT_EQ(SpritePath(q.texture), "Atlas/UI/Icon_gold");
}

TEST_F(UiDrawTest, FillCutsTheQuadAndItsTextureFromEitherSide) {
    Image* img = Widget("Bar", normal, {400, 40})->GetComponent<Image>();
    img->filled = true;
    img->SetFillAmount(0.25f);
    struct Case {
        int origin;
        float u0, u1;
    };
    // The bar is 200 pixels wide on screen, so a quarter is 50. Origin 0 keeps the left quarter of
    // the texture and origin 1 the right, so the picture is cut rather than squeezed.
    for (const Case& c : {Case{0, 0.0f, 0.25f}, Case{1, 0.75f, 1.0f}}) {
        img->fillOrigin = c.origin;
        const FrameDesc frame = Collect();
        ASSERT_EQ(frame.ui.size(), 1u);
        EXPECT_NEAR(frame.ui[0].x1 - frame.ui[0].x0, 50.0f, 1e-3f);
        EXPECT_FLOAT_EQ(frame.ui[0].u0, c.u0);
        EXPECT_FLOAT_EQ(frame.ui[0].u1, c.u1);
    }
    // An empty bar must add no quad at all, not one of zero width.
    img->SetFillAmount(0);
    EXPECT_TRUE(Collect().ui.empty());
}

TEST_F(UiDrawTest, OpacityGroupsFadeAndHideTheirSubtree) {
    GameObject* panel = Widget("Panel", normal, {300, 300});
    panel->AddComponent<OpacityGroup>()->alpha = 0.5f;
    Image* child = Widget("Child", panel, {50, 50})->GetComponent<Image>();
    child->color = {1, 0, 0, 0.5f};
    FrameDesc frame = Collect();
    ASSERT_EQ(frame.ui.size(), 2u);
    // The group fades the image on its own object as well as the child's: 1 × 0.5 = 0.5 for the
    // panel, 0.5 × 0.5 = 0.25 for the child. The panel's quad comes first, so the child is drawn
    // over it.
    EXPECT_FLOAT_EQ(frame.ui[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(frame.ui[1].color.a, 0.25f);
    panel->GetComponent<OpacityGroup>()->alpha = 0;
    EXPECT_TRUE(Collect().ui.empty());
}

TEST_F(UiDrawTest, LabelsBecomeGlyphQuadsInsideTheirRect) {
    GameObject* w = GameObject::Create("Label", &normal->transform());
    w->AddComponent<UIRect>()->SetFixed({0.5f, 0.5f}, {600, 120});
    Text* t = w->AddComponent<Text>();
    t->fontSize = 60;
    t->SetText("Cash <color=#FFD700>100</color>");
    const FrameDesc frame = Collect();
    ASSERT_EQ(frame.ui.size(), 7u);  // the space draws nothing
    for (const UiQuad& q : frame.ui) {
        EXPECT_EQ(q.texture, FONT_TEXTURE);
        // The 600-unit label is 300 pixels wide and centred on 270, so glyphs must stay within 120
        // to 420, with a pixel of slack.
        EXPECT_GE(q.x0, 270 - 150 - 1.0f);
        EXPECT_LE(q.x1, 270 + 150 + 1.0f);
    }
    // The last glyph is the final 0 inside the colour run, whose green byte D7 is 215.
    EXPECT_NEAR(frame.ui.back().color.g, 215 / 255.0f, 1e-3f);
}

TEST_F(UiDrawTest, WorldCanvasHangsOverItsObjectAsTheCameraSeesIt) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({-3, 10, -14});
    camObject->transform().SetEulerAngles({45, 35, 0});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;
    Renderer::Install(nullptr);

    GameObject* truck = GameObject::Create("Truck");
    truck->transform().SetPosition({-4, 0, -6});
    GameObject* bar = GameObject::Create("Bar", &truck->transform());
    bar->AddComponent<WorldCanvas>()->size = {100, 20};
    GameObject* fill = GameObject::Create("Fill", &bar->transform());
    fill->AddComponent<Image>();
    Step();

    const Vec3 seen = cam->WorldToScreenPoint(truck->transform().Position());
    // No camera is passed in here, so this checks that the projection agrees with the one set up
    // above.
    const Vec2 projected = WorldToScreen::Project(truck->transform().Position());
    EXPECT_NEAR(projected.x, seen.x, 1e-3f);
    EXPECT_NEAR(projected.y, seen.y, 1e-3f);
    const FrameDesc frame = Collect();
    ASSERT_FALSE(frame.ui.empty());
    const UiQuad& q = frame.ui.front();
    EXPECT_NEAR((q.x0 + q.x1) * 0.5f, seen.x, 0.5f);
    // Screen points count y up from the bottom and frame quads count it down from the top, hence
    // the subtraction from the frame height.
    EXPECT_NEAR((q.y0 + q.y1) * 0.5f, 960.0f - seen.y, 0.5f);
}

}  // namespace
}  // namespace engine
