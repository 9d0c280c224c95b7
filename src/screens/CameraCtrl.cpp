#include "screens/CameraCtrl.h"

#include <algorithm>
#include <cmath>

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/GrapeUpgradeWindow.h"
#include "economy/MachineUpgradeWindow.h"
#include "economy/OfficeUpgradeWindow.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/widgets/Button.h"
#include "progression/TutorialMgr.h"
#include "rewards/FlyRewardWindow.h"
#include "sdk/AdService.h"
#include "ui/WindowMgr.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(CameraCtrl);

namespace {
// The layers below the screens reach the camera through CameraFocus.
const bool g_cameraFocus = (CameraFocus::SetFinder([]() -> CameraFocus* { return CameraCtrl::Existing(); }), true);
}  // namespace

namespace {

// Below this pointer offset (pixels) a drag does not move the view.
constexpr float MIN_DRAG_PIXELS = 0.1f;
constexpr float GLIDE_TIME = 1.0f;

engine::Vec2 PointOf(const Payload& payload) {
    if (payload.empty()) return {};
    return payload.at(0).As<engine::Vec2>();
}

}  // namespace

void CameraCtrl::Init() {
    m_camera = gameObject()->GetComponent<engine::Camera>();
    targetPos = transform().Position();
    rayMask = engine::Physics::LayerMask({"Ray"});
    if (m_camera) {
        const engine::Vec3 f = m_camera->transform().Forward();
        const float h = m_camera->transform().Position().y;
        // A camera that does not look down has no ground point; it then looks from where it is.
        cameraDir = std::abs(f.y) > 1e-6f ? f * (h / f.y) : engine::Vec3{};
    }
    if (engine::Transform* child = transform().Find("Camera")) {
        effectCamera = child->gameObject()->GetComponent<engine::Camera>();
        if (effectCamera) effectCamera->SetEnabled(true);
    }
    InitMsg();
}

void CameraCtrl::InitMsg() {
    if (m_listening) return;
    m_listening = true;
    Send::RegisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &CameraCtrl::OnCtrlDrag));
    Send::RegisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &CameraCtrl::OnCtrlDown));
    Send::RegisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &CameraCtrl::OnCtrlUp));
}

void CameraCtrl::ClearMsg() {
    m_listening = false;
    Send::UnregisterMsg(SendType::CtrlDrag, BroadcastCallBack(this, &CameraCtrl::OnCtrlDrag));
    Send::UnregisterMsg(SendType::CtrlDown, BroadcastCallBack(this, &CameraCtrl::OnCtrlDown));
    Send::UnregisterMsg(SendType::CtrlUp, BroadcastCallBack(this, &CameraCtrl::OnCtrlUp));
}

void CameraCtrl::OnDestroy() {
    if (m_listening) ClearMsg();
    tweener.Kill();
    m_sizeTween.Kill();
}

void CameraCtrl::Update() {
    if (m_camera && !tweener.IsActive()) {
        if (engine::GameObject* followed = targetTr.Get()) targetPos = followed->transform().Position() + cameraDir;
        transform().SetPosition(
            SmoothDamp(transform().Position(), targetPos, velocity, smoothTime, engine::Time::DeltaTime()));
    }
    // A rewarded video covers the screen and takes every touch, pinches included.
    if (!TutorialMgr::InBaseTutorial() && !sdk::AdService::Current()) ScaleViewMobile();
}

engine::Vec3 CameraCtrl::SmoothDamp(engine::Vec3 current, engine::Vec3 target, engine::Vec3& velocity, float smoothTime,
                                    float deltaTime) {
    const float st = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / st;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 c = current - target;
    const engine::Vec3 t = (velocity + c * omega) * deltaTime;
    velocity = (velocity - t * omega) * k;
    engine::Vec3 result = target + (c + t) * k;
    if (engine::Dot(target - current, result - target) > 0) {
        result = target;
        velocity = {};
    }
    return result;
}

void CameraCtrl::OnCtrlDown(Payload& payload) {
    downPoint = PointOf(payload);
    lastPos = targetPos;
    inDrag = false;
}

void CameraCtrl::OnCtrlDrag(Payload& payload) {
    if (engine::Input::TouchCount() > 1 || tweener.IsActive()) return;
    inDrag = true;
    const engine::Vec2 p = PointOf(payload);
    if ((p - downPoint).Length() < MIN_DRAG_PIXELS) return;
    const float size = m_camera ? m_camera->orthographicSize : CAMERA_MAX_ORTHSIZE;
    const float m = moveMul * (size / CAMERA_MAX_ORTHSIZE);
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    const engine::Vec3 d{-(p.x - downPoint.x) / w * m, 0, -(p.y - downPoint.y) / h * m};
    const engine::Vec3 turned = ToolMgr::GetRotPos(d, {0, 0, 0}, PAN_ROTATION, true);
    engine::Vec3 next = lastPos + engine::Vec3{turned.x, 0, turned.z};
    next.x = std::clamp(next.x, LIMIT_POS_LEFT, LIMIT_POS_RIGHT);
    next.z = std::clamp(next.z, LIMIT_POS_UP, LIMIT_POS_DOWN);
    next.y = lastPos.y;
    targetPos = next;
}

void CameraCtrl::OnCtrlUp(Payload& payload) {
    if (inDrag) return;
    TapAt(PointOf(payload));
}

void CameraCtrl::TapAt(engine::Vec2 screenPoint) {
    if (!m_camera) return;
    m_ray = engine::Physics::ScreenPointToRay(*m_camera, screenPoint);
    const auto hit = engine::Physics::Raycast(m_ray, rayLength, rayMask);
    if (!hit || !hit->gameObject) return;
    rayHit = *hit;
    engine::GameObject* go = hit->gameObject;
    const std::string& tag = go->Tag();
    if (tag == "Office") {
        WindowMgr::Instance().OpenWindow<OfficeUpgradeWindow>();
    } else if (tag == "Grape") {
        WindowMgr::Instance().OpenWindow<GrapeUpgradeWindow>();
    } else if (tag == "Machine") {
        WindowMgr::Instance().OpenWindow<MachineUpgradeWindow>();
    } else if (tag == "Truck") {
        if (auto* truck = go->GetComponent<TruckView>()) truck->ClickSpeedUp();
    } else if (tag == "Helicopter") {
        if (auto* window = FlyRewardWindow::Instance()) window->OpenWindow(FlyRewardType::Coin, 0);
    } else if (tag == "Forklift") {
        if (auto* forklift = go->GetComponent<ForkliftView>()) forklift->ClickSpeedUp();
    } else if (tag == "Btn") {
        if (auto* button = go->GetComponent<engine::Button>()) button->Click();
    } else if (tag == "Worker") {
        if (auto* worker = go->GetComponent<WorkerView>()) worker->ClickSpeedUp();
    }
}

void CameraCtrl::ScaleViewMobile() {
    if (engine::Input::TouchCount() < 2) return;
    inDrag = true;
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    for (const engine::Touch& t : engine::Input::Touches()) {
        if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended ||
            t.phase == engine::TouchPhase::Canceled) {
            lastTouch1 = t0;
            lastTouch2 = t1;
            return;
        }
    }
    const float before = (lastTouch1.position - lastTouch2.position).Length();
    const float now = (t0.position - t1.position).Length();
    ChangeOrthSize(before - now > 0);
}

void CameraCtrl::ChangeOrthSize(bool add) {
    if (!m_camera) return;
    const float step = add ? CAMERA_ORTHSIZE_SPEED : -CAMERA_ORTHSIZE_SPEED;
    TweenSize(std::clamp(m_camera->orthographicSize + step, CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE));
}

void CameraCtrl::LookAtTarget(engine::GameObject* _target, float cameraSize) {
    targetTr = _target;
    TweenSize(cameraSize);
}

void CameraCtrl::SetCameraLookPos(engine::Vec3 pos, std::function<void()> action) {
    targetPos = pos + cameraDir;
    tweener.Kill();
    tweener = engine::Tweens::Move(transform(), targetPos, GLIDE_TIME);
    tweener.OnComplete([this, action = std::move(action)] {
        tweener = {};
        if (action) action();
    });
}

void CameraCtrl::TweenSize(float end) {
    if (!m_camera) return;
    // The newest step wins; it starts from wherever the previous one had got to.
    m_sizeTween.Kill();
    engine::Camera* camera = m_camera;
    m_sizeTween = engine::Tweens::Float(
        camera->orthographicSize, end, CAMERA_CHANGE_TIME, [camera](float v) { camera->orthographicSize = v; }, camera);
}

}  // namespace winery
