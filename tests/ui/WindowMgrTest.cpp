// The window manager: open list and draw order, groups, masks shared between windows,
// windows made hidden on first use, and the failures of missing or script-less templates.
#include <gtest/gtest.h>

#include "ui/MaskItemView.h"
#include "ui/WindowTestSupport.h"

namespace winery::test {
namespace {

using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

class WindowMgrTest : public WindowTest {};

TEST_F(WindowMgrTest, OpeningInAGroupClosesTheOtherWindowOfThatGroupOnly) {
    WriteWindow("ProbeA", R"({"group":2,"closeAnimType":"Scale"})", "ProbeA");
    WriteWindow("ProbeB", R"({"group":2})", "ProbeB");
    WriteWindow("ProbeC", R"({"group":0})", "ProbeC");
    Windows().OpenWindow<ProbeA>();
    Take();

    Windows().OpenWindow<ProbeB>();
    // The new window is built before the old one in its group is closed, and it opens fully
    // without waiting for that window's close animation. A's OnClose therefore arrives later,
    // after the Advance below.
    EXPECT_EQ(Take(), (Calls{"ProbeB.InitCtrl", "ProbeA.ClearMsg", "ProbeA.OnPreClose", "ProbeB.OnPreOpen",
                             "ProbeB.InitMsg", "ProbeB.OnOpen"}));
    EXPECT_EQ(Windows().openList, Names{"ProbeB"});
    EXPECT_TRUE(ProbeA::Instance()->gameObject()->ActiveSelf()) << "A plays its close animation";
    Advance(0.4);
    EXPECT_EQ(Take(), Calls{"ProbeA.OnClose"});

    Windows().OpenWindow<ProbeC>();
    // ProbeC is in group 0, so opening it leaves the group 2 window in the list.
    EXPECT_EQ(Windows().openList, (Names{"ProbeB", "ProbeC"}));

    Windows().CloseGroupWindow(2);
    EXPECT_EQ(Windows().openList, Names{"ProbeC"});
}

TEST_F(WindowMgrTest, LaterWindowsDrawAboveAndReopeningDoesNotReorder) {
    WriteWindow("ProbeA", "{}", "ProbeA");
    WriteWindow("ProbeB", "{}", "ProbeB");
    WriteWindow("ProbeC", R"({"windowType":"Modal"})", "ProbeC");
    Windows().OpenWindow<ProbeA>();
    Windows().OpenWindow<ProbeB>();
    Windows().OpenWindow<ProbeC>();
    engine::Transform& a = ProbeA::Instance()->transform();
    engine::Transform& b = ProbeB::Instance()->transform();
    // The window type picks the parent canvas: ProbeA with default fields goes to the normal one,
    // the Modal ProbeC to the modal one. Sibling indices can therefore only be compared between A
    // and B.
    EXPECT_EQ(a.Parent(), &root->normalCanvas->transform());
    EXPECT_EQ(ProbeC::Instance()->transform().Parent(), &root->modalCanvas->transform());
    EXPECT_EQ(a.gameObject()->Name(), "Win_ProbeA");
    EXPECT_LT(a.GetSiblingIndex(), b.GetSiblingIndex());

    // Opening an already open window must neither move it above B nor add a second entry to the
    // open list.
    Windows().OpenWindow<ProbeA>();
    EXPECT_LT(a.GetSiblingIndex(), b.GetSiblingIndex());
    EXPECT_EQ(Windows().openList, (Names{"ProbeA", "ProbeB", "ProbeC"}));
}

TEST_F(WindowMgrTest, ClosingANeverOpenedWindowCreatesItHidden) {
    WriteWindow("ProbeA", "{}", "ProbeA");
    // Closing looks the window up, which builds it on first use. Just InitCtrl is recorded: with
    // nothing open, ClearMsg and OnPreClose must not run.
    Windows().CloseWindow<ProbeA>();
    EXPECT_EQ(Take(), Calls{"ProbeA.InitCtrl"});
    ASSERT_EQ(Windows().allList.count("ProbeA"), 1u);
    BaseWindow* window = Windows().allList.find("ProbeA")->second.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->hasOpen);
    EXPECT_FALSE(window->gameObject()->ActiveSelf());
    EXPECT_EQ(ProbeA::Instance(), window);
}

TEST_F(WindowMgrTest, MasksSitBelowTheirWindowsAndAreReusedOnceFree) {
    WriteWindow("ProbeA", R"({"mask":true})", "ProbeA");
    WriteWindow("ProbeB", R"({"mask":true})", "ProbeB");
    WriteWindow("ProbeC", R"({"mask":true,"windowType":"Modal"})", "ProbeC");
    Windows().OpenWindow<ProbeA>();
    Windows().OpenWindow<ProbeB>();
    const auto& masks = Windows().MaskViews();
    ASSERT_EQ(masks.size(), 2u);
    engine::Transform& layer = root->normalCanvas->transform();
    // The expected child order is mask, ProbeA, mask, ProbeB. B's mask lies above A, so it covers
    // A as well as whatever is behind it.
    ASSERT_EQ(layer.ChildCount(), 4);
    EXPECT_EQ(layer.GetChild(0), &masks[0]->ItemGO()->transform());
    EXPECT_EQ(layer.GetChild(1), &ProbeA::Instance()->transform());
    EXPECT_EQ(layer.GetChild(2), &masks[1]->ItemGO()->transform());
    EXPECT_EQ(layer.GetChild(3), &ProbeB::Instance()->transform());
    EXPECT_EQ(masks[0]->ItemGO()->Name(), "Mask");

    // With no close animation the masks are released within these calls, so no time has to pass
    // before the loop checks them.
    Windows().CloseWindow<ProbeA>();
    Windows().CloseWindow<ProbeB>();
    for (const auto& m : masks) {
        EXPECT_EQ(m->State(), UIMaskState::None);
        EXPECT_FALSE(m->ItemGO()->ActiveSelf());
    }

    Windows().OpenWindow<ProbeC>();
    // The count stays at two because ProbeC takes the first free mask. That mask last served the
    // normal canvas, so it must be moved to the modal canvas and placed directly under its new
    // window.
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[0]->State(), UIMaskState::Use);
    EXPECT_EQ(masks[0]->ItemGO()->transform().Parent(), &root->modalCanvas->transform());
    EXPECT_EQ(masks[0]->ItemGO()->transform().GetSiblingIndex() + 1, ProbeC::Instance()->transform().GetSiblingIndex());
}

TEST_F(WindowMgrTest, MissingTemplateIsLoggedOnceAndStaysNoneForTheRun) {
    Windows().OpenWindow("Nowhere");
    // A first failed open logs three errors in order: the load, the missing window resource, and
    // the open itself.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error),
              (Names{"Failed UIPrb_Local from ui/Win_Nowhere", "无法获得窗口Nowhere资源！",
                     "open window fail window is null Nowhere"}));
    Logs().Clear();
    // Writing the template now changes nothing: the name maps to none for the run.
    WriteWindow("Nowhere", "{}", "");
    Windows().CloseWindow("Nowhere");
    Windows().OpenWindow("Nowhere");
    // Two calls give two lines and no repeat of the load error, so the stored "none" result
    // answers both, even though the template now exists.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error),
              (Names{"open window fail window is null Nowhere", "open window fail window is null Nowhere"}));
    EXPECT_TRUE(Windows().openList.empty());
}

TEST_F(WindowMgrTest, TemplateWithoutItsWindowScriptMapsToNone) {
    WriteWindow("ProbeA", "{}", "");
    WriteWindow("ProbeB", "{}", "ProbeC");  // another window's script
    EXPECT_EQ(ProbeA::Instance(), nullptr);
    Windows().OpenWindow<ProbeB>();
    // ProbeA was only asked for, so it logs the missing script and no failed open. ProbeB's
    // template does carry a script, but one of another window class, which counts as missing just
    // the same.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error),
              (Names{"预制上没有挂对应的脚本:ProbeA", "预制上没有挂对应的脚本:ProbeB",
                     "open window fail window is null ProbeB"}));
    EXPECT_EQ(ProbeA::Instance(), nullptr);
    EXPECT_TRUE(Windows().openList.empty());
}

TEST_F(WindowMgrTest, ASecondUIRootRemovesItself) {
    UIRootTwoD* second = UIRootTwoD::Create("UIRoot2");
    EXPECT_EQ(UIRootTwoD::Instance(), root);
    EXPECT_TRUE(Logs().Contains(" UIRoot2D Already Awaked !!! "));
    // The duplicate is switched off during its creation but is gone from the scene only after the
    // next step. The last lookup makes sure the first root kept its canvases.
    EXPECT_FALSE(second->gameObject()->ActiveSelf());
    Step();
    EXPECT_EQ(engine::Scene::Active().Find("UIRoot2"), nullptr);
    EXPECT_NE(engine::Scene::Active().Find("UIRoot/NormalCanvas"), nullptr);
}

}  // namespace
}  // namespace winery::test
