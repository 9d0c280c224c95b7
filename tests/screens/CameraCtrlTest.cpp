// The game camera: drags that keep the ground under the finger, flicks, the pan limits, the
// start view on every screen shape, drags that are never taps, a pinch that follows the fingers, the glide that
// suspends pans but not taps, and taps through the ray cast acting on the tags of what is seen.
#include "screens/CameraCtrl.h"

#include <gtest/gtest.h>

#include <cmath>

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

// Where the camera sees a world point now, in screen pixels.
engine::Vec2 SeenAt(const engine::Camera* camera, engine::Vec3 world) {
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

TEST_F(CameraCtrlTest, ADragKeepsTheGroundUnderTheFingerAtEveryZoomAndInBothAxes) {
    struct Case {
        float size;
        engine::Vec2 move;
    };
    const Case cases[] = {{2.0f, {30, 0}},  {2.0f, {0, 30}},    {4.2f, {30, 0}},
                          {4.2f, {0, -30}}, {8.0f, {-120, 80}}, {8.0f, {0, 200}}};
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        ctrl->FrameEstate();  // back to the estate's centre, away from every limit
        camera->orthographicSize = c.size;
        const engine::Vec2 down = Centre() + engine::Vec2{-60, 40};
        const engine::Vec3 grabbed = ctrl->GroundAt(down);
        Down(down);
        for (int i = 1; i <= 4; ++i) {
            Drag(down + c.move * (static_cast<float>(i) / 4.0f));
            // The picture moves with the finger in the same frame, without easing after it.
            const engine::Vec2 seen = SeenAt(camera, grabbed);
            const engine::Vec2 finger = down + c.move * (static_cast<float>(i) / 4.0f);
            EXPECT_NEAR(seen.x, finger.x, 0.5f) << "size " << c.size << " step " << i;
            EXPECT_NEAR(seen.y, finger.y, 0.5f) << "size " << c.size << " step " << i;
        }
        Up(down + c.move);
        Step(30);
        const engine::Vec2 after = SeenAt(camera, grabbed);
        EXPECT_NEAR(after.x, down.x + c.move.x, 0.5f) << "a slow drag leaves the view where the finger let go";
        EXPECT_NEAR(after.y, down.y + c.move.y, 0.5f);
    }
}

TEST_F(CameraCtrlTest, TheStartViewCannotBeDraggedOffTheEstate) {
    // Zoomed all the way out, the estate fills the width: a long drag across moves nothing,
    // and along the screen no more than the grass around the estate allows.
    const engine::Vec3 home = ctrl->transform().Position();
    for (const engine::Vec2 move :
         {engine::Vec2{400, 0}, engine::Vec2{-400, 0}, engine::Vec2{0, 600}, engine::Vec2{0, -600}}) {
        Down(Centre());
        Drag(Centre() + move);
        Up(Centre() + move);
        Step(60);
        for (const CameraCtrl::EstateBox& b : CameraCtrl::EstateBoxes())
            for (const engine::Vec3 corner : {b.min, b.max}) {
                const engine::Vec2 seen = SeenAt(camera, corner);
                EXPECT_GE(seen.x, -1.0f);
                EXPECT_LE(seen.x, static_cast<float>(engine::Screen::Width()) + 1.0f);
                EXPECT_GE(seen.y, -1.0f);
                EXPECT_LE(seen.y, static_cast<float>(engine::Screen::Height()) + 1.0f);
            }
        EXPECT_NEAR(engine::Dot(ctrl->transform().Position() - home, camera->transform().Right()), 0.0f, 1e-3f)
            << "no sideways pan at the widest zoom";
    }
}

TEST_F(CameraCtrlTest, ZoomedInAPanStopsWhereTheEstateEnds) {
    camera->orthographicSize = 3.0f;
    // A finger pulled far to the right and down brings the estate's left and top edges in,
    // and stops there: the estate's west-most corner is on screen, near its left edge.
    Down(Centre());
    Drag(Centre() + engine::Vec2{100000, -100000});
    const engine::Vec3 stopped = ctrl->targetPos;
    Drag(Centre() + engine::Vec2{200000, -200000});
    ExpectNear(ctrl->targetPos, stopped);
    EXPECT_FLOAT_EQ(ctrl->targetPos.y, ctrl->homePos.y);
    Up({0, 0});
    Step(60);
    ExpectNear(ctrl->transform().Position(), stopped);
    float leftMost = 1e9f;
    for (const CameraCtrl::EstateBox& b : CameraCtrl::EstateBoxes())
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 p{(corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                 (corner & 4) ? b.max.z : b.min.z};
            leftMost = std::min(leftMost, SeenAt(camera, p).x);
        }
    // The grass margin around the estate, in pixels at this size.
    const float margin = CameraCtrl::FRAME_MARGIN * static_cast<float>(engine::Screen::Height()) / (2.0f * 3.0f);
    EXPECT_NEAR(leftMost, margin, 2.0f);
}

TEST_F(CameraCtrlTest, AFlickGlidesOnAndSettlesButASlowDragDoesNot) {
    camera->orthographicSize = 3.0f;
    const engine::Vec2 start = Centre();
    // A slow drag: the finger rests before it lifts.
    Down(start);
    for (int i = 1; i <= 5; ++i) {
        Step();
        Drag(start + engine::Vec2{0, 20.0f * static_cast<float>(i)});
    }
    Step(20);
    Up(start + engine::Vec2{0, 100});
    const engine::Vec3 rested = ctrl->transform().Position();
    Step(30);
    ExpectNear(ctrl->transform().Position(), rested);

    // A flick: 40 px a frame up to the lift.
    const engine::Vec3 before = ctrl->transform().Position();
    Down(start);
    for (int i = 1; i <= 5; ++i) {
        Step();
        Drag(start + engine::Vec2{0, -40.0f * static_cast<float>(i)});
    }
    const engine::Vec3 atLift = ctrl->transform().Position();
    Up(start + engine::Vec2{0, -200});
    Step(5);
    const float glided = (ctrl->transform().Position() - atLift).Length();
    EXPECT_GT(glided, 0.05f) << "the view glides on after the finger";
    EXPECT_GT(engine::Dot(ctrl->transform().Position() - atLift, atLift - before), 0.0f) << "in the flick's direction";
    Step(240);
    const engine::Vec3 settled = ctrl->transform().Position();
    Step(30);
    ExpectNear(ctrl->transform().Position(), settled);
    // A touch catches a glide at once.
    Down(start);
    for (int i = 1; i <= 5; ++i) {
        Step();
        Drag(start + engine::Vec2{-40.0f * static_cast<float>(i), 0});
    }
    Up(start + engine::Vec2{-200, 0});
    Step(2);
    Down(start);
    const engine::Vec3 caught = ctrl->transform().Position();
    Step(10);
    ExpectNear(ctrl->transform().Position(), caught);
    Up(start);
}

// The start view on every screen shape: every corner of the estate lies on screen below the
// HUD's top rows, the estate reaches the free area's edges along one axis (nothing is framed
// smaller than it needs), and a landscape screen turns the view a quarter.
TEST_F(CameraCtrlTest, TheStartViewFitsTheWholeEstateToEveryScreenShape) {
    struct Shape {
        int w, h;
        float yaw;
    };
    for (const Shape s : {Shape{1170, 2532, CameraCtrl::PORTRAIT_YAW}, Shape{720, 1280, CameraCtrl::PORTRAIT_YAW},
                          Shape{1536, 2048, CameraCtrl::PORTRAIT_YAW}, Shape{2532, 1170, CameraCtrl::LANDSCAPE_YAW},
                          Shape{540, 960, CameraCtrl::PORTRAIT_YAW}}) {
        engine::Screen::SetSize(s.w, s.h);
        Step();  // the controller sees the new shape and frames it
        const engine::Vec2 rows = ctrl->FreeRows();
        EXPECT_NEAR(std::fmod(ctrl->transform().EulerAngles().y - s.yaw + 720.0f, 360.0f), 0.0f, 0.01f)
            << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(camera->orthographicSize, ctrl->MaxOrthSize());
        float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
        for (const CameraCtrl::EstateBox& b : CameraCtrl::EstateBoxes())
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 p{(corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                     (corner & 4) ? b.max.z : b.min.z};
                const engine::Vec2 seen = SeenAt(camera, p);
                lo = std::min(lo, seen.y);
                hi = std::max(hi, seen.y);
                left = std::min(left, seen.x);
                right = std::max(right, seen.x);
            }
        EXPECT_GT(left, 0.0f) << s.w << "x" << s.h;
        EXPECT_LT(right, static_cast<float>(s.w)) << s.w << "x" << s.h;
        EXPECT_GT(lo, rows.x) << s.w << "x" << s.h;
        EXPECT_LT(hi, rows.y) << s.w << "x" << s.h;
        const float fillX = (right - left) / static_cast<float>(s.w), fillY = (hi - lo) / (rows.y - rows.x);
        EXPECT_GT(std::max(fillX, fillY), 0.85f)
            << s.w << "x" << s.h << ": the estate is framed no smaller than it needs";
    }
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
    EXPECT_FLOAT_EQ(camera->orthographicSize, ctrl->MaxOrthSize());
    engine::Input::InjectTouchUp(1, mid);
    engine::Input::InjectTouchUp(2, mid);
    Step(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, ctrl->MaxOrthSize()) << "lifting the fingers keeps the zoom";
}

TEST_F(CameraCtrlTest, PinchDoesNothingDuringTheBaseTutorial) {
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    engine::Input::InjectTouchDown(1, {400, 900});
    engine::Input::InjectTouchDown(2, {600, 900});
    Step(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, ctrl->MaxOrthSize());
}

TEST_F(CameraCtrlTest, GlideSuspendsPansButNotTaps) {
    camera->orthographicSize = 3.0f;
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

TEST_F(CameraCtrlTest, AScreenThatOnlyResizesKeepsThePlayersViewATurnedOneStartsOver) {
    camera->orthographicSize = 3.0f;
    Down(Centre());
    Drag(Centre() + engine::Vec2{120, -80});
    Up(Centre() + engine::Vec2{120, -80});
    Step(30);
    const engine::Vec3 panned = ctrl->transform().Position();
    engine::Screen::SetSize(1000, 1700);  // the browser's bar came back
    Step(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3.0f);
    EXPECT_LT((ctrl->transform().Position() - panned).Length(), 0.05f) << "the view stays where the player put it";
    engine::Screen::SetSize(1700, 1000);  // turned sideways
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, ctrl->MaxOrthSize());
    ExpectNear(ctrl->transform().Position(), ctrl->homePos);
}

TEST_F(CameraCtrlTest, SmallActorsTakeTouchesOver44DisplayPointsAtEveryPixelRatio) {
    // A truck far smaller than a finger on screen, seen at the screen's centre.
    engine::GameObject* truck = TapTarget("Truck");
    truck->GetComponent<engine::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    struct Case {
        float ratio;
        float offPoints;  // display points off the truck's centre
        bool takes;
    };
    for (const Case c :
         {Case{1, 20, true}, Case{1, 30, false}, Case{3, 21, true}, Case{3, 23, false}, Case{2, 21, true}}) {
        engine::Screen::SetPixelRatio(c.ratio);
        const engine::Vec2 at = Centre() + engine::Vec2{c.offPoints * c.ratio, 0};
        EXPECT_EQ(ctrl->PickTapTarget(at) == truck, c.takes) << c.ratio << " " << c.offPoints;
    }
}

TEST_F(CameraCtrlTest, ATappedActorAnswersInTheSameFrameAndSettlesBack) {
    engine::GameObject* actor = TapTarget("Worker");
    actor->transform().SetLocalScale({2, 2, 2});
    ctrl->ShowTapAnswer(actor);
    EXPECT_NEAR(actor->transform().LocalScale().x, 2 * CameraCtrl::TAP_POP_SCALE, EPS) << "before the next frame";
    Step(3);
    ctrl->ShowTapAnswer(actor);  // tapped again mid-pop: from its own size, not the popped one
    EXPECT_NEAR(actor->transform().LocalScale().x, 2 * CameraCtrl::TAP_POP_SCALE, EPS);
    Step(60);
    ExpectNear(actor->transform().LocalScale(), {2, 2, 2});
}

}  // namespace
}  // namespace winery::test
