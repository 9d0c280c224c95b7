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
#include "engine/widgets/UIRoot.h"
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
    homePos = targetPos;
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
    const float m = moveMul * (size / PAN_REFERENCE_ORTHSIZE);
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

namespace {

bool IsActorTag(const std::string& tag) {
    return tag == "Worker" || tag == "Truck" || tag == "Forklift" || tag == "Helicopter" || tag == "Btn";
}

}  // namespace

engine::Button* CameraCtrl::WorldButtonAt(engine::Vec2 screenPoint) {
    for (engine::GameObject* go = engine::UISystem::RaycastWorldCanvases(screenPoint); go;
         go = go->transform().Parent() ? go->transform().Parent()->gameObject() : nullptr) {
        if (auto* button = go->GetComponent<engine::Button>(); button && button->IsActiveAndEnabled())
            return button->interactable ? button : nullptr;
        if (go->GetComponent<engine::WorldCanvas>()) break;
    }
    return nullptr;
}

engine::GameObject* CameraCtrl::PickTapTarget(engine::Vec2 screenPoint) const {
    if (!m_camera) return nullptr;
    // Actors stand inside the buildings' and the vineyard's tap boxes and are small on
    // screen, so the ray alone would give their taps to the building around them: an actor
    // whose screen box (widened to MIN_TAP_PIXELS) holds the point wins, the one whose
    // centre is nearest the point first.
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Collider* collider : engine::Collider::All()) {
        if (!collider->IsActiveAndEnabled() || !(rayMask & (1u << collider->Layer()))) continue;
        engine::GameObject* go = collider->gameObject();
        if (!go || !go->ActiveInHierarchy() || !IsActorTag(go->Tag())) continue;
        const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
        const engine::Vec3 half = box ? box->size * 0.5f : engine::Vec3{0.25f, 0.25f, 0.25f};
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local{collider->center.x + ((corner & 1) ? half.x : -half.x),
                                     collider->center.y + ((corner & 2) ? half.y : -half.y),
                                     collider->center.z + ((corner & 4) ? half.z : -half.z)};
            const engine::Vec3 seen = m_camera->WorldToScreenPoint(go->transform().TransformPoint(local));
            lo = {std::min(lo.x, seen.x), std::min(lo.y, seen.y)};
            hi = {std::max(hi.x, seen.x), std::max(hi.y, seen.y)};
        }
        const engine::Vec2 centre = (lo + hi) * 0.5f;
        const float halfW = std::max(hi.x - lo.x, MIN_TAP_PIXELS) * 0.5f;
        const float halfH = std::max(hi.y - lo.y, MIN_TAP_PIXELS) * 0.5f;
        if (std::abs(screenPoint.x - centre.x) > halfW || std::abs(screenPoint.y - centre.y) > halfH) continue;
        const float distance = (screenPoint - centre).Length();
        if (!best || distance < bestDistance) {
            best = go;
            bestDistance = distance;
        }
    }
    if (best) return best;
    const engine::Ray ray = engine::Physics::ScreenPointToRay(*m_camera, screenPoint);
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray.origin, ray.direction, rayLength, rayMask))
        if (hit.gameObject && !IsActorTag(hit.gameObject->Tag())) return hit.gameObject;
    return nullptr;
}

void CameraCtrl::TapAt(engine::Vec2 screenPoint) {
    if (!m_camera) return;
    // A button on a label in the scene (the press's "Fix now") lies under the HUD's touch
    // area, which hands the tap here: it takes the tap before the actors and buildings.
    if (engine::Button* button = WorldButtonAt(screenPoint)) {
        button->Click();
        return;
    }
    m_ray = engine::Physics::ScreenPointToRay(*m_camera, screenPoint);
    engine::GameObject* go = PickTapTarget(screenPoint);
    if (!go) return;
    if (const auto hit = engine::Physics::Raycast(m_ray, rayLength, rayMask)) rayHit = *hit;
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

engine::Vec3 CameraCtrl::GroundAt(engine::Vec2 screenPoint) const {
    if (!m_camera) return {};
    const engine::Ray ray = engine::Physics::ScreenPointToRay(*m_camera, screenPoint);
    if (std::abs(ray.direction.y) < 1e-6f) return ray.origin;
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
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
            pinchStartSize = m_camera ? m_camera->orthographicSize : 0.0f;
            pinchGround = GroundAt((t0.position + t1.position) * 0.5f);
            return;
        }
    }
    if (!m_camera || pinchStartSize <= 0.0f) return;
    // The view follows the fingers: their distance against the reference distance scales
    // the size (fingers twice as far apart see half as much), and the ground point that was
    // under their midpoint stays under it.
    const float before = (lastTouch1.position - lastTouch2.position).Length();
    const float now = (t0.position - t1.position).Length();
    if (before < 1.0f || now < 1.0f) return;
    m_sizeTween.Kill();
    m_camera->orthographicSize = std::clamp(pinchStartSize * before / now, CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE);
    const engine::Vec3 drift = pinchGround - GroundAt((t0.position + t1.position) * 0.5f);
    if (tweener.IsActive()) return;
    engine::Vec3 next = transform().Position() + engine::Vec3{drift.x, 0, drift.z};
    next.x = std::clamp(next.x, LIMIT_POS_LEFT, LIMIT_POS_RIGHT);
    next.z = std::clamp(next.z, LIMIT_POS_UP, LIMIT_POS_DOWN);
    transform().SetPosition(next);
    targetPos = next;
    lastPos = next;
    velocity = {};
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

void CameraCtrl::GlideHome() {
    targetTr = nullptr;
    TweenSize(CAMERA_MAX_ORTHSIZE);
    SetCameraLookPos(homePos - cameraDir);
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
