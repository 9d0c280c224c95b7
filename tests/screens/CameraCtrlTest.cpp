// The game camera: the pan gain, rotation and limits, drags that are never taps, a pinch
// that follows the fingers, the glide that suspends pans but not taps, and taps through the ray cast acting
// on the tags of what is seen.
#include "screens/CameraCtrl.h"

#include <gtest/gtest.h>

#include "core/Send.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "progression/TutorialMgr.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "vineyard/TruckView.h"

namespace winery::test {
namespace {

constexpr float EPS = 1e-3f;

class CameraCtrlTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetSize(1000, 1800);
        UIRootTwoD::Create();
        engine::GameObject* go = engine::GameObject::Create("GameCamera");
        go->transform().SetPosition({-3.6f, 8, -11.5f});
        go->transform().SetEulerAngles({45, 35, 0});
        camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = CameraCtrl::CAMERA_MAX_ORTHSIZE;
        effect = engine::GameObject::Create("Camera", &go->transform())->AddComponent<engine::Camera>();
        effect->SetEnabled(false);
        ctrl = go->AddComponent<CameraCtrl>();
        ctrl->Init();
    }
    void TearDown() override {
        engine::Screen::Reset();
        WorldTest::TearDown();
    }
    static void Down(engine::Vec2 p) { Send::SendMsg(SendType::CtrlDown, {p}); }
    static void Drag(engine::Vec2 p) { Send::SendMsg(SendType::CtrlDrag, {p}); }
    static void Up(engine::Vec2 p) { Send::SendMsg(SendType::CtrlUp, {p}); }
    // A box on the "Ray" layer with `tag`, where the view axis meets the ground.
    engine::GameObject* TapTarget(const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create(tag + "Target");
        go->SetTag(tag);
        go->SetLayer(engine::Layers::RAY);
        go->transform().SetPosition(ctrl->transform().Position() - ctrl->cameraDir);
        go->AddComponent<engine::BoxCollider>()->size = {2, 1, 2};
        return go;
    }
    engine::Vec2 Centre() const {
        return {static_cast<float>(engine::Screen::Width()) / 2, static_cast<float>(engine::Screen::Height()) / 2};
    }
    static void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
        EXPECT_NEAR(a.x, b.x, EPS);
        EXPECT_NEAR(a.y, b.y, EPS);
        EXPECT_NEAR(a.z, b.z, EPS);
    }

    engine::Camera* camera = nullptr;
    engine::Camera* effect = nullptr;
    CameraCtrl* ctrl = nullptr;
};

TEST_F(CameraCtrlTest, SetUpLooksFromTheGroundPointAndSwitchesOnTheEffectCamera) {
    EXPECT_EQ(ctrl->m_camera, camera);
    EXPECT_EQ(ctrl->effectCamera, effect);
    EXPECT_TRUE(effect->Enabled());
    EXPECT_NEAR(ctrl->cameraDir.y, 8.0f, EPS);
    // The ground point under the view axis lies straight ahead of the camera.
    const engine::Vec3 ground = ctrl->transform().Position() - ctrl->cameraDir;
    EXPECT_NEAR(ground.y, 0.0f, EPS);
    const engine::Vec3 seen = camera->WorldToScreenPoint(ground);
    EXPECT_NEAR(seen.x, Centre().x, 0.5f);
    EXPECT_NEAR(seen.y, Centre().y, 0.5f);
}

TEST_F(CameraCtrlTest, DragPansByTheScaledTurnedOffset) {
    struct Case {
        float size;
        engine::Vec3 offset;
    };
    // 50 px to the right on 1000 px: (-0.375, 0, 0) before the turn at full size, a third at 1.5.
    for (const Case& c : {Case{4.5f, {-0.307f, 0, 0.215f}}, Case{1.5f, {-0.307f / 3, 0, 0.215f / 3}}}) {
        camera->orthographicSize = c.size;
        const engine::Vec3 start = ctrl->targetPos;
        Down({500, 900});
        Drag({520, 900});
        Drag({550, 900});
        const engine::Vec3 moved = ctrl->targetPos - start;
        EXPECT_NEAR(moved.x, c.offset.x, 1e-3f) << c.size;
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
        EXPECT_NEAR(moved.z, c.offset.z, 1e-3f) << c.size;
        Up({550, 900});
    }
}

TEST_F(CameraCtrlTest, PanStopsAtTheLimitsAndTheCameraEasesThere) {
    // A finger pulled far down pushes the view toward larger x and z; far up, toward smaller.
    Down({500, 900});
    Drag({500, -100000});
    EXPECT_FLOAT_EQ(ctrl->targetPos.x, CameraCtrl::LIMIT_POS_RIGHT);
    EXPECT_FLOAT_EQ(ctrl->targetPos.z, CameraCtrl::LIMIT_POS_DOWN);
    EXPECT_FLOAT_EQ(ctrl->targetPos.y, 8.0f);
    Drag({500, 100000});
    EXPECT_FLOAT_EQ(ctrl->targetPos.x, CameraCtrl::LIMIT_POS_LEFT);
    EXPECT_FLOAT_EQ(ctrl->targetPos.z, CameraCtrl::LIMIT_POS_UP);
    Up({0, 0});
    Step(180);
    ExpectNear(ctrl->transform().Position(), ctrl->targetPos);
}

TEST_F(CameraCtrlTest, OnlyAGestureThatNeverDraggedIsATap) {
    TapTarget("Machine");
    Down(Centre());
    Drag(Centre() + engine::Vec2{0.05f, 0});
    const engine::Vec3 before = ctrl->targetPos;
    Up(Centre());
    EXPECT_EQ(ctrl->targetPos.x, before.x) << "under 0.1 px the view does not move";
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow")) << "but the gesture is no tap";
    Down(Centre());
    Up(Centre());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow"));
}

TEST_F(CameraCtrlTest, TapsActOnTheTagOfWhatIsHit) {
    // Off the "Ray" layer nothing is hit.
    engine::GameObject* plain = TapTarget("Office");
    plain->SetLayer(0);
    Down(Centre());
    Up(Centre());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("OfficeUpgradeWindow"));
    plain->SetLayer(engine::Layers::RAY);
    Down(Centre());
    Up(Centre());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("OfficeUpgradeWindow"));
    engine::GameObject::Destroy(plain);
    Step();

    // A truck collider without a truck view does nothing.
    engine::GameObject* truck = TapTarget("Truck");
    Down(Centre());
    Up(Centre());
    EXPECT_EQ(ctrl->rayHit.gameObject, truck);
    engine::GameObject::Destroy(truck);
    Step();

    // A world-space button is clicked.
    engine::GameObject* btn = TapTarget("Btn");
    int clicks = 0;
    btn->AddComponent<engine::Button>()->AddListener(engine::ClickCallback(this, "count", [&clicks] { ++clicks; }));
    Down(Centre());
    Up(Centre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CameraCtrlTest, PinchFollowsTheFingersDistanceAboutTheirMidpoint) {
    camera->orthographicSize = 6.0f;
    const engine::Vec2 mid{400, 700};
    engine::Input::InjectTouchDown(1, mid - engine::Vec2{100, 0});
    engine::Input::InjectTouchDown(2, mid + engine::Vec2{100, 0});
    Step();  // fingers down: the reference pair
    EXPECT_TRUE(ctrl->inDrag) << "a pinch is never a tap";
    const engine::Vec3 under = ctrl->GroundAt(mid);
    Step(30);  // held still: nothing moves
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.0f);

    // Fingers twice as far apart see half as much, and the ground under them stays there.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectTouchMove(1, mid - engine::Vec2{100.0f + 10.0f * static_cast<float>(i), 0});
        engine::Input::InjectTouchMove(2, mid + engine::Vec2{100.0f + 10.0f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_NEAR(camera->orthographicSize, 3.0f, EPS);
    ExpectNear(ctrl->GroundAt(mid), under);

    // Pinched together they zoom out, no further than the largest size.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectTouchMove(1, mid - engine::Vec2{200.0f - 19.0f * static_cast<float>(i), 0});
        engine::Input::InjectTouchMove(2, mid + engine::Vec2{200.0f - 19.0f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_FLOAT_EQ(camera->orthographicSize, CameraCtrl::CAMERA_MAX_ORTHSIZE);
    engine::Input::InjectTouchUp(1, mid);
    engine::Input::InjectTouchUp(2, mid);
    Step(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, CameraCtrl::CAMERA_MAX_ORTHSIZE) << "lifting the fingers keeps the zoom";
}

TEST_F(CameraCtrlTest, PinchDoesNothingDuringTheBaseTutorial) {
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    engine::Input::InjectTouchDown(1, {400, 900});
    engine::Input::InjectTouchDown(2, {600, 900});
    Step(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, CameraCtrl::CAMERA_MAX_ORTHSIZE);
}

TEST_F(CameraCtrlTest, GlideSuspendsPansButNotTaps) {
    TapTarget("Grape");
    bool arrived = false;
    const engine::Vec3 look{-2, 0, -3};
    ctrl->SetCameraLookPos(look, [&arrived] { arrived = true; });
    Step();
    const engine::Vec3 target = ctrl->targetPos;
    Down({500, 900});
    Drag({900, 100});
    EXPECT_FALSE(ctrl->inDrag) << "the drag was ignored";
    ExpectNear(ctrl->targetPos, target);
    Up({500, 900});
    Step(70);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(ctrl->tweener.IsActive());
    ExpectNear(ctrl->transform().Position(), look + ctrl->cameraDir);
    // The camera now sees `look` in the centre, and a tap there still works.
    engine::GameObject* grape = TapTarget("Grape");
    grape->transform().SetPosition(look);
    Down(Centre());
    Up(Centre());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("GrapeUpgradeWindow"));
}

TEST_F(CameraCtrlTest, TapDuringAGlideStillWorks) {
    TapTarget("Machine");
    ctrl->SetCameraLookPos(ctrl->transform().Position() - ctrl->cameraDir);
    Step();
    Down(Centre());
    Up(Centre());
    EXPECT_TRUE(ctrl->tweener.IsActive());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow"));
}

TEST_F(CameraCtrlTest, FollowKeepsTheCameraOnItsTargetAndTweensTheSize) {
    engine::GameObject* item = engine::GameObject::Create("Item");
    item->transform().SetPosition({-1, 0, -4});
    ctrl->LookAtTarget(item, 1.5f);
    Step(180);
    EXPECT_NEAR(camera->orthographicSize, 1.5f, EPS);
    ExpectNear(ctrl->transform().Position(), item->transform().Position() + ctrl->cameraDir);
    // A pan is overwritten by the follow on the next frame.
    Down({500, 900});
    Drag({600, 900});
    Step();
    ExpectNear(ctrl->targetPos, item->transform().Position() + ctrl->cameraDir);
    ctrl->LookAtTarget(nullptr, 4.5f);
    Step(60);
    EXPECT_NEAR(camera->orthographicSize, 4.5f, EPS);
}

}  // namespace
}  // namespace winery::test
