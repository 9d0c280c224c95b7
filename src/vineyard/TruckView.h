// One truck on the road: a per-frame state machine that drives the loading path into the
// vineyard, waits for a worker, is loaded, drives to the winery, waits there to be
// unloaded and drives back. It shows its grape pile and, while boosted, a speed trail.
// TruckCtrl creates and places the views; workers load them, the winery unloads them.
//
// Loading takes every full basket that waits, not one worker's: each worker that sets out
// to the truck reserves the room its basket needs (AddLoader), and while the truck has room
// left further waiting workers join in, first come first served. When the last of them has
// tipped its basket in (LoaderDone) the truck calls the waiting baskets once more and
// leaves when nobody answers: full, or with every basket that waited. It does not wait for
// baskets still being picked. With one worker's load a truck's capacity above one basket
// never counted, so the capacity stat bought nothing. The guided tour keeps to one basket a
// truck, as its hints tell.
//
// A truck keeps its pace at any frame rate: a leg that runs into the next keeps the drive
// past its end, a truck sent on mid-frame (by its loaders, by the crane) drives from that
// moment, the crane is told when it arrived, and a truck closing up on another stops a gap
// behind it rather than however far inside the gap its last frame took it.
#pragma once

#include <vector>

#include "core/PointData.h"
#include "core/TapSpeedUp.h"
#include "engine/scene/Component.h"
#include "engine/time/MidFrameStart.h"
#include "vineyard/TruckState.h"
#include "winery/UnloadingTruck.h"

namespace engine {
class BoxCollider;
class Image;
}  // namespace engine

namespace winery {

class TruckInfo;

class TruckView : public engine::Component, public UnloadingTruck, public TapSpeedUp {
public:
    // Shows the truck model `_info` (its load, capacity and speed).
    void SetData(TruckInfo* _info);
    // Places the truck at `_point`, `_dis` along the loading path at share `_progress`.
    void SetSpawn(const PointData& _point, float _dis, float _progress);
    // Recomputes the effective speed (doubled by the office's truck boost or a tap, never
    // both), the pile and the trail.
    void Refresh();
    // Drives on along the current path, as far as the road ahead (`gapAhead`, from
    // TruckCtrl::GapAhead) lets it; at its end passes to the next state, starting the next
    // path from 0 when `resetDis`.
    void Move(bool resetDis, float gapAhead);
    // Passes to the next state of the cycle, with its side effect (waiting list, unloading
    // message).
    void NextState();
    // Passes to the next state and drives on at once with the part of the frame after its
    // moment, `secondsAgo` seconds before the frame's end: a truck sent on by its loaders or
    // the crane keeps the same pace at any frame rate.
    void DriveOn(float secondsAgo) override;
    // Whether a truck this one queues behind (or another obstacle) stands within rayLength ahead.
    bool CheckRay();
    // The same, given the road's gap to the truck ahead (TruckCtrl::GapAhead): one within
    // KEEP_GAP blocks at once.
    bool Blocked(float gapAhead) const;
    // How far from the truck's position its look-ahead boxes (its colliders on the ray's
    // layer, which other trucks' rays meet) reach, at most.
    float BoxReach() const;
    // Shows or hides the loading box (the winery hides it while unloading).
    void ShowBox(bool show) override;
    // Shows the grape pile at the height of the load.
    void ShowGrape();
    // Loads up to the free room of `count` grapes; `outCount` gets what did not fit.
    void AddGrape(int count, int& outCount);
    // Empties the load.
    void ClearGrape() override;
    // Raises the pile to the height of load + `count` over `time` seconds.
    void SetGrapeAnim(int count, float time);
    // Tap boost: doubles the speed for a second; each tap restarts the second.
    void ClickSpeedUp();
    // Room not yet taken by the load or promised to a worker on its way.
    int RoomLeft() const;
    // A worker with `basket` grapes sets out to load this truck: reserves what fits of it and
    // returns the reservation.
    int AddLoader(int basket);
    // A worker finished loading (its reservation `reserved`): with nobody else loading, the
    // waiting baskets are called once more, and the truck leaves when none comes.
    void LoaderDone(int reserved, float secondsAgo = 0.0f);
    // Workers on their way to the truck or tipping into it.
    int Loaders() const { return m_loaders; }

    // The current state.
    TruckState State() const { return m_state; }
    // The grapes on board (0 without a model).
    int CurGrapeCount() const override;
    // The capacity of the model (0 without a model).
    int MaxCount() const;

    void Reflect(engine::Reflector& r) override;

    engine::GameObject* carSlider = nullptr;
    engine::Image* imgFill = nullptr;
    engine::GameObject* truckBox = nullptr;
    float curDis = 0;
    float progress = 0;
    PointData curPoint{};
    TruckInfo* truckInfo = nullptr;
    float speed = 0.5f;
    float rayLength = 0.5f;
    unsigned rayMask = 0;
    engine::GameObject* grapeTr = nullptr;
    float grapeMaxFullY = 0.4f;
    float grapeMinFullY = 0;
    engine::GameObject* trails = nullptr;

protected:
    void Awake() override;
    void Update() override;

private:
    // Pile height for a share f of the capacity (f clamped to [0, 1]).
    float PileHeight(float f) const;
    void ApplyPoint();

    TruckState m_state = TruckState::InGrape;
    std::vector<engine::BoxCollider*> m_lookAheadBoxes;
    // A drive handed the rest of this frame by DriveOn.
    engine::MidFrameStart m_driveStart;
    // While the leg just driven hands over: how long before the frame's end it ended.
    float m_legEndedAgo = 0;
    int m_loaders = 0;
    int m_reserved = 0;
};

}  // namespace winery
