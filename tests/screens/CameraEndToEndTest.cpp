// The camera in the running game: the automation's tapObject goes through the real HUD,
// camera and ray cast and opens the machine's upgrade window, whose buy button is then
// clicked like any other; pan and zoom show in the state snapshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Runner.h"
#include "app/Session.h"
#include "model/CurrencyMgr.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/CameraCtrl.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"
#include "winery/MachineMgr.h"

namespace winery::test {
namespace {

using nlohmann::json;

class CameraEndToEndTest : public InProcessGameTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Past the tutorial, whose guide window would take the pointer instead of the HUD.
        Boot();
        ASSERT_TRUE(Do(R"({"cmd":"advance","seconds":4})")["ok"]);
    }
};

TEST_F(CameraEndToEndTest, TapObjectMachineOpensItsWindowAndTheBuyButtonPays) {
    // The game opens on the vineyard; the press house is one pan away, so look at it first.
    CameraCtrl::Instance()->SetCameraLookPos({4, 0, -2});
    ASSERT_TRUE(Do(R"({"cmd":"advance","seconds":1.2})")["ok"]);
    // The tap lands on the real press machine the winery views built, through the HUD.
    const json tap = Do(R"({"cmd":"tapObject","tag":"Machine"})");
    ASSERT_TRUE(tap["ok"]) << tap.dump();
    EXPECT_EQ(tap["target"], "UIRoot/NormalCanvas/Win_BattleWindow/Root/etCtrl") << "through the HUD";
    json state = Do(R"({"cmd":"state"})");
    ASSERT_EQ(state["upgradeWindow"], "MachineUpgradeWindow") << state["openWindows"].dump();

    CurrencyMgr::Instance().SetGold(150);
    Do(R"({"cmd":"advance","seconds":1})");
    const std::string button = "Win_MachineUpgradeWindow/Root/bg/Box/list/StationCapacity/Btn_upgrade";
    json colour = Do(R"({"cmd":"inspect","path":")" + button + "\"}");
    ASSERT_TRUE(colour["ok"]) << colour.dump();
    EXPECT_NEAR(colour["color"][0].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(colour["color"][2].get<double>(), 1.0, 1e-3) << "blue #0090FF";
    ASSERT_TRUE(Do(R"({"cmd":"click","path":")" + button + "\"}")["ok"]);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
    EXPECT_EQ(Do(R"({"cmd":"store","key":"0_MachineData_StationCapacity"})")["value"], 2);
    EXPECT_EQ(MachineMgr::Instance().GetMachineGroup(0)->GetStation(0)->maxCount, 12);
}

TEST_F(CameraEndToEndTest, TapObjectRefusesWhatIsMissingOrOffScreen) {
    EXPECT_FALSE(Do(R"({"cmd":"tapObject","tag":"NoSuchTag"})")["ok"]);
    EXPECT_FALSE(Do(R"({"cmd":"tapObject"})")["ok"]);
    engine::GameObject* far = engine::GameObject::Create("FarAway");
    far->SetTag("Office");
    far->SetLayer(engine::Layers::RAY);
    far->transform().SetPosition({400, 0, 400});
    far->AddComponent<engine::BoxCollider>();
    // The scene's own office is found first; a tag seen nowhere is refused.
    far->SetTag("Faraway");
    const json a = Do(R"({"cmd":"tapObject","tag":"Faraway"})");
    EXPECT_FALSE(a["ok"]);
    EXPECT_NE(a["error"].get<std::string>().find("not on screen"), std::string::npos) << a.dump();
}

TEST_F(CameraEndToEndTest, DragAndPinchShowInTheSnapshot) {
    const float startSize = Do(R"({"cmd":"state"})")["camera"]["size"].get<float>();
    ASSERT_TRUE(Do(R"({"cmd":"pinch","center":[270,480],"from":100,"to":300,"steps":10})")["ok"]);
    Do(R"({"cmd":"advance","seconds":1})");
    const float size = Do(R"({"cmd":"state"})")["camera"]["size"].get<float>();
    EXPECT_LT(size, startSize / 2) << "spreading zooms in";
    EXPECT_GE(size, 1.5f);
    EXPECT_EQ(Do(R"({"cmd":"state"})")["upgradeWindow"], nullptr) << "a pinch is no tap";
    // Zoomed in, a drag to the right pans the view to the west (the camera looks north-east).
    const json before = Do(R"({"cmd":"state"})")["camera"];
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(Do(R"({"cmd":"drag","from":[270,480],"to":[370,480],"steps":5})")["ok"]);
    Do(R"({"cmd":"advance","seconds":2})");
    const json after = Do(R"({"cmd":"state"})")["camera"];
    EXPECT_LT(after["position"][0].get<double>(), before["position"][0].get<double>()) << "dragging right pans left";
    EXPECT_GT(after["position"][2].get<double>(), before["position"][2].get<double>());
    EXPECT_EQ(Do(R"({"cmd":"state"})")["upgradeWindow"], nullptr) << "a drag is no tap";
}

TEST(CameraExeTest, TapObjectOfficeOpensTheOfficeWindowInTheHeadlessGame) {
    TempDir dir;
    const std::string store = dir.File("save.db");
    engine::Storage::Open(store)->SetInt("TutorialID", 2);
    const WineryRun run =
        RunWinery({"--store", store},
                  {R"({"cmd":"advance","seconds":4})", R"({"cmd":"tapObject","tag":"Office"})", R"({"cmd":"state"})"});
    ASSERT_EQ(run.answers.size(), 3u) << run.stderrText;
    ASSERT_TRUE(run.answers[1]["ok"]) << run.answers[1].dump();
    EXPECT_EQ(run.answers[2]["upgradeWindow"], "OfficeUpgradeWindow");
}

}  // namespace
}  // namespace winery::test
