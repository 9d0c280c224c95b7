/*
 * Checks where widgets land on screen, in what order they are drawn, which one a point hits and
 * how coloured text splits into runs. The layout tests build small widget trees under the
 * fixture's two layers, change anchors, scales, the screen size or the world projection, and ask
 * for the rectangle again without stepping a frame, so they rely on placement being worked out at
 * the moment of the call. Sizes and positions go in as canvas units and come out as pixels from
 * the lower-left corner, at half scale on the default screen. Draw order and hits are read from
 * the same tree through UISystem.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/WidgetTestSupport.h"

namespace engine::test {
namespace {

class LayoutTest : public WidgetTest {};

TEST_F(LayoutTest, RectPlacementOnTheScaledReferenceCanvas) {
    // Size is relative to the span between the anchors: with both anchors at one point it is the
    // plain size, while for "stretch with margins" -100 takes 100 units off the 1080 of the
    // canvas, giving 980 units or 490 px.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size, pos;
        float scale;
        ScreenRect expected;
    } cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, 1, {220, 455, 100, 50}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {20, 40}, 1, {10, 20, 50, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {100, 60}, {-10, -10}, 1, {485, 925, 50, 30}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, 1, {25, 50, 490, 860}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, 0}, 1, {0, 860, 540, 100}},
        {"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {100, 100}, {0, 0}, 2, {220, 480, 100, 100}},
    };
    for (const Case& c : cases) {
        GameObject* w = Widget(c.name, normal, c.size, c.pos);
        UIRect* r = w->GetComponent<UIRect>();
        // The anchors are replaced after Widget has stored size and position, so both values are
        // now read against the new anchors. For "top-right" the pivot lands 10 units (5 px) inside
        // the corner, at (535, 955), and the 50x30 px box ends there, so it starts at (485, 925).
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        w->transform().SetLocalScale({c.scale, c.scale, 1});
        const ScreenRect got = r->ScreenRectNow();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(got.width, c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(got.height, c.expected.height, 1e-3f) << c.name;
    }
}

TEST_F(LayoutTest, ChildrenFollowTheirParentsPlacementScaleAndTheScreen) {
    GameObject* panel = Widget("Panel", normal, {400, 400}, {100, 0});
    GameObject* icon = Widget("Icon", panel, {100, 100}, {0, 0}, {0, 0});  // at the panel's lower-left corner
    // The panel is 200x200 px around (320, 480), so its lower-left corner is (220, 380) and the 50
    // px icon is centred on it.
    EXPECT_EQ(icon->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{195, 355, 50, 50}));
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});  // a window's open animation
    // Halving the panel about its centre moves that corner to (270, 430) and halves the icon too:
    // both the offset and the size take the parent's scale.
    EXPECT_EQ(icon->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{257.5f, 417.5f, 25, 25}));

    // A wider screen: the reference canvas fits its height and grows sideways.
    Screen::SetSize(1200, 1920);
    panel->transform().SetLocalScale({1, 1, 1});
    EXPECT_FLOAT_EQ(CanvasScale(), 1.0f);
    // At scale 1 the panel's centre is (700, 960) and its corner (500, 760). The extra 120 px of
    // width only shift the middle of the canvas.
    EXPECT_EQ(icon->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{450, 710, 100, 100}));
    Screen::SetSize(0, 100);  // refused
    EXPECT_EQ(Screen::Width(), 1200);
}

TEST_F(LayoutTest, ALandscapeScreenLaysTheCanvasOnItsSideSoWidgetsKeepTheirUprightSize) {
    Screen::SetSize(1170, 2532);
    // The smaller of the two ratios counts: 1170/1080 is about 1.083 and 2532/1920 about 1.319.
    // Sideways the reference becomes 1920x1080, which gives the same 1.083.
    const float upright = CanvasScale();
    Screen::SetSize(2532, 1170);
    EXPECT_FLOAT_EQ(CanvasScale(), upright) << "the same phone turned sideways";
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(CanvasScale(), 1.0f);
}

TEST_F(LayoutTest, AWidgetThatFitsInTheScreenShrinksOrMovesOnlyWhenItMust) {
    // A 980 x 1560 sheet with a row inside it, on the 540 x 960 screen (scale 0.5).
    GameObject* sheet = Widget("Sheet", normal, {980, 1560});
    GameObject* row = Widget("Row", sheet, {900, 100}, {0, 600});
    auto* fit = sheet->AddComponent<FitInScreen>();
    const ScreenRect upright = sheet->GetComponent<UIRect>()->ScreenRectNow();
    EXPECT_EQ(upright, (ScreenRect{25, 90, 490, 780})) << "it fits: untouched";
    // Keeping 290 units clear at the top moves it down by the 55 units it reached into them.
    fit->topClear = 290;
    // 290 units are 145 px, so the top limit is 960 - 145 = 815. The sheet's top edge was at 870,
    // hence 55 px down, from y 90 to 35, with its size unchanged.
    EXPECT_EQ(sheet->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{25, 35, 490, 780}));
    EXPECT_EQ(row->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{45, 700, 450, 50}))
        << "its children move along";
    // Sideways (scale 0.5 again on 1920 x 1080 → 960 x 540), it shrinks to 97 % of the height
    // and takes the whole height: the top strip is not kept on so short a screen.
    Screen::SetSize(960, 540);
    const ScreenRect side = sheet->GetComponent<UIRect>()->ScreenRectNow();
    // The sheet's 780 px do not fit into 540, so it is scaled by 523.8/780, about 0.67. Width
    // shrinks by the same factor, to about 329 px, which keeps the proportions.
    EXPECT_NEAR(side.height, 540 * 0.97f, 0.01f);
    EXPECT_NEAR(side.width, 490 * (540 * 0.97f / 780), 0.01f);
    EXPECT_NEAR(side.Center().x, 480, 0.01f);
    EXPECT_NEAR(side.Center().y, 270, 0.01f);
    const ScreenRect inner = row->GetComponent<UIRect>()->ScreenRectNow();
    EXPECT_NEAR(inner.width, 450 * (540 * 0.97f / 780), 0.01f) << "and everything in it with it";
}

TEST_F(LayoutTest, DrawListIsLayerByLayerThenHierarchyOrder) {
    // The modal widget is created first on purpose: it must still come last, because layer order
    // outranks creation order.
    Widget("ModalA", modal, {10, 10});
    GameObject* win = Widget("WinA", normal, {10, 10});
    Widget("WinAChild", win, {10, 10});
    Widget("WinB", normal, {10, 10});
    GameObject* hidden = Widget("Hidden", normal, {10, 10});
    hidden->SetActive(false);
    Widget("UnderHidden", hidden, {10, 10});
    // A layer created later with a lower order is drawn first.
    GameObject* bottom = Layer("Bottom", -1);
    Widget("BottomA", bottom, {10, 10});

    std::vector<DrawItem> items;
    UISystem::CollectDrawList(items);
    std::vector<std::string> names;
    for (const DrawItem& d : items) names.push_back(d.graphic->gameObject()->Name());
    // Neither "Hidden" nor its child is listed, although the child itself was never switched off.
    EXPECT_EQ(names, (std::vector<std::string>{"BottomA", "WinA", "WinAChild", "WinB", "ModalA"}));
    EXPECT_LT(items.front().layer, items.back().layer);
}

TEST_F(LayoutTest, OpacityGroupsMultiplyAndCanLetHitsThrough) {
    GameObject* win = Widget("Win", normal, {600, 600});
    auto* outer = win->AddComponent<OpacityGroup>();
    outer->alpha = 0.5f;
    GameObject* panel = Widget("Panel", win, {400, 400});
    panel->AddComponent<OpacityGroup>()->alpha = 0.5f;
    GameObject* button = Widget("Button", panel, {100, 100});

    std::vector<DrawItem> items;
    UISystem::CollectDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    // The button has no group of its own and gets the product of those above it, 0.5 * 0.5.
    EXPECT_FLOAT_EQ(items[2].alpha, 0.25f);

    const Vec2 centre{270, 480};
    EXPECT_EQ(UISystem::Raycast(centre), button);
    // Transparent widgets still take hits; a group that does not block lets them pass.
    outer->alpha = 0;
    EXPECT_EQ(UISystem::Raycast(centre), button);
    panel->GetComponent<OpacityGroup>()->blocksRaycasts = false;
    // The panel's group covers the button below it as well, so both are passed over and the window
    // behind them is hit.
    EXPECT_EQ(UISystem::Raycast(centre), win);
    win->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(UISystem::Raycast(centre), nullptr);
    EXPECT_EQ(UISystem::Raycast({5, 5}), nullptr);
}

TEST_F(LayoutTest, WorldCanvasHangsWhereTheProjectionSeesItsObject) {
    GameObject* worker = GameObject::Create("Worker");
    worker->transform().SetPosition({2, 0, -1});
    GameObject* canvasObj = GameObject::Create("Bar", &worker->transform());
    auto* canvas = canvasObj->AddComponent<WorldCanvas>();
    canvas->size = {200, 40};
    GameObject* fill = Widget("Fill", canvasObj, {0, 0});
    fill->GetComponent<UIRect>()->SetStretch();

    const float ppu = WorldToScreen::HEADLESS_PIXELS_PER_UNIT;
    const Vec2 seen{270 + 2 * ppu, 480 - ppu};
    // The canvas is centred on the projected point, and its 200x40 units are 100x20 px at scale
    // 0.5. Without a projection set, world x runs to the right and z up the screen, so z = -1 lies
    // one unit's worth of pixels below the middle.
    EXPECT_EQ(fill->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{seen.x - 50, seen.y - 10, 100, 20}));

    WorldToScreen::Set([](Vec3 w) { return Vec2{w.x * 10, w.y * 10}; });
    worker->transform().SetPosition({10, 20, 0});
    // The new projection puts the worker at (100, 200), which is also the point used for the hits
    // below.
    EXPECT_EQ(fill->GetComponent<UIRect>()->ScreenRectNow(), (ScreenRect{50, 190, 100, 20}));

    // World canvases are drawn under the screen UI and hit after it.
    GameObject* cover = Widget("Cover", normal, {0, 0});
    cover->GetComponent<UIRect>()->SetStretch();
    std::vector<DrawItem> items;
    UISystem::CollectDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic->gameObject(), fill);
    EXPECT_EQ(UISystem::Raycast({100, 200}), cover);
    cover->SetActive(false);
    EXPECT_EQ(UISystem::Raycast({100, 200}), fill);
}

// The flag in a run is true when its colour comes from a tag. A closing tag returns to the
// enclosing colour, an unclosed span reaches to the end, an empty one yields no run, and a
// malformed or stray tag stays in the surrounding run as literal text.
TEST(ColorRuns, SpansParseIntoRunsAndBadTagsStayText) {
    const Color base{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Color half{0, 0, 1, 128.0f / 255.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", base, false}}},
        {"Cost <color=#FF0000>120</color> now", {{"Cost ", base, false}, {"120", red, true}, {" now", base, false}}},
        {"<color=#0000FF80>a<color=#FF0000>b</color>c</color>",
         {{"a", half, true}, {"b", red, true}, {"c", half, true}}},
        {"<color=#FF0000>open to the end", {{"open to the end", red, true}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base, false}}},
        {"a</color>b", {{"a</color>b", base, false}}},
        {"<color=#FF0000></color>", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColorRuns(c.text, base), c.runs) << c.text;
}

TEST_F(LayoutTest, LabelRunsFollowTextAndColourChanges) {
    auto* label = GameObject::Create("Label", &normal->transform())->AddComponent<Text>();
    label->SetText("<color=#00FF00>1</color>/2");
    EXPECT_EQ(label->PlainText(), "1/2");
    ASSERT_EQ(label->Runs().size(), 2u);
    label->color = Color{0, 0, 0, 1};
    // Only the colour changed, not the text, yet the untagged "/2" must take the new base colour,
    // so runs may not be kept from the earlier call unchecked.
    EXPECT_EQ(label->Runs()[1].color, (Color{0, 0, 0, 1}));
    label->SetText("3");
    EXPECT_EQ(label->Runs(), (std::vector<TextRun>{{"3", Color{0, 0, 0, 1}, false}}));
}

}  // namespace
}  // namespace engine::test
