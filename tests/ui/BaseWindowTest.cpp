// Lifecycle order of a window, its open and close animations on unscaled time, the modal
// mask across interrupted closes and the tap-outside close layer.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/widgets/OpacityGroup.h"
#include "ui/MaskItemView.h"
#include "ui/WindowTestSupport.h"

namespace winery::test {
namespace {

using Calls = std::vector<std::string>;

class BaseWindowTest : public WindowTest {};

// Take() empties the hook log, so every expectation below sees just the calls made since the
// previous Take().
TEST_F(BaseWindowTest, WithoutAnimationEveryHookRunsInOrderWithinTheCall) {
    WriteWindow("ProbeA", "{}", "ProbeA");
    ProbeA* window = ProbeA::Instance();
    ASSERT_NE(window, nullptr);
    // Asking for the instance is enough to build the window: InitCtrl runs and the object stays
    // inactive until an open.
    EXPECT_EQ(Take(), Calls{"ProbeA.InitCtrl"});
    EXPECT_FALSE(window->gameObject()->ActiveSelf());

    Windows().OpenWindow<ProbeA>();
    EXPECT_EQ(Take(), (Calls{"ProbeA.OnPreOpen", "ProbeA.InitMsg", "ProbeA.OnOpen"}));
    EXPECT_TRUE(window->hasOpen);
    EXPECT_TRUE(window->gameObject()->ActiveSelf());
    // The broadcast shows that InitMsg's registration is live while the window is open. The same
    // message after the close must record nothing, which proves that ClearMsg removed it.
    Send::SendMsg(SendType::TimeUpdate);
    EXPECT_EQ(Take(), Calls{"ProbeA.heard"});

    Windows().CloseWindow<ProbeA>();
    EXPECT_EQ(Take(), (Calls{"ProbeA.ClearMsg", "ProbeA.OnPreClose", "ProbeA.OnClose"}));
    EXPECT_FALSE(window->gameObject()->ActiveSelf());
    Send::SendMsg(SendType::TimeUpdate);
    EXPECT_TRUE(Take().empty());

    // A second open registers once again, not twice.
    Windows().OpenWindow<ProbeA>();
    Windows().OpenWindow<ProbeA>();
    // This drops the hooks of both opens, so the test does not fix which of them the second open
    // repeats. It only requires that one message is heard once.
    Take();
    Send::SendMsg(SendType::TimeUpdate);
    EXPECT_EQ(Take(), Calls{"ProbeA.heard"});
}

TEST_F(BaseWindowTest, CloseDuringOpenStopsTheOpenAndScalesDownOverTheFullTime) {
    WriteWindow("ProbeA", R"({"openAnimType":"Scale","closeAnimType":"Scale","animTime":0.3})", "ProbeA");
    Windows().OpenWindow<ProbeA>();
    ProbeA* window = ProbeA::Instance();
    EXPECT_EQ(Take(), (Calls{"ProbeA.InitCtrl", "ProbeA.OnPreOpen", "ProbeA.InitMsg"}));
    // 0.1 s into a 0.3 s open the scale lies strictly between 0 and 1. It is kept as the ceiling
    // for the close, which must shrink from here and not jump back to full size.
    Advance(0.1);
    const float midScale = window->transform().LocalScale().x;
    EXPECT_GT(midScale, 0.0f);
    EXPECT_LT(midScale, 1.0f);

    // Messages are cleared and OnPreClose runs inside the call, while the object stays active for
    // the animation. OnClose has to wait for the end of it.
    Windows().CloseWindow<ProbeA>();
    EXPECT_EQ(Take(), (Calls{"ProbeA.ClearMsg", "ProbeA.OnPreClose"}));
    EXPECT_TRUE(window->gameObject()->ActiveSelf());
    Step();
    EXPECT_LE(window->transform().LocalScale().x, midScale);
    // One frame plus 0.25 s is still short of 0.3 s, so the window must be active. A close cut
    // down to the 0.1 s that the open had played would already be over. The further 0.1 s below
    // passes the full time.
    Advance(0.25);
    EXPECT_TRUE(window->gameObject()->ActiveSelf()) << "the close runs its full time";
    EXPECT_TRUE(Take().empty()) << "OnOpen never runs for an interrupted open";
    Advance(0.1);
    EXPECT_EQ(Take(), Calls{"ProbeA.OnClose"});
    EXPECT_FALSE(window->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 0.0f);
}

TEST_F(BaseWindowTest, ReopenDuringCloseResetsTheWindowAndKeepsOneMaskBelowIt) {
    WriteWindow("ProbeA", R"({"openAnimType":"Scale","closeAnimType":"Scale","mask":true})", "ProbeA");
    Windows().OpenWindow<ProbeA>();
    Advance(0.5);
    ProbeA* window = ProbeA::Instance();
    Windows().CloseWindow<ProbeA>();
    // The close must still be running here, because the reopen is meant to interrupt it. The
    // Take() after it discards the hooks so far, so the next expectation covers the reopen alone.
    Advance(0.1);
    Take();

    Windows().OpenWindow<ProbeA>();
    EXPECT_EQ(Take(), (Calls{"ProbeA.OnPreOpen", "ProbeA.InitMsg"})) << "no OnClose for the stopped close";
    EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 1.0f);
    Advance(0.5);
    EXPECT_EQ(Take(), Calls{"ProbeA.OnOpen"});
    EXPECT_FLOAT_EQ(window->transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(window->gameObject()->ActiveSelf());

    // One view in the list means the reopen did not add a second mask for the same window. The
    // checks below also require the same parent and adjacent sibling indices, so nothing can sit
    // between mask and window.
    ASSERT_EQ(Windows().MaskViews().size(), 1u);
    const MaskItemView& mask = *Windows().MaskViews()[0];
    EXPECT_EQ(mask.State(), UIMaskState::Use);
    EXPECT_TRUE(mask.ItemGO()->ActiveSelf());
    EXPECT_EQ(mask.ItemGO()->transform().Parent(), window->transform().Parent());
    EXPECT_EQ(mask.ItemGO()->transform().GetSiblingIndex() + 1, window->transform().GetSiblingIndex());
}

TEST_F(BaseWindowTest, AnimationsRunOnUnscaledTime) {
    WriteWindow("ProbeA", R"({"openAnimType":"Scale","animTime":0.3})", "ProbeA");
    engine::Time::SetTimeScale(1.5f);
    Windows().OpenWindow<ProbeA>();
    Take();
    // An animation on scaled time would have passed its 0.3 s by now and recorded OnOpen. On
    // unscaled time it ends only after the next step, at 0.31 s.
    Advance(0.25);  // 0.375 s of scaled time
    EXPECT_TRUE(Take().empty());
    Advance(0.06);
    EXPECT_EQ(Take(), Calls{"ProbeA.OnOpen"});
}

// The parameter is the animation type name, which the test splices into both openAnimType and
// closeAnimType.
class AnimKindTest : public BaseWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnimKindTest, MovesItsValueAndEndsOnTheOpenAndClosedStates) {
    const std::string k = GetParam();
    WriteWindow(
        "ProbeA",
        R"({"defaultPos":[0,-1000,0],"openPos":[0,0,0],"openAnimType":")" + k + R"(","closeAnimType":")" + k + R"("})",
        "ProbeA");
    {
        Windows().OpenWindow<ProbeA>();
        ProbeA* window = ProbeA::Instance();
        // Partway through the open, only the values that this kind animates are checked. The
        // substring searches let "ScaleAndAlpha" pass through both the scale and the alpha checks,
        // while "Position" matches neither.
        Advance(0.1);
        const engine::Transform& tr = window->transform();
        const float alpha = window->CanvasGroup()->alpha;
        if (k == "Position") {
            EXPECT_LT(tr.LocalPosition().y, 0.0f);
        }
        if (k == "Position") {
            EXPECT_GT(tr.LocalPosition().y, -1000.0f);
        }
        if (k.find("Scale") != std::string::npos) {
            EXPECT_LT(tr.LocalScale().x, 1.0f);
        }
        if (k.find("Alpha") != std::string::npos) {
            EXPECT_LT(alpha, 1.0f);
        }
        // 0.4 s in total ends the open. Position, scale and alpha are now checked for every kind,
        // so a kind that disturbs a value it does not animate fails too. The alpha is read again
        // because the local above is a copy from mid-animation.
        Advance(0.3);
        EXPECT_FLOAT_EQ(tr.LocalPosition().y, 0.0f);
        EXPECT_FLOAT_EQ(tr.LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 1.0f);

        Windows().CloseWindow<ProbeA>();
        // Once closed, the animated value must rest at its closed end: y back at defaultPos, scale
        // 0 or alpha 0.
        Advance(0.4);
        EXPECT_FALSE(window->gameObject()->ActiveSelf());
        if (k == "Position") {
            EXPECT_FLOAT_EQ(tr.LocalPosition().y, -1000.0f);
        }
        if (k.find("Scale") != std::string::npos) {
            EXPECT_FLOAT_EQ(tr.LocalScale().x, 0.0f);
        }
        if (k.find("Alpha") != std::string::npos) {
            EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnimKindTest, ::testing::Values("Position", "Scale", "Alpha", "ScaleAndAlpha"));

TEST_F(BaseWindowTest, CustomAnimationOpensAndClosesAtOnceAndSaysSo) {
    WriteWindow("ProbeA", R"({"openAnimType":"Custom","closeAnimType":"Custom"})", "ProbeA");
    Windows().OpenWindow<ProbeA>();
    // Only the last hook matters: OnOpen has already run when OpenWindow returns, with no time
    // advanced in between.
    EXPECT_EQ(Take().back(), "ProbeA.OnOpen");
    Windows().CloseWindow<ProbeA>();
    EXPECT_EQ(Take().back(), "ProbeA.OnClose");
    // One "not implemented" log comes from the open and one from the close.
    EXPECT_EQ(Logs().Count("未实现"), 2u);
}

TEST_F(BaseWindowTest, TapOutsideTheWidgetsClosesAndInsideDoesNot) {
    WriteWindow("ProbeA", R"({"closeOnEmpty":true,"closeAnimType":"Scale"})", "ProbeA");
    Windows().OpenWindow<ProbeA>();
    ProbeA* window = ProbeA::Instance();
    ASSERT_NE(window->EmptyClose(), nullptr);
    EXPECT_EQ(window->EmptyClose()->transform().GetSiblingIndex(), 0) << "behind the window's own widgets";
    Take();

    // The panel is 400 canvas units square in the middle of a 540x960 screen (scale 0.5).
    Tap({270, 480});
    EXPECT_TRUE(window->hasOpen);
    EXPECT_TRUE(Take().empty());

    // 400 units at scale 0.5 are 200 pixels, so the panel covers x 170 to 370 and y 380 to 580.
    // The point (30, 60) lies outside it and reaches the close layer, while (270, 480) above is
    // its centre.
    Tap({30, 60});
    EXPECT_FALSE(window->hasOpen);
    // The window leaves the open list as soon as it is told to close, although its scale animation
    // is still playing.
    EXPECT_TRUE(Windows().openList.empty());
    EXPECT_EQ(Take(), (Calls{"ProbeA.ClearMsg", "ProbeA.OnPreClose"})) << "ClearMsg before the animation ends";
    Advance(0.4);
    EXPECT_EQ(Take(), Calls{"ProbeA.OnClose"});

    // A closing window lets taps through; opened again, it takes them as before.
    Windows().OpenWindow<ProbeA>();
    Advance(0.4);
    Take();
    Tap({30, 60});
    EXPECT_FALSE(window->hasOpen) << "the reopened window takes taps again";
}

}  // namespace
}  // namespace winery::test
