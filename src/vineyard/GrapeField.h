// The vineyard model: one field built over the "Grape/Grape" scene object, its groups
// (rows) of vines with their harvest timers, its queue slots along the road, its three
// worker stats and its workers. GrapeMgr builds it at start-up; workers claim vines and
// slots from it; the grape stats refresh it after every level-up.
//
// Full baskets are served first come, first served: a worker draws a ticket when its basket
// is full and keeps it until it has loaded a truck. The oldest ticket without a slot takes
// the next free slot, and the oldest ticket waiting in a slot gets the next free truck.
// Serving in slot order instead let the worker in slot 0 win every truck while the others
// stood with full baskets for the whole game.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/GrapeData.h"
#include "model/StatOwner.h"
#include "refdata/GrapeDataType.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "vineyard/GrapeState.h"

namespace engine {
class ParticleSystem;
}

namespace winery {

class GrapeField;
class GrapeGroup;
class GrapeView;
class WorkerView;

// One vine: its state and its due time on the real clock, saved under its own key.
class GrapeInfo {
public:
    static constexpr const char* NEXT_HARVEST_TIME_KEY = "{0}_{1}_NextHarvestTime_{2}";
    // Seconds a vine regrows after its harvest.
    static constexpr std::int64_t GROW_TIME = 45;

    // Builds the vine: reads its stored due time, checks its state and sets up its view.
    GrapeInfo(GrapeGroup* _group, engine::GameObject* _go, int _index);

    // Seconds left until the due time; a passed due time is cleared (saved as "0") and gives 0.
    // A due time more than growTime ahead becomes now + growTime (saved).
    std::int64_t CheckOffsetTime();
    // Ripe when no time is left, else regrowing; overwrites the current state.
    void CheckState();
    // Starts regrowing: the due time becomes now + growTime (saved) and the view hides the grapes.
    void Harvest();
    // Lets the view show the current state.
    void RefreshView();

    // The due time in Unix seconds; 0 for none.
    std::int64_t NextHarvestTime() const { return m_NextHarvestTime; }
    // Sets the due time and saves it.
    void SetNextHarvestTime(std::int64_t value);

    GrapeGroup* m_group = nullptr;
    engine::WeakRef<engine::GameObject> go;
    int index = 0;
    std::string saveKey;
    GrapeState state = GrapeState::Harvestable;
    std::int64_t growTime = GROW_TIME;
    engine::WeakRef<GrapeView> view;

private:
    std::int64_t m_NextHarvestTime = 0;
};

// One row of vines, with the number of workers assigned to it.
class GrapeGroup {
public:
    // The part of a child's name that makes it a vine.
    static constexpr const char* VINE_NAME = "Grape_Brach";
    // Workers one row takes at most.
    static constexpr int MAX_WORKERS = 5;

    // Builds one vine per direct child whose name contains "Grape_Brach".
    GrapeGroup(GrapeField* filed, engine::GameObject* _group, int _groupID);

    // Starts every vine of the row regrowing.
    void Harvest();
    // Adds `add` (+1 or -1) to the workers assigned to the row.
    void AddWorker(int add);
    // Whether another worker may be assigned to the row.
    bool CanAddWorker() const { return curWorkerCount < maxWorkerCount; }
    // Claims the first ripe vine of the row (marks it Harvesting) unless the row is full of workers.
    bool CheckCanUseGrape(GrapeInfo*& grape);

    GrapeField* m_field = nullptr;
    engine::WeakRef<engine::GameObject> group;
    int groupID = 0;
    std::vector<std::unique_ptr<GrapeInfo>> infoList;
    int curWorkerCount = 0;
    int maxWorkerCount = MAX_WORKERS;
};

// One place along the road where a worker with a full basket waits for a truck.
class WorkerQueue {
public:
    explicit WorkerQueue(engine::Vec3 _pos) : pos(_pos) {}

    // Gives the slot to `_worker`.
    void SetQueue(WorkerView* _worker);
    // Frees the slot.
    void Clear() { worker.Reset(); }

    engine::Vec3 pos{};
    // The worker in the slot (a scene object: none once it is gone).
    engine::WeakRef<WorkerView> worker;
};

class GrapeField : public StatOwner {
public:
    static constexpr const char* GRAPE_DATA_KEY = "{0}_GrapeData_{1}";
    // The worker templates "Worker_1" to "Worker_<WORKER_LOOKS>", one picked at random.
    static constexpr int WORKER_LOOKS = 3;

    // Builds the groups, the stats, the queue slots and the first workers over `_field`.
    GrapeField(engine::GameObject* _field, int _fieldID);
    GrapeField(const GrapeField&) = delete;
    GrapeField& operator=(const GrapeField&) = delete;

    // The stat of `type`, or nullptr when the field has none.
    GrapeData* GetData(GrapeDataType type) const;
    // Adds workers up to the WorkerCount stat and refreshes each of them.
    void RefreshData() override;
    // Creates one worker at the next slot (a random slot once every slot has had one).
    void AddWorker();
    // Claims a ripe vine for a worker, asking the groups in order.
    bool CheckCanUseGrape(GrapeInfo*& grape);
    // The first slot in slot order that holds no worker, or nullptr.
    WorkerQueue* GetQueue();
    // Lets each worker waiting in a slot try to reach a truck, the one that has waited
    // longest first, so that every full basket is served in turn.
    void CheckLoadTruck();
    // The next place in the line of full baskets; a worker takes one when its basket is full.
    long long TakeWaitTicket() { return ++m_waitTickets; }
    // Whether `worker` (full, without a slot) is the longest-waiting full worker without a
    // slot: only that one may take the next free slot.
    bool IsNextForQueue(const WorkerView* worker) const;
    // Starts every vine of the field regrowing.
    void Harvest();
    // Plays the upgrade effect if the field has one.
    void UpgradeEffect();
    // The worker with index 0, or nullptr.
    WorkerView* GetFirstWorker() const;

    engine::WeakRef<engine::GameObject> field;
    std::vector<std::unique_ptr<GrapeGroup>> groupList;
    int fieldID = 0;
    std::vector<engine::WeakRef<WorkerView>> workersList;
    std::vector<std::unique_ptr<WorkerQueue>> workerQueueList;
    GrapeData::Dic dataDic;
    engine::WeakRef<engine::ParticleSystem> psUpgrade;

private:
    long long m_waitTickets = 0;
};

}  // namespace winery
