/*
 * Plays what happens at one press: the crane, the grapes on their line, the juice level, the
 * barrels, the breakdown and the forklifts. UnloadTruck starts the crane's animation, whose events
 * come back through AnimatorEvent to move the load into the group, start and stop the grapes that
 * Update releases, and send the truck on. ShowGrapeEffect then lands the load in the stock, and
 * ShowGrape draws the juice from that stock. The group keeps the numbers that count; this side
 * draws them, and Init has to run before the rest because it binds the group and the child
 * objects.
 */
#include "winery/MachineGroupView.h"

#include <algorithm>

#include "core/CameraFocus.h"
#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "core/StaticReset.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "core/TutorialQueries.h"
#include "winery/ForkliftView.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineView.h"
#include "winery/ProductLineView.h"
#include "winery/StationView.h"
#include "winery/UnloadGrapeView.h"
#include "winery/UnloadingTruck.h"
#include "winery/WineBarrelView.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MachineGroupView);

// The trucks of the road (anything that is an UnloadingTruck); anything else handed over in
// CanUnloadGrape is left alone.
UnloadTruckOps MachineGroupView::TruckViewOps() {
    return {[](engine::Component* c) {
                auto* t = dynamic_cast<UnloadingTruck*>(c);
                return t ? t->CurGrapeCount() : 0;
            },
            [](engine::Component* c, bool show) {
                if (auto* t = dynamic_cast<UnloadingTruck*>(c)) t->ShowBox(show);
            },
            [](engine::Component* c) {
                if (auto* t = dynamic_cast<UnloadingTruck*>(c)) t->ClearGrape();
            },
            [](engine::Component* c, float secondsAgo) {
                if (auto* t = dynamic_cast<UnloadingTruck*>(c)) t->DriveOn(secondsAgo);
            }};
}

UnloadTruckOps MachineGroupView::truckOps = TruckViewOps();

namespace {
// A static reset puts the default truck calls back, so replacements do not outlive it.
const bool g_truckOpsReset = RegisterStaticReset([] { MachineGroupView::truckOps = MachineGroupView::TruckViewOps(); });

// The weak reference is a value parameter, so the coroutine keeps its own copy across the wait,
// and a view destroyed in that half second is skipped.
engine::Routine DrawJuiceLater(engine::WeakRef<MachineGroupView> view) {
    co_await engine::WaitSeconds{0.5f};
    if (MachineGroupView* v = view.Get()) v->ShowGrape(false);
}
}  // namespace

// Defined here because destroying the unique_ptr lists needs the complete types, which the
// includes above supply.
MachineGroupView::MachineGroupView() = default;
MachineGroupView::~MachineGroupView() = default;

void MachineGroupView::Init(MachineGroup* group) {
    (void)g_truckOpsReset;
    m_group = group;
    crane = Util::GetChildControl<engine::GameObject>(this, "crane");
    animCrane = Util::GetChildControl<engine::Animator>(this, "crane/Dummy001");
    if (engine::GameObject* animated = Util::GetChildControl<engine::GameObject>(this, "crane/Dummy001")) {
        animEvent = Util::AddMissingComponent<ProduceAnimEvent>(animated);
        animEvent->Bind();
        // Cleared first so that a repeated Init leaves one handler; two would answer every
        // animation event twice.
        animEvent->eventAction.clear();
        animEvent->eventAction.push_back([this](ProductAnimType t) { AnimatorEvent(t); });
    }
    imgFill = Util::GetChildControl<engine::Image>(this, "M_03_slider/Canvas/imgFill");
    if (imgFill) imgFill->fillAmount = 0;
    waterParent = Util::GetChildControl<engine::GameObject>(this, "WaterParent");
    grapeWater = Util::GetChildControl<engine::GameObject>(this, "WaterParent/Water_plane");
    psGrape = Util::GetChildControl<engine::ParticleSystem>(this, "Effect_M3_Grape");
    psDestory = Util::GetChildControl<engine::ParticleSystem>(this, "explosion");
    dropletParent = Util::GetChildControl<engine::GameObject>(this, "Droplets (1)");
    psUpgrade = Util::GetChildControl<engine::ParticleSystem>(this, "Effect_Factory");
    psWater = Util::GetChildControl<engine::ParticleSystem>(this, "WaterParent/psWater");
    psWaterExtra = Util::GetChildControl<engine::ParticleSystem>(this, "psWaterExtra");

    // The order of the children gives the index: the first machine child is the one for level 1,
    // and the station and line at index i belong to the group's station id i.
    machineList.clear();
    if (engine::Transform* parent = Util::GetChildControl<engine::Transform>(this, "Machine"))
        for (engine::Transform* child : parent->Children())
            machineList.push_back(std::make_unique<MachineView>(child->gameObject(), this));
    stationList.clear();
    if (engine::Transform* parent = Util::GetChildControl<engine::Transform>(this, "Station"))
        for (engine::Transform* child : parent->Children())
            stationList.push_back(
                std::make_unique<StationView>(child->gameObject(), this, static_cast<int>(stationList.size())));
    lineList.clear();
    if (engine::Transform* parent = Util::GetChildControl<engine::Transform>(this, "ProductLine"))
        for (engine::Transform* child : parent->Children())
            lineList.push_back(std::make_unique<ProductLineView>(child->gameObject(), this));
    grapeLine = std::make_unique<ProductLineView>(Util::GetChildControl<engine::GameObject>(this, "GrapeLine"), this);

    if (engine::GameObject* tip = Util::GetChildControl<engine::GameObject>(this, "M_03_Tip")) {
        m_UI = Util::AddMissingComponent<MachineGroupUI>(tip);
        m_UI->Init(this);
    }
    const MachineData* lv = m_group ? m_group->GetData(MachineDataType::MachineLv) : nullptr;
    // ShowMachine walks the machine and station lists and hides tips through m_UI, so all of these
    // are set up before it. A group without the stat is drawn as level 1.
    ShowMachine(lv ? lv->Lv() : 1);
    forkliftPoint = Util::GetChildControl<engine::GameObject>(this, "ForkliftPoint");
    // Comes after forkliftPoint is bound: new forklifts take their spawn place from it and would
    // otherwise start at the view's own position.
    RefreshForklift();

    psDroplets.clear();
    if (dropletParent) {
        psDroplets = dropletParent->GetComponentsInChildren<engine::ParticleSystem>(true);
        // The droplets start hidden; ShowGrape switches them on once the juice reaches half
        // height.
        dropletParent->SetActive(false);
    }
    // Draws the stock the group read from the save; otherwise the juice would not match it until
    // the next grape or barrel.
    CoDelegator::Coroutine(DrawJuiceLater(engine::WeakRef<MachineGroupView>(this)));
}

void MachineGroupView::ShowMachine(int lv) {
    for (std::size_t i = 0; i < machineList.size(); ++i) {
        MachineView* m = machineList[i].get();
        // Exactly one machine fits a level, but stations add up: level 2 shows the machine at
        // index 1 and the stations at 0 and 1, just as the group makes one station per level.
        const bool shown = lv == static_cast<int>(i) + 1;
        if (m->go) m->go->SetActive(shown);
        if (shown) curMachine = m;
    }
    for (std::size_t i = 0; i < stationList.size(); ++i)
        if (stationList[i]->go) stationList[i]->go->SetActive(lv >= static_cast<int>(i) + 1);
    // The group ends a breakdown on reaching level 2 without sending FixMachine, so the explosion
    // and both tips are cleared here.
    if (lv > 1) {
        if (psDestory) psDestory->Stop();
        if (m_UI) {
            m_UI->ShowDestoryTip(false);
            m_UI->ShowFixTip(false);
        }
    }
}

// Runs on MachineUpgrade, which the group also sends when a boost starts or ends, so it has to
// bear repeated calls at an unchanged level.
void MachineGroupView::Refresh() {
    const MachineData* lv = m_group ? m_group->GetData(MachineDataType::MachineLv) : nullptr;
    ShowMachine(lv ? lv->Lv() : 1);
    for (auto& s : stationList) s->Refresh();
    for (auto& g : grapeList) g->Refresh();
    for (auto& w : wineList) w->Refresh();
    RefreshForklift();
}

void MachineGroupView::UnloadTruck(engine::Component* truck, float secondsAgo) {
    // The truck is only remembered here; it keeps its grapes until the animation's Unload event.
    targetTruck = truck;
    if (animCrane) animCrane->SetTrigger("Unload", secondsAgo);
}

void MachineGroupView::AnimatorEvent(ProductAnimType type) {
    // The truck may be gone when an event fires. Unload and EndUnload then do nothing, while the
    // grapes still start and stop.
    engine::Component* truck = targetTruck.Get();
    // How long before the end of this frame the event's moment was: what follows starts then.
    const float late = animCrane ? animCrane->EventLateness() : 0.0f;
    switch (type) {
        case ProductAnimType::Unload:
            if (truck) {
                // Added, not assigned: a load still waiting for its first grape item is kept.
                // The machine holds (and saves) the grapes in flight before the truck is
                // emptied, so a game closed now loses none of them.
                if (truckOps.grapeCount && m_group) m_group->TakeUnloadGrape(std::max(0, truckOps.grapeCount(truck)));
                if (truckOps.showBox) truckOps.showBox(truck, false);
                if (truckOps.clearGrape) truckOps.clearGrape(truck);
                if (TutorialQueries::baseTutorialState == BaseTutorialState::TruckTransport)
                    TutorialQueries::NextHint();
            }
            break;
        case ProductAnimType::SpawnGrape:
            // The part of this frame after the event already counts, so the first grape is timed
            // from the event and not from the end of the frame.
            spawnTime = late;
            m_spawnStart.Mark();
            spawnGrape = true;
            curGrapeCount = 0;
            // The juice climbs in eighths: ShowGrape divides the landed grapes by this number. The
            // climb starts from the level drawn now, so that level is kept before the first grape
            // lands.
            useGrapeCount = 8;
            lastWaterProgress = waterProgress;
            break;
        case ProductAnimType::StopSpawn:
            spawnGrape = false;
            ShowGrape(false);
            break;
        case ProductAnimType::EndUnload:
            if (truck) {
                if (truckOps.showBox) truckOps.showBox(truck, true);
                // Let go before the truck drives on: if that call brings up the next truck, the
                // reset cannot wipe it.
                targetTruck.Reset();
                if (truckOps.driveOn) truckOps.driveOn(truck, late);
            }
            break;
    }
}

void MachineGroupView::Update() {
    if (!m_group) return;
    if (spawnGrape) {
        spawnTime += m_spawnStart.Delta(engine::Time::DeltaTime());
        // At most one grape starts per frame; any longer remainder stays in spawnTime for the
        // following frames.
        if (spawnTime >= maxSpawnTime) {
            // The next grape keeps the beat: the part of the frame past this one counts for it.
            spawnTime -= maxSpawnTime;
            GetGrape()->Use(spawnTime);
            if (TutorialQueries::baseTutorialState == BaseTutorialState::TruckTransport) {
                TutorialQueries::NextBaseTutorial(BaseTutorialState::TruckTransport);
                // GetGrape has just run, so the list holds at least one grape and front() is
                // valid.
                if (CameraFocus* cam = CameraFocus::Current())
                    cam->LookAtTarget(grapeList.front()->go, TutorialQueries::FOLLOW_SIZE);
            }
        }
    }
    // Runs after the release above, so a grape started in this frame is also stepped in it.
    for (auto& g : grapeList) g->m_Update();
    for (auto& w : wineList) w->m_Update();
}

// Takes the first grape that is free again and adds one only when all are busy. The list owns the
// grapes through unique_ptr, so a returned pointer stays valid when the list grows. GetWine does
// the same for barrels.
UnloadGrapeView* MachineGroupView::GetGrape() {
    for (auto& g : grapeList)
        if (g->canUse) return g.get();
    grapeList.push_back(std::make_unique<UnloadGrapeView>(this));
    return grapeList.back().get();
}

WineBarrelView* MachineGroupView::GetWine() {
    for (auto& w : wineList)
        if (w->canUse) return w.get();
    wineList.push_back(std::make_unique<WineBarrelView>(this));
    return wineList.back().get();
}

engine::Vec3 MachineGroupView::GetGrapePos(float progress) {
    return grapeLine ? grapeLine->GetPos(progress) : engine::Vec3{};
}

engine::Vec3 MachineGroupView::GetWinePos(int station, float progress) {
    // A station without a line gives the zero position instead of reading past the list.
    if (station < 0 || station >= static_cast<int>(lineList.size())) return {};
    return lineList[static_cast<std::size_t>(station)]->GetPos(progress);
}

void MachineGroupView::ShowGrapeEffect(float secondsAgo) {
    // Comes first so that ShowGrape below reads the new stock. The whole load lands with its first
    // grape: of a load of 6, the first call adds 6 and later calls find nothing in flight, so they
    // only raise the picture.
    if (m_group) m_group->LandUnloadGrape(secondsAgo);
    if (psGrape) psGrape->Play();
    ++curGrapeCount;
    ShowGrape(true);
    TutorialQueries::NextBaseTutorial(BaseTutorialState::TruckUnload);
}

// With `add` the level moves from lastWaterProgress towards the stock's level by the share of
// grapes landed; without it the level is drawn straight from the stock.
void MachineGroupView::ShowGrape(bool add) {
    if (!m_group) return;
    float t = 1;
    if (add && useGrapeCount > 0)
        t = std::clamp(static_cast<float>(curGrapeCount) / static_cast<float>(useGrapeCount), 0.0f, 1.0f);
    const float a = m_group->CurGrapeCount() / static_cast<float>(maxWaterGrape);
    // From 0.2 towards a stock at 0.6 of maxWaterGrape, 2 of 8 grapes give 0.2 + 0.4 * 0.25 = 0.3.
    // The clamp is needed because the stock can be below zero or above maxWaterGrape.
    waterProgress = std::clamp(lastWaterProgress + (a - lastWaterProgress) * t, 0.0f, 1.0f);
    const float p = waterProgress;
    const bool visible = p > 0;
    engine::GameObject* surface = grapeWater && grapeWater->transform().ChildCount() > 0
                                      ? grapeWater->transform().GetChild(0)->gameObject()
                                      : nullptr;
    if (psWater) {
        if (psWater->gameObject()->ActiveSelf() != visible) psWater->gameObject()->SetActive(visible);
        if (visible)
            psWater->Play();
        else
            psWater->Stop();
    }
    if (surface && surface->ActiveSelf() != visible) surface->SetActive(visible);
    if (waterParent) {
        engine::Vec3 to = waterParent->transform().LocalPosition();
        to.y = grapeMinFullY + (grapeMaxFullY - grapeMinFullY) * p;
        // A move still running from the last redraw is ended first, or two would pull at the same
        // object.
        engine::Tweens::KillAll(waterParent);
        engine::Tweens::LocalMove(waterParent->transform(), to, 0.2f);
        if (curMachine) {
            // `to` is local to the parent, while the trail takes a world height. It is the height
            // the juice is heading for, not the one it has during the move.
            const float y =
                waterParent->transform().Parent() ? waterParent->transform().Parent()->TransformPoint(to).y : to.y;
            curMachine->ShowTrail(visible, y);
        }
    }
    if (surface) {
        engine::Vec3 s = surface->transform().LocalScale();
        // The height scale grows from 1 when empty to 1.5 at half, then shrinks to 0.01 when full:
        // 0.25 gives 1.25 and 0.75 gives 0.755. Both branches meet at 1.5, so there is no jump.
        s.y = p < 0.5f ? 1.0f + 0.5f * (2 * p) : 1.5f + (0.01f - 1.5f) * (2 * (p - 0.5f));
        surface->transform().SetLocalScale(s);
    }
    const bool drops = p >= 0.5f;
    if (dropletParent && dropletParent->ActiveSelf() != drops) dropletParent->SetActive(drops);
    // Droplets live longer as the juice rises: 0.22 at half height, 0.495 when full.
    if (drops)
        for (engine::ParticleSystem* ps : psDroplets) ps->startLifetime = (p - 0.1f) * 0.55f;
    // `a` is not clamped, so above 1 it means more grapes than the tank can show. The splash waits
    // until the drawn level is full: climbing from 0.5 towards 1.2, that is the sixth of 8 grapes.
    // Redraws for barrels pass false and never splash.
    if (a > 1 && add && p >= 1 && psWaterExtra) psWaterExtra->Play();
}

void MachineGroupView::ProductProgress(float progress) {
    // The group sends the progress before it takes a finished cycle off, so it can pass 1: 3.1 of
    // 3 seconds is about 1.03, and a press waiting for room goes on rising.
    if (imgFill) imgFill->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

void MachineGroupView::ProductWine(int station, float secondsAgo) {
    // The progress message of the same frame left the bar full, so it is emptied for the next
    // cycle.
    if (imgFill) imgFill->fillAmount = 0;
    GetWine()->Use(station, secondsAgo);
    // The group took the half grape before sending the message, so this draws the lowered stock.
    ShowGrape(false);
    if (TutorialQueries::baseTutorialState == BaseTutorialState::Product)
        if (CameraFocus* cam = CameraFocus::Current()) cam->LookAtTarget(wineList.front()->go, TutorialQueries::FOLLOW_SIZE);
}

void MachineGroupView::AddWine(int station) {
    // A station outside the list is skipped, but the tutorial step below still moves on.
    if (station >= 0 && station < static_cast<int>(stationList.size()))
        stationList[static_cast<std::size_t>(station)]->AddWine();
    TutorialQueries::NextBaseTutorial(BaseTutorialState::Product);
}

void MachineGroupView::DestoryMachine() {
    // The view may be destroyed during the delay, so the callback holds it weakly.
    const engine::WeakRef<MachineGroupView> self(this);
    // The overflow tip stays a second more, then the broken look appears. The camera stays
    // where the player looks: the HUD points to the press when it is off screen.
    ToolMgr::DelayCallBack(
        [self] {
            MachineGroupView* v = self.Get();
            if (!v) return;
            // Repaired (by an upgrade) during the move: nothing to break any more.
            if (v->m_group && !v->m_group->isDestory) return;
            if (v->psDestory) v->psDestory->Play();
            if (v->curMachine) v->curMachine->ShowBadMachine(true);
            v->curGrapeCount = 0;
            if (v->imgFill) v->imgFill->fillAmount = 0;
            v->lastWaterProgress = 0;
            v->curWater = 0;
            // The breakdown keeps the stock, and with false the zeroed lastWaterProgress drops out
            // of the sum, so the juice stays at the height of that stock.
            v->ShowGrape(false);
            // MachineGroupUI::FixTime shows nothing while this tip is up; hiding it lets the
            // repair countdown appear.
            if (v->m_UI) v->m_UI->ShowDestoryTip(false);
        },
        1.0f);
}

// A repair within the second before the broken look appears is covered too: the delayed callback
// then sees isDestory false and leaves the machine as it is.
void MachineGroupView::FixMachine() {
    if (psDestory) psDestory->Stop();
    if (curMachine) curMachine->ShowBadMachine(false);
    if (m_UI) m_UI->ShowFixTip(false);
}

void MachineGroupView::UpgradeEffect() {
    if (psUpgrade) psUpgrade->Play();
}

// Picks the station with the most barrels among those that have some and are not in use, and on a
// tie the one with the lowest lastServed. Counts of 3, 5 and 5 with lastServed 1, 9 and 4 give the
// third. Returns nullptr when no station qualifies.
StationView* MachineGroupView::FindForkliftTarget() {
    StationView* best = nullptr;
    for (auto& s : stationList) {
        if (s->curCount <= 0 || s->inUse) continue;
        if (!best || s->curCount > best->curCount ||
            (s->curCount == best->curCount && s->lastServed < best->lastServed))
            best = s.get();
    }
    return best;
}

void MachineGroupView::RefreshForklift() {
    const MachineData* count = m_group ? m_group->GetData(MachineDataType::ForkliftCount) : nullptr;
    const int n = count ? count->Lv() : 0;
    for (int i = 0; i < n; ++i) {
        // Forklifts that exist are kept, so repeated calls add just the missing ones, and a lower
        // count removes none.
        if (i < static_cast<int>(forkliftList.size())) continue;
        engine::GameObject* car = ObjectPool::Instance().Get("Forklift", "Car", false);
        // When the pool has no car, the loop ends with those made so far; the next Refresh tries
        // again from there.
        if (!car) break;
        ForkliftView* view = Util::AddMissingComponent<ForkliftView>(car);
        const int k = static_cast<int>(forkliftList.size());
        view->Init(this, k);
        const engine::Vec3 point = forkliftPoint ? forkliftPoint->transform().Position() : transform().Position();
        // Spreads the forklifts one unit apart along z: the first three stand at -1, 0 and +1 from
        // the point.
        view->SetSpawn(point + engine::Vec3{0, 0, static_cast<float>(k - 1)});
        forkliftList.push_back(view);
    }
    // Covers the new forklifts as well, and stops at the list's end when the pool gave fewer than
    // n.
    for (int i = 0; i < n && i < static_cast<int>(forkliftList.size()); ++i)
        forkliftList[static_cast<std::size_t>(i)]->Refresh();
}

ForkliftView* MachineGroupView::GetFirstForklift() const {
    return forkliftList.empty() ? nullptr : forkliftList.front();
}

}  // namespace winery
