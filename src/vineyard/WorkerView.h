// One field hand of the vineyard: a state machine that claims ripe vines, runs to them and
// picks them until its basket is full, then walks to a free queue slot and waits for a
// truck. Each frame's time is spent state by state (its agent is moved by it, not by
// itself): a state that ends mid-frame hands the rest of the frame to the next, so a worker
// keeps the same pace at any frame rate. It shows its basket, a work bar and, while tapped, a speed trail.
// GrapeField creates and refreshes the workers; the camera's tap calls ClickSpeedUp.
// A waiting worker takes a truck from TruckCtrl (one being loaded with room first, else the
// nearest waiting one); several workers load one truck together (see TruckView).
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "core/TapSpeedUp.h"
#include "engine/scene/Component.h"
#include "vineyard/WorkerState.h"

namespace engine {
class Animator;
class Image;
class NavAgent;
class ParticleSystem;
}  // namespace engine

namespace winery {

class GrapeField;
class GrapeInfo;
class TruckView;
class WorkerQueue;

class WorkerView : public engine::Component, public TapSpeedUp {
public:
    static constexpr const char* CUR_WORKER_GRAPE_COUNT = "{0}_{1}_CurWorkerGrape";
    // A walk ends this close to its destination; the last of it is walked in the next state.
    static constexpr float ARRIVED = 0.1f;

    // Binds the worker to its field under worker index `_index`, finds its parts, reads its
    // stored basket and refreshes it.
    void Init(GrapeField* _field, int _index);
    // Recomputes the speeds, the work rate and the basket capacity from the field's stats.
    void Refresh();
    // Tap boost: doubles speed and work rate for a second; each tap restarts the second.
    void ClickSpeedUp();
    // Claims a ripe vine and sets out to it; nothing when none is free.
    void CheckTargetGrape();
    // Tries to reach a truck waiting to be loaded; false when the worker cannot or none waits.
    bool CheckLoadTruck();
    // On arrival at the destination (within ARRIVED of it): turns to the target and enters
    // `nextState`.
    void Move(WorkerState nextState);
    // Shows the basket grapes, the bar and its colour for the basket count.
    void ShowGrape();
    // Shows the bar moving from the basket count towards the count after the work.
    void ShowProgress(float progress);
    // Whether the basket holds its capacity.
    bool IsFull() const { return m_curWorkerGrapeCount >= maxGrapeCount; }
    // Sends a grape from the basket to the truck every spawnTime of the `seconds` spent loading.
    void SpawnGrapeToTruck(float seconds);

    // Grapes in the basket.
    int CurWorkerGrapeCount() const { return m_curWorkerGrapeCount; }
    // Sets the basket count, clamped to [0, maxGrapeCount], and saves it (not during the tutorial).
    void SetCurWorkerGrapeCount(int value);
    // The current state.
    WorkerState State() const { return m_state; }
    // The owning field (nullptr before Init).
    GrapeField* Field() const { return m_field; }

    void Reflect(engine::Reflector& r) override;

    int index = 0;
    GrapeInfo* targetGrape = nullptr;
    float curTime = 0;
    float idleTime = 1.5f;
    float gatherTime = 8;
    float loadTime = 8;
    engine::GameObject* m_slider = nullptr;
    engine::Image* imgFill = nullptr;
    engine::ParticleSystem* psGrape = nullptr;
    TruckView* targetTruck = nullptr;
    engine::Vec3 targetPos{};
    float speedProfit = 1;
    float baseSpeed = 0.25f;
    float runSpeed = 0.5f;
    engine::GameObject* grapeTr = nullptr;
    float grapeMaxFullY = 0.075f;
    float grapeMinFullY = -0.03f;
    int maxGrapeCount = 0;
    int perGrape = 5;
    engine::Vec3 spawnPos{};
    WorkerQueue* curQueue = nullptr;
    engine::GameObject* trails = nullptr;
    float curSpawnTime = 0;
    float spawnTime = 0.25f;
    // The worker's place in the line of full baskets (GrapeField); 0 while it is not in line.
    long long waitTicket = 0;
    // Truck loads this worker has made since the game started (not saved).
    int loadCount = 0;

protected:
    void Update() override;

private:
    // Most state steps one frame can take; the rest of a longer frame is dropped.
    static constexpr int MAX_STEPS_A_FRAME = 8;

    // Spends up to `left` seconds of the frame in the current state and returns how many
    // it used: fewer when the state ended and the rest belongs to the next.
    float Step(float left);
    // The idle or waiting pause: counts towards idleTime.
    float Wait(float left);
    // Picking or loading: fills the work bar towards `total` at the work rate.
    float Work(float left, float total);
    // Walking: enters `nextState` on arrival.
    float Walk(float left, WorkerState nextState);
    // After an idle pause: a vine to pick while the basket has room, else a queue slot.
    void LookForWork();
    bool Reached() const;
    void Arrive(WorkerState nextState);
    void SetAnim(const char* name, bool value) const;
    // With a full basket: takes its place in line if it has none; the first free slot when
    // its turn has come, else nullptr.
    WorkerQueue* QueueInTurn();
    void GatherEnd();
    // The basket is tipped in, `secondsAgo` seconds before the end of the current frame.
    void LoadingEnd(float secondsAgo);
    // The truck controller's nearest truck waiting to be loaded; none until trucks exist.
    TruckView* GetCanLoadTruck() const;
    // The truck's box that flying grapes aim at; none until trucks exist.
    engine::GameObject* TargetTruckBox() const;
    // How far on +z from the target truck's box the worker stands to tip its basket.
    float TruckSideOffset() const;

    GrapeField* m_field = nullptr;
    engine::NavAgent* m_agent = nullptr;
    engine::Animator* m_anim = nullptr;
    WorkerState m_state = WorkerState::Idle;
    int m_curWorkerGrapeCount = 0;
    // The room of targetTruck this worker's basket holds a claim on.
    int m_reserved = 0;
};

}  // namespace winery
