/*
 * Keeps one view per truck model of office group 0 and answers the fleet's questions about the
 * road: where a truck stands, how much room lies ahead, and which truck a worker may load. Init
 * must run before StartBattle, because it fills the path table and the group that RefreshTruck
 * reads. Distances on the three paths are joined into one looped road, so trucks on different
 * paths can be compared. Position lookups share curPoint, which each successful sample overwrites.
 * A truck to load is chosen by its state from viewList, not from waitList.
 */
#include "vineyard/TruckCtrl.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/TutorialQueries.h"
#include "core/Util.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/ComponentRegistry.h"
#include "vineyard/TruckSpline.h"
#include "vineyard/TruckView.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(TruckCtrl);

namespace {
// Distance kept between the trucks placed along the loading path when play starts: the gap
// trucks keep on the road.
constexpr float TRUCK_GAP = TruckCtrl::KEEP_GAP;
// How far ahead along the road a truck seen by the look-ahead may stand and still be the
// one to queue behind: the ray (0.5) plus a truck, stretched for the tightest bend.
constexpr float QUEUE_REACH = 2.0f;
}  // namespace

void TruckCtrl::Init() {
    const std::pair<const char*, TruckPathType> paths[] = {{"LoadingSpline", TruckPathType::Loading},
                                                           {"TransportSpline", TruckPathType::Transport},
                                                           {"ExitSpline", TruckPathType::Exit}};
    for (const auto& [name, type] : paths) {
        engine::GameObject* go = Util::GetChildControl<engine::GameObject>(this, name);
        // A path whose object or SplinePath is missing gets no entry in splineDic, so GetSpline
        // gives nullptr for it and the road queries fall back to their no-road answers.
        if (!go || !go->GetComponent<engine::SplinePath>()) continue;
        splineDic[type] = Util::AddMissingComponent<TruckSpline>(go);
    }
    const OfficeMgr* offices = OfficeMgr::Existing();
    // The group is looked up just once, here. If the office manager does not exist yet, curGroup
    // stays null and every RefreshTruck returns without making a truck.
    curGroup = offices ? offices->GetOfficeGroup(0) : nullptr;
    psUpgrade = Util::GetChildControl<engine::ParticleSystem>(this, "Effect_Office");
    if (engine::GameObject* go = Util::GetChildControl<engine::GameObject>(this, "Helicopter")) {
        helicopter = go->GetComponent<Aircraft>();
        if (Aircraft* aircraft = helicopter.Get()) aircraft->Init();
    }
    InitMsg();
}

void TruckCtrl::InitMsg() {
    Send::RegisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &TruckCtrl::TruckRefresh));
    Send::RegisterMsg(SendType::TruckUpgradeEffect, BroadcastCallBack(this, &TruckCtrl::TruckUpgradeEffect));
    Send::RegisterMsg(SendType::ShowAircraft, BroadcastCallBack(this, &TruckCtrl::ShowAircraft));
    Send::RegisterMsg(SendType::HideAircraft, BroadcastCallBack(this, &TruckCtrl::HideAircraft));
}

// Each pair of message and method must match one in InitMsg; a handler added there needs its line
// here too, or it stays on the bus after this object is gone.
void TruckCtrl::ClearMsg() {
    Send::UnregisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &TruckCtrl::TruckRefresh));
    Send::UnregisterMsg(SendType::TruckUpgradeEffect, BroadcastCallBack(this, &TruckCtrl::TruckUpgradeEffect));
    Send::UnregisterMsg(SendType::ShowAircraft, BroadcastCallBack(this, &TruckCtrl::ShowAircraft));
    Send::UnregisterMsg(SendType::HideAircraft, BroadcastCallBack(this, &TruckCtrl::HideAircraft));
}

void TruckCtrl::Clear() {
    ClearMsg();
}

void TruckCtrl::OnDestroy() {
    // The bus outlives the scene; a handler must not point at a destroyed controller.
    if (Send::HasInstance()) ClearMsg();
}

void TruckCtrl::StartBattle() {
    RefreshTruck(true);
}

void TruckCtrl::TruckRefresh(Payload& payload) {
    (void)payload;
    RefreshTruck(false);
}

void TruckCtrl::TruckUpgradeEffect(Payload& payload) {
    (void)payload;
    if (psUpgrade) psUpgrade->Play();
}

void TruckCtrl::ShowAircraft(Payload& payload) {
    (void)payload;
    if (Aircraft* aircraft = helicopter.Get()) aircraft->Show();
}

void TruckCtrl::HideAircraft(Payload& payload) {
    (void)payload;
    if (Aircraft* aircraft = helicopter.Get()) aircraft->Hide();
}

// View i belongs to model i. Views are only appended, so after a level-up the existing ones keep
// their model and just the extra models get new views; all of them are then refreshed.
void TruckCtrl::RefreshTruck(bool init) {
    if (!curGroup) return;
    for (std::size_t i = 0; i < curGroup->infoList.size(); ++i) {
        TruckView* view = nullptr;
        if (i < viewList.size()) {
            view = viewList[i];
        } else {
            engine::GameObject* go = ObjectPool::Instance().Get("Truck", "Truck", false);
            // Stopping here keeps the indices aligned: the views made so far stay matched, and a
            // later refresh resumes at the first model without one.
            if (!go) return;
            view = Util::AddMissingComponent<TruckView>(go);
            viewList.push_back(view);
            view->SetData(curGroup->infoList[i].get());
            // The view must already be in viewList, since SetTruckDis takes its place in the line
            // from the list's size.
            if (init) SetTruckDis(view);
        }
        view->Refresh();
    }
}

void TruckCtrl::SetTruckDis(TruckView* view) {
    TruckSpline* spline = GetSpline(TruckPathType::Loading);
    if (!spline) return;
    // The first truck stands at the end of the path and each later one TRUCK_GAP further back. On
    // a path 20 long, the first three get 20, 17.4 and 14.8.
    const float d = spline->totalLength - static_cast<float>(viewList.size() - 1) * TRUCK_GAP;
    float progress = 0;
    SetPathPoint(spline, d, progress);
    view->SetSpawn(curPoint, d, progress);
}

TruckSpline* TruckCtrl::GetSpline(TruckPathType _type) const {
    const auto it = splineDic.find(_type);
    return it == splineDic.end() ? nullptr : it->second;
}

void TruckCtrl::SetPathPoint(TruckSpline* spline, float distance, float& progress) {
    progress = 0;
    if (!spline) return;
    spline->SetFollower(distance, progress);
    // Without a follower curPoint keeps the values of the previous sample, which may belong to
    // another truck.
    if (!spline->follower) return;
    const engine::Transform& t = spline->follower->transform();
    curPoint.pos = t.Position();
    curPoint.euler = t.EulerAngles();
}

namespace {

// The path a truck in `state` drives on, if any.
std::optional<TruckPathType> PathOf(TruckState state) {
    switch (state) {
        case TruckState::InGrape:
        case TruckState::WaitLoading:
        case TruckState::Loading:
        case TruckState::OutGrape:
            return TruckPathType::Loading;
        case TruckState::Transport:
            return TruckPathType::Transport;
        case TruckState::ToGrape:
            return TruckPathType::Exit;
        case TruckState::Unloading:
            break;
    }
    return std::nullopt;
}

}  // namespace

PointData TruckCtrl::GetTruckPoint(TruckState state, float distance, float& progress) {
    const auto path = PathOf(state);
    // An unloading truck has no path, so progress becomes 0 and the returned point is whatever was
    // sampled last.
    SetPathPoint(path ? GetSpline(*path) : nullptr, distance, progress);
    return curPoint;
}

float TruckCtrl::PathLength(TruckState state) const {
    const auto path = PathOf(state);
    const TruckSpline* spline = path ? GetSpline(*path) : nullptr;
    return spline ? spline->totalLength : 0.0f;
}

void TruckCtrl::AddWaitLoadTruck(TruckView* view, bool add) {
    const auto it = std::find(waitList.begin(), waitList.end(), view);
    // Adding a truck that is already listed does nothing and sends no message, so a repeated call
    // does not wake the workers again.
    if (add && it == waitList.end()) {
        waitList.push_back(view);
        Send::SendMsg(SendType::CanLoadGrape);
    } else if (!add && it != waitList.end()) {
        waitList.erase(it);
    }
}

namespace {

// How far along the road of these three paths `view` stands (see RoadDistance).
float AlongRoad(const TruckView* view, const TruckSpline* loading, const TruckSpline* transport,
                const TruckSpline* exit) {
    if (!view || !loading || !transport || !exit) return -1;
    const auto along = [view](const TruckSpline* spline) {
        // Clamping keeps a truck that has overshot its path's end from being counted as part way
        // along the next path.
        return std::clamp(view->curDis, 0.0f, spline->totalLength);
    };
    switch (view->State()) {
        case TruckState::InGrape:
        case TruckState::WaitLoading:
        case TruckState::Loading:
        case TruckState::OutGrape:
            return along(loading);
        case TruckState::Transport:
            // With paths of 10, 30 and 20, a truck 5 along the transport path stands at 15, an
            // unloading one at 40, and one 5 along the exit path at 45.
            return loading->totalLength + along(transport);
        case TruckState::Unloading:
            return loading->totalLength + transport->totalLength;
        case TruckState::ToGrape:
            return loading->totalLength + transport->totalLength + along(exit);
    }
    return -1;
}

}  // namespace

float TruckCtrl::RoadDistance(const TruckView* view) const {
    return AlongRoad(view, GetSpline(TruckPathType::Loading), GetSpline(TruckPathType::Transport),
                     GetSpline(TruckPathType::Exit));
}

bool TruckCtrl::IsQueuedBehind(const TruckView* view, const TruckView* other) const {
    const float from = RoadDistance(view);
    const float to = RoadDistance(other);
    // Without the whole road every truck seen ahead counts, as the look-ahead alone says.
    if (from < 0 || to < 0) return true;
    // Both distances are non-negative only when all three paths exist, so none of these lookups
    // gives nullptr.
    const float road = GetSpline(TruckPathType::Loading)->totalLength +
                       GetSpline(TruckPathType::Transport)->totalLength + GetSpline(TruckPathType::Exit)->totalLength;
    // The road is a loop: measure forwards from `view`, wrapping at the end of the exit path.
    float gap = std::fmod(to - from, road);
    // fmod keeps the sign of its first argument, so a truck past the wrap comes out negative. On a
    // road of 60, from 59 to 0.5 gives -58.5, then 1.5 after the correction, which is within
    // QUEUE_REACH.
    if (gap < 0) gap += road;
    if (gap > 0) return gap <= QUEUE_REACH;
    // Side by side at one distance: the truck made first goes first, so only one waits.
    const auto order = [this](const TruckView* v) { return std::find(viewList.begin(), viewList.end(), v); };
    // Positions in viewList never tie for two different trucks, so exactly one of the pair yields
    // and they cannot both wait for each other.
    return order(other) < order(view);
}

float TruckCtrl::GapAhead(const TruckView* view) const {
    const TruckSpline* loading = GetSpline(TruckPathType::Loading);
    const TruckSpline* transport = GetSpline(TruckPathType::Transport);
    const TruckSpline* exit = GetSpline(TruckPathType::Exit);
    // Every truck asks every frame: the paths are looked up once for all of them.
    const float from = AlongRoad(view, loading, transport, exit);
    if (!loading || !transport || !exit || from < 0) return OPEN_ROAD;
    const float road = loading->totalLength + transport->totalLength + exit->totalLength;
    if (road <= 0) return OPEN_ROAD;
    float nearest = OPEN_ROAD;
    // Compares against the whole fleet rather than the neighbour in viewList, because list order
    // says nothing about who is ahead once trucks are spread around the loop. A truck just behind
    // shows up as a gap of nearly the full road, so it loses to any nearer one.
    for (const TruckView* other : viewList) {
        if (other == view) continue;
        float gap = std::fmod(AlongRoad(other, loading, transport, exit) - from, road);
        if (gap < 0) gap += road;
        // Side by side at one distance: the truck made first goes first.
        if (gap > 0)
            nearest = std::min(nearest, gap);
        else if (IsQueuedBehind(view, other))
            nearest = 0;
    }
    return nearest;
}

float TruckCtrl::RoadAhead(float gapAhead) {
    // A gap of 4 leaves 1.4 to drive and a gap of 2 leaves 0; the floor at zero keeps a truck that
    // is already too close from being sent backwards.
    return std::max(0.0f, gapAhead - KEEP_GAP);
}

// This is a claim as well as a query: it can change the chosen truck's state, so call it only for
// a worker that will really load.
TruckView* TruckCtrl::GetCanLoadTruck(engine::Vec3 pos) {
    TruckView* best = nullptr;
    bool bestLoading = false;
    float bestDistance = 0;
    // The guided tour shows one basket tipped into the truck, which then drives off.
    const bool share = !TutorialQueries::InBaseTutorial();
    for (TruckView* view : viewList) {
        // During the tutorial share is false, so a truck already loading is passed over and only
        // waiting ones qualify.
        const bool loading = share && view->State() == TruckState::Loading && view->RoomLeft() > 0;
        if (!loading && view->State() != TruckState::WaitLoading) continue;
        const float d = engine::Distance(view->transform().Position(), pos);
        // A loading truck beats a waiting one at any distance, and distance decides only between
        // trucks of the same kind. With a waiting truck at 2 and loading ones at 9 and 6, the one
        // at 6 wins; on equal distances the earlier view stays.
        if (!best || (loading && !bestLoading) || (loading == bestLoading && d < bestDistance)) {
            best = view;
            bestLoading = loading;
            bestDistance = d;
        }
    }
    // Moving the truck on at once takes it out of the waiting state before the next worker asks. A
    // truck that was already loading must not be advanced, or it would leave that state with room
    // still left.
    if (best && best->State() == TruckState::WaitLoading) best->NextState();
    return best;
}

void TruckCtrl::CallWaitingBaskets() {
    // Sends the same message as a newly waiting truck, for when workers should look again although
    // no truck has joined the waiting list.
    Send::SendMsg(SendType::CanLoadGrape);
}

}  // namespace winery
