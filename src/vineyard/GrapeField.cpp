/*
 * Runs a vineyard field: its vines ripen, workers reserve and pick them, then queue to load
 * trucks. The field builds its groups, and each group its vines, from the scene objects' children.
 * A vine's state follows from a saved due time, so regrowth continues across runs. Workers ask the
 * field for a ripe vine, then for a queue place; their wait tickets decide who comes first.
 */
#include "vineyard/GrapeField.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/StringFormat.h"
#include "core/TimeMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/fx/ParticleSystem.h"
#include "refdata/RefGrape.h"
#include "vineyard/GrapeView.h"
#include "vineyard/WorkerView.h"

namespace winery {

void WorkerQueue::SetQueue(WorkerView* _worker) {
    worker = _worker;
}

// ---- GrapeInfo ----

GrapeInfo::GrapeInfo(GrapeGroup* _group, engine::GameObject* _go, int _index)
    : m_group(_group), go(_go), index(_index) {
    // Field, group and vine number together name the saved time, so reordering the scene's
    // children would attach saved times to other vines.
    saveKey = Format(NEXT_HARVEST_TIME_KEY, m_group->m_field->fieldID, m_group->groupID, index);
    // A due time that is not a whole number (a damaged save) counts as none: the vine is ripe.
    m_NextHarvestTime = ParseInt64(LocalSave::GetString(saveKey, "0")).value_or(0);
    // Settled before the view's Init, so the view starts from the vine's real state.
    CheckState();
    GrapeView* v = Util::AddMissingComponent<GrapeView>(_go);
    view = v;
    if (v) v->Init(this);
}

void GrapeInfo::SetNextHarvestTime(std::int64_t value) {
    m_NextHarvestTime = value;
    LocalSave::SetString(saveKey, ToText(m_NextHarvestTime));
}

// Returns the time left until ripe, correcting the saved due time on the way. With now 1000 and a
// growTime of 60, a due time of 1030 gives 30, 5000 is cut to 1060 and gives 60, and 900 is stored
// as 0 and gives 0.
std::int64_t GrapeInfo::CheckOffsetTime() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    // Compared before subtracting: a damaged save may hold any 64-bit value. No vine regrows
    // for longer than one regrowth: a due time further ahead was left by a clock that has
    // since gone back (or ran ahead), and would stall the vine for as long as it went.
    if (m_NextHarvestTime > now + growTime) SetNextHarvestTime(now + growTime);
    if (m_NextHarvestTime > now) return m_NextHarvestTime - now;
    SetNextHarvestTime(0);
    return 0;
}

void GrapeInfo::CheckState() {
    // Only the due time counts here, so a Harvesting mark set by CheckCanUseGrape does not survive
    // this call.
    state = CheckOffsetTime() <= 0 ? GrapeState::Harvestable : GrapeState::Growing;
}

void GrapeInfo::Harvest() {
    // The due time is saved before the view refreshes, so the view sees the new regrowth.
    SetNextHarvestTime(TimeMgr::GetTimeStamp(true) + growTime);
    state = GrapeState::Growing;
    RefreshView();
}

void GrapeInfo::RefreshView() {
    if (GrapeView* v = view.Get()) v->Refresh();
}

// ---- GrapeGroup ----

GrapeGroup::GrapeGroup(GrapeField* filed, engine::GameObject* _group, int _groupID)
    : m_field(filed), group(_group), groupID(_groupID) {
    for (engine::Transform* child : _group->transform().Children()) {
        if (child->gameObject()->Name().find(VINE_NAME) == std::string::npos) continue;
        // The index counts accepted vines only, so other children between them do not shift the
        // numbers used in the save keys.
        infoList.push_back(std::make_unique<GrapeInfo>(this, child->gameObject(), static_cast<int>(infoList.size())));
    }
}

void GrapeGroup::Harvest() {
    // Applies to vines in any state: one still growing starts its regrowth again from now.
    for (auto& info : infoList) info->Harvest();
}

void GrapeGroup::AddWorker(int add) {
    // A signed change; the limit is not checked here but in CheckCanUseGrape.
    curWorkerCount += add;
}

bool GrapeGroup::CheckCanUseGrape(GrapeInfo*& grape) {
    grape = nullptr;
    if (curWorkerCount >= maxWorkerCount) return false;
    for (auto& info : infoList) {
        if (info->state != GrapeState::Harvestable) continue;
        // Marks the vine as taken at once, so the next worker's search passes over it. The worker
        // count is not changed here; that is AddWorker's part.
        info->state = GrapeState::Harvesting;
        grape = info.get();
        return true;
    }
    return false;
}

// ---- GrapeField ----

GrapeField::GrapeField(engine::GameObject* _field, int _fieldID) : field(_field), fieldID(_fieldID) {
    // Groups are numbered in child order, and that number is part of each vine's save key.
    if (engine::Transform* groups = _field->transform().Find("Group")) {
        for (engine::Transform* child : groups->Children())
            groupList.push_back(
                std::make_unique<GrapeGroup>(this, child->gameObject(), static_cast<int>(groupList.size())));
    }
    // The data and the worker points must both be in place before RefreshData, which reads the
    // worker count and positions new workers at the points.
    GrapeData::ReadTable(dataDic, GRAPE_DATA_KEY, fieldID, this);
    if (engine::Transform* points = _field->transform().Find("WorkerPoints")) {
        for (engine::Transform* child : points->Children())
            workerQueueList.push_back(std::make_unique<WorkerQueue>(child->Position()));
    }
    RefreshData();
    psUpgrade = Util::GetChildControl<engine::ParticleSystem>(_field, "Effect_Grape");
}

GrapeData* GrapeField::GetData(GrapeDataType type) const {
    const auto it = dataDic.find(type);
    return it == dataDic.end() ? nullptr : it->second.get();
}

// Brings the workers up to the count in the data, then refreshes them. With one worker and a count
// of 3, the first is refreshed and two are added; a lower count removes nobody.
void GrapeField::RefreshData() {
    const GrapeData* count = GetData(GrapeDataType::WorkerCount);
    const int n = count ? static_cast<int>(count->GetValue()) : 0;
    for (int i = 0; i < n; ++i) {
        if (i >= static_cast<int>(workersList.size())) AddWorker();
        // A worker whose template could not be made is missing; the others still refresh.
        if (i < static_cast<int>(workersList.size()))
            if (WorkerView* worker = workersList[static_cast<std::size_t>(i)].Get()) worker->Refresh();
    }
}

void GrapeField::AddWorker() {
    const int m = ToolMgr::RangeWithMax(1, WORKER_LOOKS);
    engine::GameObject* go = ObjectPool::Instance().Get("Worker", Format("Worker_{0}", m), false);
    if (!go) return;
    const int k = static_cast<int>(workersList.size());
    const int slots = static_cast<int>(workerQueueList.size());
    // The first workers start at a point each and later ones at a random point: with 3 points,
    // worker 3 (the fourth) shares one. This sets only the position and claims no queue place.
    if (k < slots)
        go->transform().SetPosition(workerQueueList[static_cast<std::size_t>(k)]->pos);
    else if (slots > 0)
        go->transform().SetPosition(workerQueueList[static_cast<std::size_t>(ToolMgr::Range(0, slots))]->pos);
    WorkerView* worker = Util::AddMissingComponent<WorkerView>(go);
    worker->Init(this, k);
    workersList.push_back(worker);
}

bool GrapeField::CheckCanUseGrape(GrapeInfo*& grape) {
    grape = nullptr;
    // Groups are tried in order, so a later one is used only when those before it are full or have
    // no ripe vine.
    for (auto& group : groupList)
        if (group->CheckCanUseGrape(grape)) return true;
    return false;
}

// Only finds an empty place; it stays free until SetQueue puts a worker on it.
WorkerQueue* GrapeField::GetQueue() {
    for (auto& queue : workerQueueList)
        if (!queue->worker) return queue.get();
    return nullptr;
}

void GrapeField::CheckLoadTruck() {
    std::vector<WorkerView*> waiting;
    for (auto& queue : workerQueueList)
        if (WorkerView* worker = queue->worker.Get(); worker && worker->State() == WorkerState::WaitTruck)
            waiting.push_back(worker);
    // Lowest ticket first, whatever the place in the queue: tickets 7, 3, 5 load as 3, 5, 7.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const WorkerView* a, const WorkerView* b) { return a->waitTicket < b->waitTicket; });
    for (WorkerView* worker : waiting)
        if (!worker->CheckLoadTruck() && worker->CurWorkerGrapeCount() > 0) break;  // no truck left
}

bool GrapeField::IsNextForQueue(const WorkerView* worker) const {
    // Only workers with a ticket and no queue place count as rivals. With tickets 4 and 6 both
    // unplaced, 6 must wait; once 4 has its place, 6 is next.
    for (const auto& ref : workersList)
        if (const WorkerView* other = ref.Get(); other && other != worker && other->waitTicket != 0 && !other->curQueue && other->waitTicket < worker->waitTicket)
            return false;
    return true;
}

void GrapeField::Harvest() {
    for (auto& group : groupList) group->Harvest();
}

void GrapeField::UpgradeEffect() {
    if (engine::ParticleSystem* ps = psUpgrade.Get()) ps->Play();
}

WorkerView* GrapeField::GetFirstWorker() const {
    // Gives nullptr both when there are no workers and when the first one no longer exists.
    return workersList.empty() ? nullptr : workersList.front().Get();
}

}  // namespace winery
