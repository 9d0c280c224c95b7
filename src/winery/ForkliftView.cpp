/*
 * Runs a forklift's round from station to train and back, turning frame time into pauses, drives
 * and sales. Update cuts the frame into Step calls; Step counts a pause or advances the agent, and
 * NextState does the work of leaving a state and picks the next one. Drives end in Move, which
 * calls NextState on arrival. A station's inUse flag and a carriage's Use claim are taken when
 * setting out and released when loading or unloading ends, so both ends must stay paired. Init
 * must come first, since Update does nothing without an owner.
 */
#include "winery/ForkliftView.h"

#include <algorithm>
#include <cfloat>

#include "core/AcNumMgr.h"
#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "core/ToolMgr.h"
#include "core/TutorialQueries.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/StationView.h"
#include "winery/TrainCtrl.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ForkliftView);

namespace {
void FaceCamera(engine::GameObject* go) {
    if (!go) return;
    if (const engine::Camera* cam = engine::Camera::Main()) go->transform().SetRotation(cam->transform().Rotation());
}

// The weak reference lets the forklift be destroyed during the second's wait; the label is then
// left alone.
engine::Routine HideGainLater(engine::WeakRef<ForkliftView> view) {
    co_await engine::WaitSeconds{1.0f};
    if (ForkliftView* v = view.Get())
        if (v->gainTr) v->gainTr->SetActive(false);
}
}  // namespace

void ForkliftView::Reflect(engine::Reflector& r) {
    r.Field("idleTime", idleTime);
    r.Field("loadingTime", loadingTime);
    r.Field("unloadingTime", unloadingTime);
    r.Field("speed", speed);
    r.Field("trainStop", trainStop);
    r.Field("maxSpeedUpTime", maxSpeedUpTime);
}

// The owner is set before Refresh, which reads the stats through it. The stored count goes
// straight into curCount, because SetCurCount would write it back. Parts that are not found stay
// null and are checked at each use.
void ForkliftView::Init(MachineGroupView* group, int _index) {
    groupView = group;
    index = _index;
    m_agent = gameObject()->GetComponent<engine::NavAgent>();
    if (m_agent) m_agent->SetOwnerMoves(true);
    m_anim = Util::GetChildControl<engine::Animator>(this, "Car/Dummy001");
    // Rebuilt in child order, which decides the models ShowBox turns on first; clearing keeps a
    // second Init from listing them twice.
    boxList.clear();
    if (engine::Transform* fork = Util::GetChildControl<engine::Transform>(this, "Car/Dummy001/Dummy002"))
        for (engine::Transform* child : fork->Children()) boxList.push_back(child->gameObject());
    carSlider = Util::GetChildControl<engine::GameObject>(this, "car_slider");
    if (carSlider) carSlider->SetActive(false);
    imgFill = Util::GetChildControl<engine::Image>(this, "car_slider/Canvas/imgFill");
    psCash = Util::GetChildControl<engine::ParticleSystem>(this, "Effect_Cash");
    gainTr = Util::GetChildControl<engine::GameObject>(this, "coinCount");
    if (gainTr) gainTr->SetActive(false);
    txtGain = Util::GetChildControl<engine::Text>(this, "coinCount/Text (TMP)");
    trails = Util::GetChildControl<engine::GameObject>(this, "Trails");
    if (trails) trails->SetActive(false);
    const MachineGroup* g = groupView ? groupView->m_group : nullptr;
    // Barrels loaded before the game closed are still on the fork, at most a fork's capacity:
    // anything else comes from a damaged save, and would be sold as barrels never made.
    Refresh();
    if (g) curCount = LocalSave::GetBoundedInt(Format(CUR_FORKLIFT_WINE_KEY, g->groupID, index), 0, 0, capacity);
    ShowBox();
}

// Only the lower bound is enforced here; a caller that adds barrels must keep to the capacity
// itself.
void ForkliftView::SetCurCount(int value) {
    curCount = std::max(0, value);
    const MachineGroup* g = groupView ? groupView->m_group : nullptr;
    if (g && !TutorialQueries::InBaseTutorial())
        LocalSave::SetInt(Format(CUR_FORKLIFT_WINE_KEY, g->groupID, index), curCount);
}

void ForkliftView::Refresh() {
    const MachineGroup* g = groupView ? groupView->m_group : nullptr;
    if (!g) return;
    const bool boosted = g->forkliftSpeedUp || clickSpeedUp;
    const MachineData* sp = g->GetData(MachineDataType::ForkliftSpeed);
    const float bonus = sp ? static_cast<float>(sp->GetValue()) : 0.0f;
    // Worked out from the base speed each time, so repeated calls don't compound. An ad boost and
    // a tap together still only double: speed 0.5 with a bonus of 0.2 gives 0.6, or 1.2 boosted.
    if (m_agent) m_agent->speed = (boosted ? 2.0f : 1.0f) * (bonus + 1.0f) * speed;
    const MachineData* cap = g->GetData(MachineDataType::ForkliftCapacity);
    capacity = cap ? static_cast<int>(cap->GetValue()) : capacity;
    if (trails && trails->ActiveSelf() != boosted) trails->SetActive(boosted);
}

void ForkliftView::ShowBox() {
    for (std::size_t i = 0; i < boxList.size(); ++i)
        if (boxList[i]) boxList[i]->SetActive(static_cast<int>(i) < curCount);
}

void ForkliftView::SetSpawn(engine::Vec3 pos) {
    spawnPos = pos;
    transform().SetPosition(pos);
    if (m_agent) m_agent->Warp(pos);
}

// `station` must not be null. It is claimed before the drive starts, not on arrival.
void ForkliftView::HeadForStation(StationView* station) {
    targetStation = station;
    station->inUse = true;
    curTime = 0;
    const engine::Vec3 own = transform().Position();
    targetPos = station->go ? station->go->transform().Position() : own;
    targetPos.y = own.y;
    // The agent stops 0.75 short along z while targetPos stays on the station, so Move can turn
    // the forklift to face it: a station at z 3 is served from z 2.25.
    if (m_agent) m_agent->SetDestination(targetPos + engine::Vec3{0, 0, -0.75f});
    m_state = ForkliftState::ToStation;
}

void ForkliftView::HeadForTrain() {
    curTime = 0;
    TrainCarriageView* carriage = nullptr;
    // Without a train (never in play: the battle start builds it) there is no carriage and
    // the forklift heads for the origin, where a fresh train would stand.
    TrainCtrl* train = TrainCtrl::Existing();
    const engine::Vec3 pos = train ? train->GetTrainCarriagePos(carriage) : engine::Vec3{};
    // Stays null when no carriage was handed out; nothing is then claimed, and unloading has
    // nothing to release.
    carriageView = carriage;
    if (carriageView) carriageView->Use(true);
    targetPos = pos;
    targetPos.y = transform().Position().y;
    if (m_agent) m_agent->SetDestination(targetPos + trainStop);
    if (carSlider) carSlider->SetActive(false);
    m_state = ForkliftState::ToTrain;
    if (m_anim) m_anim->SetBool("Up", true);
}

// Each case holds what must happen on leaving that state. Idle is left only with a targetStation
// set; otherwise the state stays as it is.
void ForkliftView::NextState() {
    switch (m_state) {
        case ForkliftState::Idle:
            if (targetStation) HeadForStation(targetStation);
            break;
        case ForkliftState::ToStation:
            m_state = ForkliftState::Loading;
            break;
        case ForkliftState::Loading: {
            HeadForTrain();
            if (targetStation) {
                targetStation->inUse = false;
                // The fork's load is saved before the station's count is lowered: a game
                // closed between the two writes counts the barrels twice, never loses them.
                const int taken = std::clamp(capacity - curCount, 0, std::max(0, targetStation->curCount));
                // Takes what fits and what is there: with capacity 4 and 1 on the fork, a station
                // holding 10 gives 3 and one holding 2 gives 2.
                SetCurCount(curCount + taken);
                int reduced = 0;
                targetStation->ReduceWine(taken, reduced);
            }
            targetStation = nullptr;
            ShowBox();
            break;
        }
        case ForkliftState::ToTrain:
            m_state = ForkliftState::Unloading;
            break;
        case ForkliftState::Unloading: {
            curTime = 0;
            if (carSlider) carSlider->SetActive(false);
            if (m_anim) m_anim->SetBool("Up", false);
            if (psCash) psCash->Play();
            if (carriageView) carriageView->Use(false);
            carriageView = nullptr;
            double gain = 0;
            // Sold (the cash saved) before the fork is cleared, for the same reason.
            if (groupView && groupView->m_group) {
                groupView->m_group->lastSalePos = transform().Position();
                groupView->m_group->Gain(curCount, gain);
            }
            SetCurCount(0);
            if (txtGain) txtGain->SetText(AcNumMgr::ACNum(gain, false, 3));
            if (gainTr) {
                gainTr->SetActive(true);
                FaceCamera(gainTr);
            }
            // Stops the hide timer of the previous sale, which could otherwise hide this sale's
            // label before its second is up.
            CoDelegator::StopCoroutineEx(coDelay);
            coDelay = CoDelegator::Coroutine(HideGainLater(engine::WeakRef<ForkliftView>(this)));
            ShowBox();
            // A waiting station is taken at once, without an idle pause; only a forklift with
            // nothing to fetch drives back to park.
            if (StationView* next = groupView ? groupView->FindForkliftTarget() : nullptr) {
                HeadForStation(next);
            } else {
                targetPos = spawnPos;
                // Parks half a unit along x from spawnPos, so the turn on arrival faces back
                // towards that point.
                if (m_agent) m_agent->SetDestination(spawnPos + engine::Vec3{0.5f, 0, 0});
                m_state = ForkliftState::ToSpawn;
            }
            TutorialQueries::NextBaseTutorial(BaseTutorialState::Forklift);
            break;
        }
        case ForkliftState::ToSpawn:
            m_state = ForkliftState::Idle;
            break;
    }
}

void ForkliftView::Move() {
    // Without an agent every drive counts as arrived at once.
    if (!m_agent) {
        NextState();
        return;
    }
    // FLT_MIN is the smallest normal positive float, so arrival means practically no distance
    // left; an agent still short of its destination stays in the travelling state.
    if (engine::Distance(m_agent->NextPosition(), m_agent->Destination()) >= FLT_MIN) return;
    // Must be worked out before NextState, which may point targetPos at the next goal.
    const float yaw =
        ToolMgr::SignedAngleBetween(engine::Vec3::Forward(), targetPos - transform().Position(), engine::Vec3::Up());
    engine::Tweens::KillAll(gameObject());
    engine::Tweens::Rotate(transform(), {0, yaw, 0}, 0.5f);
    NextState();
}

void ForkliftView::ShowProgress(float progress) {
    if (carSlider && !carSlider->ActiveSelf()) carSlider->SetActive(true);
    // Turned again on every frame of the loading, so only frames that are drawn need it.
    if (engine::App::Drawing()) FaceCamera(carSlider);
    if (imgFill) imgFill->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

void ForkliftView::ClickSpeedUp() {
    if (StartTap()) Refresh();
}

void ForkliftView::Update() {
    if (!groupView) return;
    const float dt = engine::Time::DeltaTime();
    // The frame's time is spent state by state: a pause, a drive or a load that ends
    // mid-frame hands the rest of the frame to what follows, so a forklift keeps the same
    // pace at any frame rate. The rest of a frame longer than a handful of steps is dropped.
    float left = dt;
    // With 0.2 s of idling left in a 0.5 s frame, the first step uses 0.2 and sets out, and the
    // second drives for 0.3. The step limit also ends the loop when steps use no time, as drives
    // without an agent do.
    for (int step = 0; step < MAX_STEPS_A_FRAME && left > 0; ++step) left -= Step(left);
    if (gainTr && gainTr->ActiveSelf()) FaceCamera(gainTr);
    // Ticks after the steps, so a boost that runs out here still covered this whole frame.
    if (TickTap(dt)) Refresh();
}

float ForkliftView::Step(float left) {
    switch (m_state) {
        case ForkliftState::Idle: {
            const float used = Pause(left, idleTime);
            if (curTime >= idleTime) {
                // Reset even when nothing is found, so an empty-handed forklift searches again
                // after another full idleTime.
                curTime = 0;
                if (curCount > 0) {
                    // Back with barrels on the fork: they are sold before anything is fetched.
                    HeadForTrain();
                } else if ((targetStation = groupView->FindForkliftTarget())) {
                    targetStation->inUse = true;
                    NextState();
                }
            }
            return used;
        }
        case ForkliftState::Loading:
        case ForkliftState::Unloading: {
            const float total = m_state == ForkliftState::Loading ? loadingTime : unloadingTime;
            const float used = Pause(left, total);
            // Comes before NextState because it switches the bar on, and leaving either state
            // hides it; the other way round the bar would stay visible on the drive. A total of
            // zero shows a full bar instead of dividing by it.
            ShowProgress(total > 0 ? curTime / total : 1.0f);
            if (curTime >= total) {
                curTime = 0;
                NextState();
            }
            return used;
        }
        case ForkliftState::ToStation:
        case ForkliftState::ToTrain:
        case ForkliftState::ToSpawn: {
            if (!m_agent) {
                Move();
                return 0;
            }
            const float used = m_agent->Advance(left);
            // Follows Advance, since it compares the agent's new position with its destination.
            Move();
            return used;
        }
    }
    // Uses up the frame for a state value outside the enum, which ends Update's loop.
    return left;
}

// With total 5, curTime 4.9 and 0.25 s left, it uses 0.1 and returns that, leaving 0.15 for the
// next state. curTime is then set to total itself rather than summed, so rounding can't leave it
// just short of the callers' check.
float ForkliftView::Pause(float left, float total) {
    const float used = std::min(left, std::max(0.0f, total - curTime));
    curTime = used < left ? total : curTime + used;
    // An agent that still has a path keeps moving during the pause, for the same seconds the pause
    // uses.
    if (m_agent && m_agent->HasPath()) m_agent->Advance(used);
    return used;
}

}  // namespace winery
