// A breakdown while the player looks elsewhere: the camera stays where it is, and the HUD
// points to the press from the screen's edge with its countdown; a tap on the pointer takes
// the view to the press, where the pointer gives way to the press's own tip.
#include "screens/PressPointer.h"

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/UIRoot.h"
#include "screens/BattleWindow.h"
#include "screens/CameraCtrl.h"
#include "support/InProcessGame.h"
#include "ui/WindowMgr.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery::test {
namespace {

class PressPointerTest : public InProcessGameTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
        Do(R"({"cmd":"advance","seconds":5})");
    }
    static engine::GameObject* Plate() {
        auto* hud = dynamic_cast<BattleWindow*>(WindowMgr::Instance().GetWindow("BattleWindow"));
        return hud && hud->pressPointer ? hud->pressPointer->plate : nullptr;
    }
};

TEST_F(PressPointerTest, ABreakdownOffScreenKeepsTheViewAndPointsToThePress) {
    CameraCtrl* cam = CameraCtrl::Instance();
    ASSERT_TRUE(cam && cam->m_camera);
    // Zoomed in on the vineyard, the press far up the road.
    cam->m_camera->orthographicSize = 3.0f;
    const engine::Vec3 look = cam->ClampPan(engine::Vec3{-6, 0, -11} + cam->cameraDir);
    cam->transform().SetPosition(look);
    cam->targetPos = look;
    Do(R"({"cmd":"advance","seconds":0.5})");
    ASSERT_NE(Plate(), nullptr);
    EXPECT_FALSE(Plate()->ActiveSelf()) << "no trouble, no pointer";

    MachineMgr::Instance().GetMachineGroup(0)->DestoryMachine();
    Do(R"({"cmd":"advance","seconds":2})");
    const engine::Vec3 now = cam->transform().Position();
    EXPECT_NEAR((now - look).Length(), 0.0f, 1e-3f) << "the breakdown did not take the camera away";
    ASSERT_TRUE(Plate()->ActiveSelf()) << "the press is off screen: the HUD points to it";
    const engine::ScreenRect r = engine::UISystem::ScreenRectOf(Plate());
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    EXPECT_TRUE(r.Min().x >= 0 && r.Max().x <= w && r.Min().y >= 0 && r.Max().y <= cam->FreeRows().y)
        << "on screen, below the HUD's top rows";
    // The press lies up the screen (north-east of the vineyard), and the plate says so.
    const std::string text = Plate()->transform().Find("Text")->gameObject()->GetComponent<engine::Text>()->GetText();
    EXPECT_NE(text.find("Press"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("\u2191", 0), 0u) << text;

    ASSERT_TRUE(Do(R"({"cmd":"click","path":"Win_BattleWindow/Root/PressPointer/Plate"})")["ok"]);
    Do(R"({"cmd":"advance","seconds":1.5})");
    EXPECT_FALSE(Plate()->ActiveSelf()) << "at the press, its own tip shows";
    const engine::Vec3 seen = cam->m_camera->WorldToScreenPoint({4, 0, -2});
    EXPECT_NEAR(seen.x, w / 2, w * 0.1f);
    EXPECT_NEAR(seen.y, h / 2, h * 0.1f);
}

TEST(PressPointerArrowTest, TheArrowPointsAlongTheLongerWayToThePress) {
    engine::Screen::SetSize(1000, 2000);
    EXPECT_EQ(PressPointer::ArrowToward({500, 3000}), "\u2191");
    EXPECT_EQ(PressPointer::ArrowToward({500, -10}), "\u2193");
    EXPECT_EQ(PressPointer::ArrowToward({-300, 1200}), "\u2190");
    EXPECT_EQ(PressPointer::ArrowToward({1400, 900}), "\u2192");
    engine::Screen::Reset();
}

}  // namespace
}  // namespace winery::test
