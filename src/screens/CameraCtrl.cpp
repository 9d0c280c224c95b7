#include "screens/CameraCtrl.h"

#include <algorithm>
#include <cmath>

#include "core/Send.h"
#include "economy/GrapeUpgradeWindow.h"
#include "economy/MachineUpgradeWindow.h"
#include "economy/OfficeUpgradeWindow.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UIRect.h"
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

const std::vector<CameraCtrl::EstateBox>& CameraCtrl::EstateBoxes() {
    // Where the scene's templates stand (world units; y is the height of what stands there).
    static const std::vector<EstateBox> boxes{
        {{-9.25f, 0.0f, -13.65f}, {-2.75f, 1.0f, -9.4f}},   // the vineyard and its queue
        {{-10.0f, 0.0f, -15.25f}, {3.75f, 0.6f, -13.75f}},  // the road west and east, a truck on it
        {{2.25f, 0.0f, -15.25f}, {3.75f, 0.6f, -3.85f}},    // the road north to the press and back
        {{-2.4f, 0.0f, -11.2f}, {-0.6f, 1.2f, -9.8f}},      // the office
        {{-0.5f, 0.0f, -8.2f}, {0.5f, 0.8f, -6.8f}},        // the helicopter pad
        {{2.1f, 0.0f, -4.65f}, {6.7f, 1.95f, -0.3f}},       // the press house, its crane and stations
        {{6.6f, 0.0f, -3.4f}, {7.6f, 0.85f, -0.6f}},        // the forklifts' yard
        {{2.5f, 0.0f, 1.09f}, {11.5f, 1.15f, 1.91f}},       // the rails and the train
    };
    return boxes;
}

float CameraCtrl::MinTapPixels() {
    return MIN_TAP_POINTS * engine::Screen::PixelRatio();
}

void CameraCtrl::Init() {
    m_camera = gameObject()->GetComponent<engine::Camera>();
    targetPos = transform().Position();
    homePos = targetPos;
    rayMask = engine::Physics::LayerMask({"Ray"});
    if (engine::Transform* child = transform().Find("Camera")) {
        effectCamera = child->gameObject()->GetComponent<engine::Camera>();
        if (effectCamera) effectCamera->SetEnabled(true);
    }
    FrameEstate();
    InitMsg();
}

engine::Vec3 CameraCtrl::GroundRight() const {
    engine::Vec3 r = transform().Right();
    r.y = 0;
    const float n = r.Length();
    return n > 1e-6f ? r * (1.0f / n) : engine::Vec3{1, 0, 0};
}

engine::Vec3 CameraCtrl::GroundUp() const {
    engine::Vec3 f = transform().Forward();
    f.y = 0;
    const float n = f.Length();
    return n > 1e-6f ? f * (1.0f / n) : engine::Vec3{0, 0, 1};
}

void CameraCtrl::MeasureEstate() {
    const engine::Vec3 f = transform().Forward();
    const engine::Vec3 r = GroundRight(), u = GroundUp();
    m_uMin = m_vMin = 1e9f;
    m_uMax = m_vMax = -1e9f;
    for (const EstateBox& b : EstateBoxes())
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 p{(corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                                 (corner & 4) ? b.max.z : b.min.z};
            // The ground point seen at the same screen point as p.
            const engine::Vec3 g = std::abs(f.y) > 1e-6f ? p - f * (p.y / f.y) : p;
            const float gu = engine::Dot(g, r), gv = engine::Dot(g, u);
            m_uMin = std::min(m_uMin, gu);
            m_uMax = std::max(m_uMax, gu);
            m_vMin = std::min(m_vMin, gv);
            m_vMax = std::max(m_vMax, gv);
        }
    m_uMin -= FRAME_MARGIN;
    m_vMin -= FRAME_MARGIN;
    m_uMax += FRAME_MARGIN;
    m_vMax += FRAME_MARGIN;
}

engine::Vec2 CameraCtrl::FreeRows() const {
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    const float scale = engine::CanvasScale();
    const float top = std::clamp(h - HUD_TOP_CLEAR * scale, h * 0.5f, h);
    const float bottom = std::clamp(BOTTOM_CLEAR * scale, 0.0f, h * 0.25f);
    return {bottom, top};
}

void CameraCtrl::FrameEstate() {
    const bool first = m_framedWidth == 0;
    const bool wasLandscape = m_framedWidth > m_framedHeight;
    // Where the player has panned or zoomed to, a screen that only changes its size (a
    // browser's bars coming and going) keeps that view; a turned screen starts over.
    const bool atHome = m_camera && (transform().Position() - homePos).Length() < 1e-3f &&
                        std::abs(m_camera->orthographicSize - m_fitSize) < 1e-3f;
    m_framedWidth = engine::Screen::Width();
    m_framedHeight = engine::Screen::Height();
    if (!m_camera) return;
    const bool turned = first || wasLandscape != (m_framedWidth > m_framedHeight);
    const float w = static_cast<float>(std::max(1, m_framedWidth));
    const float h = static_cast<float>(std::max(1, m_framedHeight));
    const engine::Vec3 euler = transform().EulerAngles();
    transform().SetEulerAngles({euler.x, w > h ? LANDSCAPE_YAW : PORTRAIT_YAW, 0.0f});
    const engine::Vec3 f = transform().Forward();
    const float camHeight = transform().Position().y;
    // A camera that does not look down has no ground point; it then looks from where it is.
    cameraDir = std::abs(f.y) > 1e-6f ? f * (camHeight / f.y) : engine::Vec3{};
    MeasureEstate();
    // The screen's rows below the HUD hold the estate's extent along the view's up axis, its
    // width the extent across: the size (half the view height) is the larger need.
    const float sinPitch = std::max(0.05f, -f.y);
    const engine::Vec2 rows = FreeRows();
    const float freeH = std::max(1.0f, rows.y - rows.x);
    const float byWidth = (m_uMax - m_uMin) * h / (2.0f * w);
    const float byHeight = (m_vMax - m_vMin) * sinPitch * h / (2.0f * freeH);
    m_fitSize = std::clamp(std::max(byWidth, byHeight), CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE);
    // The estate's centre sits at the middle of the free rows.
    const float unitsPerPixelUp = 2.0f * m_fitSize / h / sinPitch;
    const float lookU = (m_uMin + m_uMax) * 0.5f;
    const float lookV = (m_vMin + m_vMax) * 0.5f - ((rows.x + rows.y) * 0.5f - h * 0.5f) * unitsPerPixelUp;
    const engine::Vec3 look = GroundRight() * lookU + GroundUp() * lookV;
    homePos = engine::Vec3{look.x, 0.0f, look.z} + cameraDir;
    if (targetTr.Get()) return;
    if (!turned && !atHome) {
        if (m_camera->orthographicSize > m_fitSize) m_camera->orthographicSize = m_fitSize;
        targetPos = ClampPan(targetPos);
        return;
    }
    tweener.Kill();
    m_sizeTween.Kill();
    m_camera->orthographicSize = m_fitSize;
    flickVelocity = {};
    velocity = {};
    transform().SetPosition(homePos);
    targetPos = homePos;
    lastPos = homePos;
}

engine::Vec3 CameraCtrl::ClampPan(engine::Vec3 pos) const {
    if (!m_camera) return pos;
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    const float size = m_camera->orthographicSize;
    const float sinPitch = std::max(0.05f, -transform().Forward().y);
    const engine::Vec3 r = GroundRight(), u = GroundUp();
    const engine::Vec3 look = pos - cameraDir;
    float lu = engine::Dot(look, r), lv = engine::Dot(look, u);
    // Across: the view's half width either side of the look point.
    const float halfW = size * w / h;
    float lo = m_uMin + halfW, hi = m_uMax - halfW;
    lu = lo <= hi ? std::clamp(lu, lo, hi) : (m_uMin + m_uMax) * 0.5f;
    // Along: the free rows from the look point (at the screen's middle row).
    const engine::Vec2 rows = FreeRows();
    const float k = 2.0f * size / h / sinPitch;
    const float below = (rows.x - h * 0.5f) * k, above = (rows.y - h * 0.5f) * k;
    lo = m_vMin - below;
    hi = m_vMax - above;
    lv = lo <= hi ? std::clamp(lv, lo, hi) : (lo + hi) * 0.5f;
    const engine::Vec3 g = r * lu + u * lv;
    return {g.x + cameraDir.x, pos.y, g.z + cameraDir.z};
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
    if (m_camera && (engine::Screen::Width() != m_framedWidth || engine::Screen::Height() != m_framedHeight))
        FrameEstate();
    if (m_camera && !tweener.IsActive()) {
        const float dt = engine::Time::UnscaledDeltaTime();
        if (engine::GameObject* followed = targetTr.Get()) {
            flickVelocity = {};
            targetPos = followed->transform().Position() + cameraDir;
        } else if (flickVelocity.Length() > 0.0f) {
            const engine::Vec3 want = transform().Position() + flickVelocity * dt;
            const engine::Vec3 next = ClampPan(want);
            // Against a limit the glide stops at once.
            if ((next - want).Length() > 1e-4f) flickVelocity = {};
            flickVelocity = flickVelocity * std::exp(-dt / FLICK_DECAY);
            if (flickVelocity.Length() < 0.02f * m_camera->orthographicSize) flickVelocity = {};
            transform().SetPosition(next);
            targetPos = next;
            velocity = {};
        } else {
            // A zoom out may leave the view past the estate: it eases back inside.
            targetPos = ClampPan(targetPos);
        }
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
    inDrag = false;
    m_samples.clear();
    flickVelocity = {};
    // The gesture grabs the world where it is seen now, mid-ease or mid-glide of a flick.
    if (!tweener.IsActive() && !targetTr.Get()) {
        targetPos = transform().Position();
        velocity = {};
    }
    lastPos = targetPos;
}

void CameraCtrl::OnCtrlDrag(Payload& payload) {
    if (engine::Input::TouchCount() > 1 || tweener.IsActive()) return;
    inDrag = true;
    const engine::Vec2 p = PointOf(payload);
    if ((p - downPoint).Length() < MIN_DRAG_PIXELS) return;
    // The orthographic view moves every ground point alike: the camera moves by what lies
    // between the ground seen at the start point and at the finger.
    const engine::Vec3 d = GroundAt(downPoint) - GroundAt(p);
    const engine::Vec3 next = ClampPan(lastPos + engine::Vec3{d.x, 0, d.z});
    targetPos = next;
    if (!targetTr.Get()) {
        transform().SetPosition(next);
        velocity = {};
    }
    const double now = engine::Time::UnscaledTime();
    m_samples.push_back({now, next});
    while (m_samples.size() > 2 && now - m_samples.front().time > FLICK_WINDOW) m_samples.erase(m_samples.begin());
}

void CameraCtrl::OnCtrlUp(Payload& payload) {
    if (inDrag) {
        // A finger that was still moving at the end flicks the view on.
        if (m_camera && !targetTr.Get() && m_samples.size() >= 2) {
            const PanSample& first = m_samples.front();
            const PanSample& last = m_samples.back();
            const double age = engine::Time::UnscaledTime() - last.time;
            const double span = last.time - first.time;
            if (span > 1e-3 && age <= FLICK_WINDOW) {
                const engine::Vec3 v = (last.pos - first.pos) * static_cast<float>(1.0 / span);
                if (v.Length() >= FLICK_MIN_SPEED * 2.0f * MaxOrthSize()) flickVelocity = {v.x, 0, v.z};
            }
        }
        m_samples.clear();
        return;
    }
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

std::pair<engine::Vec2, engine::Vec2> CameraCtrl::ScreenBoxOf(const engine::Camera& camera,
                                                              const engine::Collider& collider) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
    const engine::Vec3 half = box ? box->size * 0.5f : engine::Vec3{0.25f, 0.25f, 0.25f};
    const engine::Transform& t = collider.transform();
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local{collider.center.x + ((corner & 1) ? half.x : -half.x),
                                 collider.center.y + ((corner & 2) ? half.y : -half.y),
                                 collider.center.z + ((corner & 4) ? half.z : -half.z)};
        const engine::Vec3 seen = camera.WorldToScreenPoint(t.TransformPoint(local));
        lo = {std::min(lo.x, seen.x), std::min(lo.y, seen.y)};
        hi = {std::max(hi.x, seen.x), std::max(hi.y, seen.y)};
    }
    return {lo, hi};
}

engine::GameObject* CameraCtrl::PickTapTarget(engine::Vec2 screenPoint) const {
    if (!m_camera) return nullptr;
    // Actors stand inside the buildings' and the vineyard's tap boxes and are small on
    // screen, so the ray alone would give their taps to the building around them: an actor
    // whose screen box (widened to MinTapPixels()) holds the point wins, the one whose
    // centre is nearest the point first.
    engine::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Collider* collider : engine::Collider::All()) {
        if (!collider->IsActiveAndEnabled() || !(rayMask & (1u << collider->Layer()))) continue;
        engine::GameObject* go = collider->gameObject();
        if (!go || !go->ActiveInHierarchy() || !IsActorTag(go->Tag())) continue;
        const auto [lo, hi] = ScreenBoxOf(*m_camera, *collider);
        const engine::Vec2 centre = (lo + hi) * 0.5f;
        const float halfW = std::max(hi.x - lo.x, MinTapPixels()) * 0.5f;
        const float halfH = std::max(hi.y - lo.y, MinTapPixels()) * 0.5f;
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
        if (auto* truck = go->GetComponent<TruckView>()) {
            truck->ClickSpeedUp();
            ShowTapAnswer(go);
        }
    } else if (tag == "Helicopter") {
        if (auto* window = FlyRewardWindow::Instance()) window->OpenWindow(FlyRewardType::Coin, 0);
    } else if (tag == "Forklift") {
        if (auto* forklift = go->GetComponent<ForkliftView>()) {
            forklift->ClickSpeedUp();
            ShowTapAnswer(go);
        }
    } else if (tag == "Btn") {
        if (auto* button = go->GetComponent<engine::Button>()) button->Click();
    } else if (tag == "Worker") {
        if (auto* worker = go->GetComponent<WorkerView>()) {
            worker->ClickSpeedUp();
            ShowTapAnswer(go);
        }
    }
}

void CameraCtrl::ShowTapAnswer(engine::GameObject* actor) {
    if (!actor) return;
    std::erase_if(m_pops, [](const Pop& p) { return !p.go.Get() || !p.tween.IsActive(); });
    auto it = std::find_if(m_pops.begin(), m_pops.end(), [actor](const Pop& p) { return p.go.Get() == actor; });
    // A tap during a pop starts it again from the actor's own size.
    const engine::Vec3 base = it != m_pops.end() ? it->base : actor->transform().LocalScale();
    if (it != m_pops.end()) {
        it->tween.Kill();
        m_pops.erase(it);
    }
    actor->transform().SetLocalScale(base * TAP_POP_SCALE);
    engine::TweenHandle tween = engine::Tweens::Scale(actor->transform(), base, TAP_POP_TIME);
    m_pops.push_back({actor, base, tween});
    if (engine::Transform* trails = actor->transform().Find("Trails"))
        if (trails->gameObject()->ActiveInHierarchy())
            if (auto* fx = trails->gameObject()->GetComponent<engine::ParticleSystem>()) fx->Emit(TAP_BURST);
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
    m_camera->orthographicSize = std::clamp(pinchStartSize * before / now, CAMERA_MIN_ORTHSIZE, MaxOrthSize());
    const engine::Vec3 drift = pinchGround - GroundAt((t0.position + t1.position) * 0.5f);
    if (tweener.IsActive()) return;
    flickVelocity = {};
    const engine::Vec3 next = ClampPan(transform().Position() + engine::Vec3{drift.x, 0, drift.z});
    transform().SetPosition(next);
    targetPos = next;
    lastPos = next;
    velocity = {};
}

void CameraCtrl::ChangeOrthSize(bool add) {
    if (!m_camera) return;
    const float step = add ? CAMERA_ORTHSIZE_SPEED : -CAMERA_ORTHSIZE_SPEED;
    TweenSize(std::clamp(m_camera->orthographicSize + step, CAMERA_MIN_ORTHSIZE, MaxOrthSize()));
}

void CameraCtrl::LookAtTarget(engine::GameObject* _target, float cameraSize) {
    targetTr = _target;
    TweenSize(cameraSize);
}

void CameraCtrl::SetCameraLookPos(engine::Vec3 pos, std::function<void()> action) {
    flickVelocity = {};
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
    flickVelocity = {};
    TweenSize(MaxOrthSize());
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
