// The truck road and its fleet: the three paths (loading, transport, exit), one truck view
// per truck model of office group 0, the list of trucks waiting to be loaded, and the
// office-upgrade effect and reward helicopter standing by the road. BattleMgr makes and
// initialises it at start-up and starts it when play begins; workers ask it for a truck.
#pragma once

#include <map>
#include <vector>

#include "core/Payload.h"
#include "core/PointData.h"
#include "core/Singleton.h"
#include "vineyard/Aircraft.h"
#include "vineyard/TruckState.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace winery {

class OfficeGroup;
class TruckSpline;
class TruckView;

class TruckCtrl : public SingletonComponent<TruckCtrl> {
public:
    // Finds the three paths, the office group 0, the upgrade effect and the helicopter, and
    // registers the handlers.
    void Init();
    // Registers the truck-upgrade, upgrade-effect and aircraft handlers.
    void InitMsg();
    // Unregisters them.
    void ClearMsg();
    void Clear();
    // Play starts: makes and places a view for every truck model.
    void StartBattle();

    // An office level-up or a truck boost change: views for new models, speeds refreshed.
    void TruckRefresh(Payload& payload);
    // An office upgrade was bought: plays the effect.
    void TruckUpgradeEffect(Payload& payload);
    // The reward aircraft is due: the helicopter flies in.
    void ShowAircraft(Payload& payload);
    // The reward aircraft was taken or declined: the helicopter leaves.
    void HideAircraft(Payload& payload);

    // Matches one view to each truck model, in order; `init` places new views along the
    // loading path.
    void RefreshTruck(bool init);
    // Places `view` on the loading path 0.6 behind the view made before it.
    void SetTruckDis(TruckView* view);
    // The path registered for `_type`, or nullptr.
    TruckSpline* GetSpline(TruckPathType _type) const;
    // Samples `spline` at `distance` into curPoint; `progress` gets the share (0 when there
    // is no path, curPoint then keeps its last values).
    void SetPathPoint(TruckSpline* spline, float distance, float& progress);
    // The point at `distance` along the path a truck in `state` drives on.
    PointData GetTruckPoint(TruckState state, float distance, float& progress);
    // The length of the path a truck in `state` drives on (0 for none).
    float PathLength(TruckState state) const;
    // Adds (`add`) or removes `view` from the waiting list; a newly waiting truck sends
    // CanLoadGrape.
    void AddWaitLoadTruck(TruckView* view, bool add);
    // The truck a worker at `pos` with a full basket should load: one already being loaded
    // that has room left (it fills and leaves first), else the nearest waiting truck, which
    // is moved on to Loading at once; nullptr when neither exists.
    TruckView* GetCanLoadTruck(engine::Vec3 pos);
    // Lets the workers waiting with full baskets look for a truck now (CanLoadGrape).
    void CallWaitingBaskets();
    // How far along the whole road (loading, transport, then exit path) `view` stands; an
    // unloading truck stands at the end of the transport path. Negative without all paths.
    float RoadDistance(const TruckView* view) const;
    // Whether `other` is the truck just ahead of `view` on the road, which `view` queues
    // behind; a truck met where the road crosses itself is not ahead and does not block.
    bool IsQueuedBehind(const TruckView* view, const TruckView* other) const;
    // How far along the road the nearest truck ahead of `view` stands: 0 for one side by side
    // that it queues behind, OPEN_ROAD when none is ahead (or the road is not built).
    float GapAhead(const TruckView* view) const;
    // How far a truck may drive on before it would come within KEEP_GAP of the truck ahead
    // (`gapAhead`, from GapAhead; 0 when it is within it already). A truck stops at the gap,
    // not somewhere inside it by however far a frame took it, so its queue stands alike at
    // any frame rate.
    static float RoadAhead(float gapAhead);
    static constexpr float OPEN_ROAD = 1e9f;
    // Trucks keep a truck's length of road between them, around bends too, where the
    // look-ahead ray cannot see: centre to centre, a truck (1.3 long) and as much road again.
    static constexpr float KEEP_GAP = 2.6f;
    // The first truck view, or nullptr (the tutorial follows it).
    TruckView* GetFirstTruck() const { return viewList.empty() ? nullptr : viewList.front(); }

    std::vector<TruckView*> viewList;
    OfficeGroup* curGroup = nullptr;
    std::vector<TruckView*> waitList;
    std::map<TruckPathType, TruckSpline*> splineDic;
    engine::ParticleSystem* psUpgrade = nullptr;
    engine::WeakRef<Aircraft> helicopter;
    PointData curPoint{};

protected:
    void OnDestroy() override;
};

}  // namespace winery
