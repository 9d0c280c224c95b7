// One forklift of the winery: a state machine that picks a station with barrels,
// drives there, loads for 5 s, drives to a free train carriage, unloads for 5 s and sells
// the barrels, then heads for the next station or back to its parking place. The machine
// group view creates and refreshes the forklifts; the camera's tap calls ClickSpeedUp.
// Each frame's time is spent state by state (its agent is moved by it, not by itself): a
// state that ends mid-frame hands the rest of the frame to the next, so a round takes the
// same time at any frame rate.
//
// The barrels on the fork are saved under "{0}_{1}_CurForkliftWine" (int, 0 by default; {0}:
// machine group id, {1}: forklift index), like a worker's basket, and not while the base
// tutorial runs. A forklift that starts with barrels on its fork (the game was closed
// between loading and selling) drives them to the train first.
//
// At the train a forklift stops on the stations' side of its carriage, `trainStop` from the
// carriage's centre (1.3 back along z): the fork and its barrels reach 0.75 ahead of the
// forklift's centre and a wagon is 0.4 deep on each side of its centre, so the fork stops
// short of the wagon's side instead of driving into the wagon.
#pragma once

#include "core/EnumNames.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "core/TapSpeedUp.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class NavAgent;
class ParticleSystem;
class Text;
}  // namespace engine

namespace winery {

enum class ForkliftState { Idle = 0, ToStation = 1, Loading = 2, ToTrain = 3, Unloading = 4, ToSpawn = 5 };

class MachineGroupView;
class StationView;
class TrainCarriageView;

class ForkliftView : public engine::Component, public TapSpeedUp {
public:
    static constexpr const char* CUR_FORKLIFT_WINE_KEY = "{0}_{1}_CurForkliftWine";

    // Binds the owner, the index and the parts; hides the label and trail; refreshes.
    void Init(MachineGroupView* group, int _index);
    // Re-reads the speed (stat, ad boost or tap) and the capacity.
    void Refresh();
    // Barrel model i on the fork is shown exactly when i < curCount.
    void ShowBox();
    // Parks at `pos`.
    void SetSpawn(engine::Vec3 pos);
    // Leaves the current state for the next one.
    void NextState();
    // In a travelling state: on arrival turns to the target and moves on.
    void Move();
    // Shows the loading bar at `progress`.
    void ShowProgress(float progress);
    // Tap boost: double speed for a second after the last tap.
    void ClickSpeedUp();

    // Sets the barrels on the fork and saves them (not during the base tutorial).
    void SetCurCount(int value);

    // The current state.
    ForkliftState State() const { return m_state; }
    // The owner (nullptr before Init).
    MachineGroupView* GroupView() const { return groupView; }

    void Reflect(engine::Reflector& r) override;

    MachineGroupView* groupView = nullptr;
    int index = 0;
    engine::NavAgent* m_agent = nullptr;
    engine::Animator* m_anim = nullptr;
    float curTime = 0;
    float idleTime = 2;
    float loadingTime = 5;
    float unloadingTime = 5;
    float speed = 0.5f;
    // Where the forklift stops, from the carriage's centre (see the header).
    engine::Vec3 trainStop{0, 0, -1.3f};
    std::vector<engine::GameObject*> boxList;
    StationView* targetStation = nullptr;
    engine::GameObject* carSlider = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Vec3 targetPos{};
    engine::ParticleSystem* psCash = nullptr;
    int capacity = 4;
    int curCount = 0;
    TrainCarriageView* carriageView = nullptr;
    engine::GameObject* gainTr = nullptr;
    engine::Text* txtGain = nullptr;
    engine::RoutineHandle coDelay;
    engine::Vec3 spawnPos{};
    engine::GameObject* trails = nullptr;

protected:
    void Update() override;

private:
    // Most state steps one frame can take; the rest of a longer frame is dropped.
    static constexpr int MAX_STEPS_A_FRAME = 8;

    // Spends up to `left` seconds of the frame in the current state and returns how many
    // it used: fewer when the state ended and the rest belongs to the next.
    float Step(float left);
    // A timed state (idle, loading, unloading): counts curTime towards `total`.
    float Pause(float left, float total);
    // Reserves `station` and sets out for it.
    void HeadForStation(StationView* station);
    // Reserves a free carriage (or takes the train's own place) and sets out for it.
    void HeadForTrain();

    ForkliftState m_state = ForkliftState::Idle;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::ForkliftState, {winery::ForkliftState::Idle, "Idle"},
                  {winery::ForkliftState::ToStation, "ToStation"}, {winery::ForkliftState::Loading, "Loading"},
                  {winery::ForkliftState::ToTrain, "ToTrain"}, {winery::ForkliftState::Unloading, "Unloading"},
                  {winery::ForkliftState::ToSpawn, "ToSpawn"});
