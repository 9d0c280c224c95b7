#include "vineyard/TruckView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Send.h"
#include "core/TutorialQueries.h"
#include "core/Util.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "vineyard/TruckCtrl.h"
#include "winery/OfficeGroup.h"
#include "winery/TruckInfo.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(TruckView);

void TruckView::Reflect(engine::Reflector& r) {
    r.Field("rayLength", rayLength);
    r.Field("grapeMaxFullY", grapeMaxFullY);
    r.Field("grapeMinFullY", grapeMinFullY);
    r.Field("maxSpeedUpTime", maxSpeedUpTime);
}

void TruckView::Awake() {
    carSlider = Util::GetChildControl<engine::GameObject>(this, "car_slider");
    if (carSlider) carSlider->SetActive(false);
    imgFill = Util::GetChildControl<engine::Image>(this, "car_slider/Canvas/imgFill");
    truckBox = Util::GetChildControl<engine::GameObject>(this, "Truck/Truck_box");
    grapeTr = Util::GetChildControl<engine::GameObject>(this, "Truck/Truck_box/Grape");
    trails = Util::GetChildControl<engine::GameObject>(this, "Trails");
    if (trails) trails->SetActive(false);
    rayMask = engine::Physics::LayerMask({"Truck"});
    for (engine::BoxCollider* box : gameObject()->GetComponentsInChildren<engine::BoxCollider>(true)) {
        const int layer = box->gameObject()->Layer();
        if (layer >= 0 && layer < 32 && (rayMask & (1u << layer)) != 0) m_lookAheadBoxes.push_back(box);
    }
}

void TruckView::SetData(TruckInfo* _info) {
    truckInfo = _info;
}

void TruckView::SetSpawn(const PointData& _point, float _dis, float _progress) {
    curPoint = _point;
    curDis = _dis;
    progress = _progress;
    ApplyPoint();
}

void TruckView::ApplyPoint() {
    transform().SetPosition(curPoint.pos);
    transform().SetEulerAngles(curPoint.euler);
}

int TruckView::CurGrapeCount() const {
    return truckInfo ? truckInfo->CurTruckGrapeCount() : 0;
}

int TruckView::MaxCount() const {
    return truckInfo ? truckInfo->maxCount : 0;
}

void TruckView::Refresh() {
    const bool boosted = clickSpeedUp || (truckInfo && truckInfo->group && truckInfo->group->truckSpeedUp);
    const float factor = boosted ? 2.0f : 1.0f;
    speed = factor * (truckInfo ? truckInfo->speed : 0.5f);
    ShowGrape();
    if (trails && trails->ActiveSelf() != boosted) trails->SetActive(boosted);
}

void TruckView::ClickSpeedUp() {
    if (StartTap()) Refresh();
}

void TruckView::Update() {
    if (TutorialQueries::CantMove(true)) return;
    const TruckCtrl* ctrl = TruckCtrl::Existing();
    // The road ahead is measured once a frame: it says whether the truck waits, and how far
    // it may drive when it does not.
    const bool driving = m_state == TruckState::OutGrape || m_state == TruckState::Transport ||
                         m_state == TruckState::ToGrape || m_state == TruckState::InGrape;
    const float gap = driving && ctrl ? ctrl->GapAhead(this) : TruckCtrl::OPEN_ROAD;
    switch (m_state) {
        case TruckState::OutGrape:
        case TruckState::Transport:
        case TruckState::ToGrape:
            if (Blocked(gap)) return;
            Move(true, gap);
            break;
        case TruckState::InGrape:
            if (Blocked(gap)) {
                // Stuck behind another truck well inside the vineyard: be loaded here.
                if (progress >= 0.25f) NextState();
                return;
            }
            Move(false, gap);
            break;
        case TruckState::WaitLoading:
        case TruckState::Loading:
        case TruckState::Unloading:
            break;
    }
    if (TickTap(engine::Time::DeltaTime())) Refresh();
}

void TruckView::Move(bool resetDis, float gapAhead) {
    TruckCtrl* ctrl = TruckCtrl::Existing();
    curDis += std::min(m_driveStart.Delta(engine::Time::DeltaTime()) * speed, TruckCtrl::RoadAhead(gapAhead));
    if (ctrl)
        curPoint = ctrl->GetTruckPoint(m_state, curDis, progress);
    else
        progress = 0;
    ApplyPoint();
    if (progress >= 1) {
        const float overshoot = ctrl ? std::max(0.0f, curDis - ctrl->PathLength(m_state)) : 0.0f;
        m_legEndedAgo = speed > 0 ? overshoot / speed : 0.0f;
        NextState();
        m_legEndedAgo = 0;
        // A leg that runs straight on into the next keeps the part of this frame's drive past
        // its end, so a truck's round trip takes the same time at any frame rate; one that
        // ends in a wait (unloading) starts the next drive from its start.
        if (resetDis) curDis = m_state == TruckState::Transport || m_state == TruckState::InGrape ? overshoot : 0.0f;
    }
}

void TruckView::NextState() {
    TruckCtrl* ctrl = TruckCtrl::Existing();
    switch (m_state) {
        case TruckState::InGrape:
            m_state = TruckState::WaitLoading;
            if (ctrl) ctrl->AddWaitLoadTruck(this, true);
            break;
        case TruckState::WaitLoading:
            m_state = TruckState::Loading;
            break;
        case TruckState::Loading:
            m_state = TruckState::OutGrape;
            m_loaders = 0;
            m_reserved = 0;
            if (ctrl) ctrl->AddWaitLoadTruck(this, false);
            break;
        case TruckState::OutGrape:
            m_state = TruckState::Transport;
            break;
        case TruckState::Transport:
            m_state = TruckState::Unloading;
            // The crane starts at the moment the truck arrived.
            Send::SendMsg(SendType::CanUnloadGrape, Payload{this, m_legEndedAgo});
            break;
        case TruckState::Unloading:
            m_state = TruckState::ToGrape;
            break;
        case TruckState::ToGrape:
            m_state = TruckState::InGrape;
            break;
    }
}

bool TruckView::CheckRay() {
    const TruckCtrl* ctrl = TruckCtrl::Existing();
    return Blocked(ctrl ? ctrl->GapAhead(this) : TruckCtrl::OPEN_ROAD);
}

bool TruckView::Blocked(float gapAhead) const {
    const engine::Transform& t = transform();
    const TruckCtrl* ctrl = TruckCtrl::Existing();
    // The road's own check first: a truck in a queue needs no look-ahead along its ray.
    if (gapAhead <= TruckCtrl::KEEP_GAP + 1e-4f) return true;
    // The ray can only meet a truck whose box comes within its length: with none that near,
    // the cast over every collider of the scene is spared (only trucks are on its layer).
    if (ctrl) {
        const engine::Vec3 here = t.Position();
        const bool near = std::any_of(ctrl->viewList.begin(), ctrl->viewList.end(), [&](const TruckView* other) {
            return other != this &&
                   engine::Distance(here, other->transform().Position()) <= rayLength + other->BoxReach();
        });
        if (!near) return false;
    }
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(t.Position(), t.Forward(), rayLength, rayMask)) {
        const TruckView* other = hit.gameObject ? hit.gameObject->GetComponentInParent<TruckView>() : nullptr;
        if (other == this) continue;
        // Two trucks that meet where the road crosses itself each see the other ahead; if
        // both waited, neither would ever move again. Only the truck ahead on the road blocks.
        if (!other || !ctrl || ctrl->IsQueuedBehind(this, other)) return true;
    }
    return false;
}

float TruckView::BoxReach() const {
    float reach = 0;
    for (const engine::BoxCollider* box : m_lookAheadBoxes) {
        const engine::Transform& bt = box->transform();
        const engine::Vec3 scale = bt.LossyScale();
        const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        const engine::Vec3 half = box->size * 0.5f;
        reach = std::max(
            reach, engine::Distance(bt.TransformPoint(box->center), transform().Position()) + half.Length() * grow);
    }
    return reach;
}

void TruckView::ShowBox(bool show) {
    if (truckBox) truckBox->SetActive(show);
}

float TruckView::PileHeight(float f) const {
    return engine::Lerp(grapeMinFullY, grapeMaxFullY, std::clamp(f, 0.0f, 1.0f));
}

void TruckView::ShowGrape() {
    if (!grapeTr) return;
    const int max = MaxCount();
    const float f = max > 0 ? static_cast<float>(CurGrapeCount()) / static_cast<float>(max) : 0.0f;
    // A pile still rising from an earlier load must not overwrite the height set here.
    engine::Tweens::KillAll(grapeTr);
    grapeTr->SetActive(f > 0);
    engine::Vec3 p = grapeTr->transform().LocalPosition();
    p.y = PileHeight(f);
    grapeTr->transform().SetLocalPosition(p);
}

void TruckView::SetGrapeAnim(int count, float time) {
    if (!grapeTr) return;
    const int max = MaxCount();
    const float f =
        max > 0 ? static_cast<float>(static_cast<std::int64_t>(count) + CurGrapeCount()) / static_cast<float>(max)
                : 0.0f;
    grapeTr->SetActive(f > 0);
    engine::Vec3 p = grapeTr->transform().LocalPosition();
    p.y = PileHeight(f);
    engine::Tweens::LocalMove(grapeTr->transform(), p, time);
}

void TruckView::AddGrape(int count, int& outCount) {
    outCount = 0;
    if (!truckInfo) {
        outCount = count;
        return;
    }
    const int space = std::max(0, truckInfo->maxCount - truckInfo->CurTruckGrapeCount());
    if (space < count) {
        truckInfo->SetCurTruckGrapeCount(truckInfo->CurTruckGrapeCount() + space);
        outCount = count - space;
    } else {
        truckInfo->SetCurTruckGrapeCount(truckInfo->CurTruckGrapeCount() + count);
    }
    ShowGrape();
}

int TruckView::RoomLeft() const {
    return std::max(0, MaxCount() - CurGrapeCount() - m_reserved);
}

int TruckView::AddLoader(int basket) {
    const int reserved = std::clamp(basket, 0, RoomLeft());
    m_reserved += reserved;
    ++m_loaders;
    return reserved;
}

void TruckView::DriveOn(float secondsAgo) {
    NextState();
    // The part of the frame since it was sent on, as far as the road ahead is free.
    const TruckCtrl* ctrl = TruckCtrl::Existing();
    const float drive = std::max(0.0f, secondsAgo) * speed;
    curDis += ctrl ? std::min(drive, TruckCtrl::RoadAhead(ctrl->GapAhead(this))) : drive;
    m_driveStart.Mark();
}

void TruckView::LoaderDone(int reserved, float secondsAgo) {
    m_reserved = std::max(0, m_reserved - reserved);
    m_loaders = std::max(0, m_loaders - 1);
    if (m_loaders > 0 || m_state != TruckState::Loading) return;
    // Baskets that filled while this one was tipped in come along if there is room (not in
    // the guided tour, which shows one basket loaded).
    if (RoomLeft() > 0 && !TutorialQueries::InBaseTutorial())
        if (TruckCtrl* ctrl = TruckCtrl::Existing()) ctrl->CallWaitingBaskets();
    if (m_loaders == 0 && m_state == TruckState::Loading) DriveOn(secondsAgo);
}

void TruckView::ClearGrape() {
    if (truckInfo) truckInfo->SetCurTruckGrapeCount(0);
    ShowGrape();
}

}  // namespace winery
