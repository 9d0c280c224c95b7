/*
 * Runs one vineyard worker as a state machine that picks grapes until its basket is full, takes a
 * queue slot and tips the basket into a truck. Update cuts each frame into steps; Step hands the
 * time to Wait, Walk or Work, and what ends there leads on to LookForWork, Arrive, GatherEnd or
 * LoadingEnd. Waiting and working share the one timer curTime, so each change of state that starts
 * a wait or a job must zero it. Init has to come first: without a field, Update and Refresh do
 * nothing.
 */
#include "vineyard/WorkerView.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/StringFormat.h"
#include "core/ToolMgr.h"
#include "core/TutorialQueries.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "vineyard/FollowBezierCtrl.h"
#include "vineyard/GrapeField.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckView.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(WorkerView);

namespace {
// Ends in a slash because Init appends the child's name directly.
constexpr const char* BOX_PATH = "T-Pose/mixamorig:Hips/mixamorig:Spine/Worker_box/";
}  // namespace

void WorkerView::Reflect(engine::Reflector& r) {
    r.Field("idleTime", idleTime);
    // gatherTime and loadTime are amounts of work rather than seconds, since Work runs through
    // them at the rate speedProfit; idleTime and spawnTime are plain seconds.
    r.Field("gatherTime", gatherTime);
    r.Field("loadTime", loadTime);
    r.Field("perGrape", perGrape);
    r.Field("grapeMaxFullY", grapeMaxFullY);
    r.Field("grapeMinFullY", grapeMinFullY);
    r.Field("spawnTime", spawnTime);
    r.Field("maxSpeedUpTime", maxSpeedUpTime);
}

// The order matters: the field and index form the save key, the child controls must be found
// before Refresh uses them, and the basket must be read before Refresh draws it.
void WorkerView::Init(GrapeField* _field, int _index) {
    m_field = _field;
    index = _index;
    m_agent = gameObject()->GetComponent<engine::NavAgent>();
    if (m_agent) {
        // The agent starts halted, and the worker moves it by its own calls to Advance, so that
        // walking can use up just a part of a frame.
        m_agent->isStopped = true;
        m_agent->SetOwnerMoves(true);
    }
    m_anim = Util::GetChildControl<engine::Animator>(this, "T-Pose");
    m_slider = Util::GetChildControl<engine::GameObject>(this, "Worker_slider");
    if (m_slider) m_slider->SetActive(false);
    imgFill = Util::GetChildControl<engine::Image>(this, "Worker_slider/Canvas/imgFill");
    psGrape = Util::GetChildControl<engine::ParticleSystem>(this, std::string(BOX_PATH) + "Effect_M3_Grape");
    grapeTr = Util::GetChildControl<engine::GameObject>(this, std::string(BOX_PATH) + "Grape");
    trails = Util::GetChildControl<engine::GameObject>(this, "Trails");
    if (trails) trails->SetActive(false);
    // A basket holds 0 … its capacity: anything else comes from a damaged save, and would
    // hand a truck more grapes than were ever picked.
    const GrapeData* capacity = m_field->GetData(GrapeDataType::WorkerCapacity);
    // The limit comes straight from the field data because maxGrapeCount is not set until Refresh
    // runs below.
    m_curWorkerGrapeCount = LocalSave::GetBoundedInt(Format(CUR_WORKER_GRAPE_COUNT, m_field->fieldID, index), 0, 0,
                                                     capacity ? static_cast<int>(capacity->GetValue()) : 0);
    // Taken before the tutorial shifts the worker by 4 along x, so it keeps the place where the
    // worker was put.
    spawnPos = transform().Position();
    if (TutorialQueries::InBaseTutorial()) {
        const engine::Vec3 start = spawnPos + engine::Vec3{4, 0, 0};
        transform().SetPosition(start);
        if (m_agent) m_agent->Warp(start);
    }
    Refresh();
}

// Derives both speeds and the capacity from the field's current data. With a speed value of 0.5, a
// is 1.5, giving 0.1875 for walking and 0.375 for running; a tap doubles a to 3 and both speeds
// with it.
void WorkerView::Refresh() {
    if (!m_field) return;
    const GrapeData* speed = m_field->GetData(GrapeDataType::WorkerSpeed);
    float a = static_cast<float>(speed ? speed->GetValue() : 0.0) + 1.0f;
    if (clickSpeedUp) a = 2 * a;
    speedProfit = a;
    baseSpeed = a * 0.125f;
    runSpeed = a * 0.25f;
    // Also corrects the pace of a walk already under way, for instance when a tap boost begins or
    // ends halfway.
    if (m_agent) m_agent->speed = m_state == WorkerState::ToSpawn ? baseSpeed : runSpeed;
    const GrapeData* capacity = m_field->GetData(GrapeDataType::WorkerCapacity);
    maxGrapeCount = capacity ? static_cast<int>(capacity->GetValue()) : 0;
    // In the guided tour the way to the vine is walked, not run, unless the worker was tapped, so
    // this overrides the speed set above.
    if (TutorialQueries::InBaseTutorial() && m_state == WorkerState::ToGrape) {
        SetAnim("Walk", !clickSpeedUp);
        SetAnim("Run", clickSpeedUp);
        if (m_agent) m_agent->speed = clickSpeedUp ? runSpeed : baseSpeed;
    }
    if (trails && trails->ActiveSelf() != clickSpeedUp) trails->SetActive(clickSpeedUp);
    ShowGrape();
}

void WorkerView::ClickSpeedUp() {
    if (StartTap()) Refresh();
}

// Grapes beyond the capacity are dropped: with room for 10, a basket of 9 that gains 3 holds 10.
// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
// Counts from the guided tour are not written to the save.
void WorkerView::SetCurWorkerGrapeCount(int value) {
    m_curWorkerGrapeCount = std::clamp(value, 0, std::max(0, maxGrapeCount));
    if (!TutorialQueries::InBaseTutorial() && m_field)
        LocalSave::SetInt(Format(CUR_WORKER_GRAPE_COUNT, m_field->fieldID, index), m_curWorkerGrapeCount);
}

void WorkerView::SetAnim(const char* name, bool value) const {
    if (m_anim) m_anim->SetBool(name, value);
}

void WorkerView::Update() {
    if (!m_field) return;
    // The picking bar faces the camera on every frame it is drawn; only the picture shows it.
    if (m_slider && m_slider->ActiveSelf() && engine::App::Drawing()) {
        if (const engine::Camera* cam = engine::Camera::Main()) m_slider->transform().SetRotation(cam->transform().Rotation());
    }
    const float dt = engine::Time::DeltaTime();
    if (TutorialQueries::CantMove(true)) {
        // A frozen worker holds its state, but finishes the walk it is on; one walking to
        // its slot takes its place there when it arrives.
        if (m_agent) m_agent->Advance(dt);
        // Returning here also skips TickTap, so a tap gets no time while the worker is frozen in
        // another state.
        if (m_state != WorkerState::ToSpawn) return;
        Move(WorkerState::WaitTruck);
    } else {
        // The frame's time is spent state by state: a wait, a walk or a pick that ends
        // mid-frame hands the rest of the frame to what follows, so a worker keeps the same
        // pace at any frame rate. A handful of steps covers any frame; the rest of a frame
        // longer than that is dropped.
        float left = dt;
        // With 0.1 s in the frame and a wait that ends after 0.03, the next step gets 0.07. The
        // step limit also ends the loop when steps use no time at all.
        for (int step = 0; step < MAX_STEPS_A_FRAME && left > 0; ++step) left -= Step(left);
    }
    if (TickTap(dt)) Refresh();
}

// Returns the seconds used out of `left`. The state may change inside, so the next call in the
// same frame can take another branch.
float WorkerView::Step(float left) {
    switch (m_state) {
        case WorkerState::Idle:
        case WorkerState::WaitTruck: {
            const float used = Wait(left);
            if (curTime >= idleTime) {
                // Zeroed before looking, so a worker that finds nothing stays in its state and
                // tries again after another full idleTime.
                curTime = 0;
                if (m_state == WorkerState::WaitTruck)
                    // A free truck goes to whoever has waited longest, not to whoever looks first.
                    m_field->CheckLoadTruck();
                else
                    LookForWork();
            }
            return used;
        }
        case WorkerState::ToGrape:
            return Walk(left, WorkerState::Gather);
        case WorkerState::ToTruck:
            return Walk(left, WorkerState::Loading);
        case WorkerState::ToSpawn:
            return Walk(left, WorkerState::WaitTruck);
        case WorkerState::Loading: {
            const float used = Work(left, loadTime);
            // Gets real seconds, not work done, so grapes fly at the same interval however fast
            // the worker is.
            SpawnGrapeToTruck(used);
            // What is left of the frame is the time since the tipping ended, and the truck drives
            // on for that long: with 0.05 s left and 0.02 used, it gets 0.03.
            if (curTime >= loadTime) LoadingEnd(left - used);
            return used;
        }
        case WorkerState::Gather: {
            const float used = Work(left, gatherTime);
            if (curTime >= gatherTime) GatherEnd();
            return used;
        }
    }
    // Each named state returns above; another value would use up the frame and so end Update's
    // loop.
    return left;
}

// With idleTime 1, curTime 0.95 and 0.1 s left, it uses 0.05 s and hands back the rest.
float WorkerView::Wait(float left) {
    const float used = std::min(left, std::max(0.0f, idleTime - curTime));
    // When time is left over, the timer is set to exactly idleTime, so rounding cannot leave it
    // just short of the test in Step.
    curTime = used < left ? idleTime : curTime + used;
    // The last of a walk is walked while the next state runs; a standing worker has none.
    if (m_agent && m_agent->HasPath()) m_agent->Advance(used);
    return used;
}

float WorkerView::Work(float left, float total) {
    // The work bar fills at the work rate; the time it takes is its rest over that rate.
    const float rate = std::max(speedProfit, 1e-6f);
    // With total 2, curTime 1.5 and a rate of 2.5, the remaining 0.5 of work takes 0.2 s.
    const float used = std::min(left, std::max(0.0f, total - curTime) / rate);
    curTime = used < left ? total : curTime + used * rate;
    ShowProgress(curTime / total);
    if (m_agent && m_agent->HasPath()) m_agent->Advance(used);
    return used;
}

// Using less than `left` means the walk ended mid-frame; Reached catches one that ends just as the
// time runs out.
float WorkerView::Walk(float left, WorkerState nextState) {
    if (!m_agent) return left;
    const float used = m_agent->Advance(left, ARRIVED);
    if (used < left || Reached()) Arrive(nextState);
    return used;
}

// A basket with any room left goes back to a vine; only a full one seeks a queue slot. When no
// vine or slot is to be had, the worker stays in its state and asks again after the next wait.
void WorkerView::LookForWork() {
    if (m_curWorkerGrapeCount < maxGrapeCount) {
        CheckTargetGrape();
        return;
    }
    WorkerQueue* queue = QueueInTurn();
    if (!queue) return;
    curQueue = queue;
    queue->SetQueue(this);
    targetPos = queue->pos;
    if (m_agent) {
        m_agent->isStopped = false;
        m_agent->speed = baseSpeed;
        // The goal lies 0.1 to the +z side of the slot while targetPos is the slot itself, which
        // gives Arrive a direction to turn the worker to.
        m_agent->SetDestination(queue->pos + engine::Vec3{0, 0, 0.1f});
    }
    SetAnim("Walk", true);
    m_state = WorkerState::ToSpawn;
    TutorialQueries::NextBaseTutorial(BaseTutorialState::WorkerGather);
}

WorkerQueue* WorkerView::QueueInTurn() {
    // The ticket is drawn once and kept over failed tries, so asking again does not cost the
    // worker its place; 0 means none is held.
    if (waitTicket == 0) waitTicket = m_field->TakeWaitTicket();
    // A worker whose basket filled earlier takes the next free slot first.
    return m_field->IsNextForQueue(this) ? m_field->GetQueue() : nullptr;
}

void WorkerView::GatherEnd() {
    curTime = 0;
    if (psGrape) psGrape->Play();
    GrapeInfo* grape = targetGrape;
    if (grape) grape->Harvest();
    m_state = WorkerState::Idle;
    SetAnim("Gather", false);
    SetCurWorkerGrapeCount(m_curWorkerGrapeCount + perGrape);
    ShowGrape();
    // Balances the +1 that CheckTargetGrape added when the worker set out for this vine.
    if (grape) grape->m_group->AddWorker(-1);
}

void WorkerView::LoadingEnd(float secondsAgo) {
    curTime = 0;
    // What the truck could not take stays in the basket.
    int leftover = 0;
    TruckView* truck = targetTruck;
    // With 10 grapes in the basket and room for 6, the truck takes 6 and leftover becomes 4.
    if (truck) truck->AddGrape(m_curWorkerGrapeCount, leftover);
    SetCurWorkerGrapeCount(leftover);
    ShowGrape();
    ++loadCount;
    // The next wait for a slot draws a new ticket.
    waitTicket = 0;
    SetAnim("Gather", false);
    // Must follow ShowGrape, which switches the bar on again when grapes are left over.
    if (m_slider) m_slider->SetActive(false);
    m_state = WorkerState::Idle;
    if (curQueue) curQueue->Clear();
    curQueue = nullptr;
    // Last: the truck may call the other waiting baskets, or leave.
    const int reserved = m_reserved;
    // Cleared before the call, not after: if LoaderDone leads to this worker being sent to a truck
    // again, CheckLoadTruck stores a new reservation that must survive.
    m_reserved = 0;
    if (truck) truck->LoaderDone(reserved, secondsAgo);
    TutorialQueries::NextBaseTutorial(BaseTutorialState::LoadingTruck);
}

void WorkerView::CheckTargetGrape() {
    GrapeInfo* grape = nullptr;
    if (!m_field->CheckCanUseGrape(grape) || !grape) return;
    targetGrape = grape;
    if (m_agent) m_agent->isStopped = false;
    const engine::GameObject* vine = grape->go.Get();
    // Without a vine object the worker's own position serves as the target.
    targetPos = vine ? vine->transform().Position() : transform().Position();
    const engine::Vec3 here = transform().Position();
    const engine::Vec3 left = targetPos + engine::Vec3{-0.2f, 0, 0};
    const engine::Vec3 right = targetPos + engine::Vec3{0.2f, 0, 0};
    // Picks the nearer side of the vine: for a vine at x 5 and a worker at x 8 on the same line,
    // 5.2 wins over 4.8. A tie goes to the left side.
    const engine::Vec3 destination = engine::Distance(here, left) > engine::Distance(here, right) ? right : left;
    m_state = WorkerState::ToGrape;
    if (TutorialQueries::InBaseTutorial()) {
        SetAnim("Walk", true);
        if (m_agent) m_agent->speed = baseSpeed;
    } else {
        SetAnim("Run", true);
        if (m_agent) m_agent->speed = runSpeed;
    }
    if (m_agent) m_agent->SetDestination(destination);
    // Counted on setting out rather than on arrival, so the group already includes workers on
    // their way.
    grape->m_group->AddWorker(1);
}

TruckView* WorkerView::GetCanLoadTruck() const {
    TruckCtrl* trucks = TruckCtrl::Existing();
    return trucks ? trucks->GetCanLoadTruck(transform().Position()) : nullptr;
}

engine::GameObject* WorkerView::TargetTruckBox() const {
    return targetTruck ? targetTruck->truckBox : nullptr;
}

float WorkerView::TruckSideOffset() const {
    // The worker tips its basket from the truck's +z side, 0.25 from the box's centre for a
    // truck drawn at its model's size. The truck is drawn larger than that, so the worker
    // stands out past the drawn body (its chassis) by its own half width and the distance
    // at which it counts as arrived, instead of walking into the truck.
    constexpr float BASE_OFFSET = 0.25f;
    const engine::GameObject* box = TargetTruckBox();
    const auto* chassis = Util::GetChildControl<engine::GameObject>(targetTruck, "Truck/Chassis");
    if (!box || !chassis) return BASE_OFFSET;
    float bodyEdge = -1e9f;
    // The three bits of `corner` pick the sign on x, y and z: 5 is binary 101, giving +0.5, -0.5,
    // +0.5. Taking the largest world z of all eight corners works whichever way the truck is
    // turned.
    for (int corner = 0; corner < 8; ++corner)
        bodyEdge = std::max(bodyEdge, chassis->transform()
                                          .TransformPoint({(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                                           (corner & 4) ? 0.5f : -0.5f})
                                          .z);
    float halfWidth = 0.2f;
    if (const auto* body = gameObject()->GetComponent<engine::BoxCollider>())
        halfWidth = std::max(body->size.x, body->size.z) * 0.5f * transform().LossyScale().x;
    // With the body ending 0.3 past the box's centre and a half width of 0.2, the offset is 0.5
    // plus ARRIVED; BASE_OFFSET is the least it can be.
    return std::max(BASE_OFFSET, bodyEdge - box->transform().Position().z + halfWidth + ARRIVED);
}

// An empty basket or a worker already picking or serving a truck is refused, while one still
// walking to its slot can be sent straight to the truck.
bool WorkerView::CheckLoadTruck() {
    if (m_curWorkerGrapeCount < 1 || m_state == WorkerState::ToTruck || m_state == WorkerState::Loading ||
        m_state == WorkerState::Gather)
        return false;
    targetTruck = GetCanLoadTruck();
    if (!targetTruck) return false;
    // Reserved on setting out, so other workers see less room at once. LoadingEnd hands the same
    // amount back to the truck, so it must be kept until then.
    m_reserved = targetTruck->AddLoader(m_curWorkerGrapeCount);
    if (m_agent) m_agent->isStopped = false;
    if (const engine::GameObject* box = TargetTruckBox()) {
        targetPos = box->transform().Position();
        if (m_agent) m_agent->SetDestination(targetPos + engine::Vec3{0, 0, TruckSideOffset()});
    }
    m_state = WorkerState::ToTruck;
    SetAnim("Walk", false);
    SetAnim("Run", true);
    if (m_agent) m_agent->speed = runSpeed;
    return true;
}

// Measures with the agent's own position, not the transform's; without an agent nothing is ever
// reached.
bool WorkerView::Reached() const {
    return m_agent && engine::Distance(m_agent->Destination(), m_agent->NextPosition()) <= ARRIVED;
}

void WorkerView::Move(WorkerState nextState) {
    if (Reached()) Arrive(nextState);
}

// The state changes at once and its work starts while the 0.5 s turn still runs; the animation
// flags switch when the turn is done.
void WorkerView::Arrive(WorkerState nextState) {
    // Measured from the world's forward axis, so it is the final heading and not an amount to add
    // to the present one.
    const float angle =
        ToolMgr::SignedAngleBetween(engine::Vec3::Forward(), targetPos - transform().Position(), engine::Vec3::Up());
    // nextState is captured by value because the callback runs after Arrive has returned.
    engine::Tweens::Rotate(transform(), {0, angle, 0}, 0.5f).OnComplete([this, nextState] {
        switch (nextState) {
            case WorkerState::WaitTruck:
                SetAnim("Walk", false);
                break;
            case WorkerState::Gather:
                SetAnim("Run", false);
                SetAnim("Gather", true);
                break;
            case WorkerState::Loading:
                SetAnim("Run", false);
                SetAnim("Gather", true);
                // The truck's grape pile rises while the grapes fly.
                if (targetTruck) targetTruck->SetGrapeAnim(m_curWorkerGrapeCount, loadTime);
                break;
            default:
                break;
        }
    });
    curTime = 0;
    m_state = nextState;
}

void WorkerView::ShowGrape() {
    const float f =
        maxGrapeCount > 0 ? static_cast<float>(m_curWorkerGrapeCount) / static_cast<float>(maxGrapeCount) : 0.0f;
    if (grapeTr) {
        grapeTr->SetActive(f > 0);
        engine::Vec3 p = grapeTr->transform().LocalPosition();
        p.y = engine::Lerp(grapeMinFullY, grapeMaxFullY, std::clamp(f, 0.0f, 1.0f));
        grapeTr->transform().SetLocalPosition(p);
    }
    // Only ever switches the bar on; hiding it is left to LoadingEnd.
    if (m_slider && !m_slider->ActiveSelf() && f > 0) m_slider->SetActive(true);
    if (imgFill) {
        imgFill->SetFillAmount(f);
        imgFill->color = ToolMgr::HexToColor(f >= 1 ? "#FF8900" : "#55FF00");
    }
}

// The basket count changes only when the work ends, so the bar runs ahead of it. Picking 2 with 4
// of 10 in the basket moves it from 0.4 to 0.6, showing 0.5 halfway; loading runs it down to 0.
void WorkerView::ShowProgress(float progress) {
    if (m_slider && !m_slider->ActiveSelf()) m_slider->SetActive(true);
    if (!imgFill || maxGrapeCount <= 0) return;
    const float max = static_cast<float>(maxGrapeCount);
    const float from = static_cast<float>(m_curWorkerGrapeCount) / max;
    const float to =
        m_state == WorkerState::Loading ? 0.0f : static_cast<float>(m_curWorkerGrapeCount + perGrape) / max;
    imgFill->SetFillAmount(engine::Lerp(from, to, std::clamp(progress, 0.0f, 1.0f)));
}

// Purely for show, as the load itself moves in LoadingEnd. At most one grape flies per call, and
// time past spawnTime is dropped: with 0.1 and calls of 0.04, the third call launches one and the
// count restarts at 0.
void WorkerView::SpawnGrapeToTruck(float seconds) {
    curSpawnTime += seconds;
    if (curSpawnTime < spawnTime) return;
    curSpawnTime = 0;
    engine::GameObject* box = targetTruck ? TargetTruckBox() : nullptr;
    if (!box) return;
    engine::GameObject* item = ObjectPool::Instance().Get("Grape", "GrapeItem", false);
    if (!item) return;
    if (grapeTr) item->transform().SetPosition(grapeTr->transform().Position());
    FollowBezierCtrl::Instance()->AddFollow(item, box, 0.5f, 0.5f);
}

}  // namespace winery
