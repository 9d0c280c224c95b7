// The scene side of one machine group: the crane that unloads trucks, the grape items that
// fly into the press, the juice level, the production bar, the barrel items that run to the
// stations, the station displays, the breakdown tips and the forklifts. MachineCtrl makes it
// on the pooled "Machine" object and relays the machine model's messages to it.
//
// The truck being unloaded is reached through `truckOps` (the road's trucks, as UnloadingTruck, by default;
// tests install a stand-in). The guide's hints are not advanced from here: the tutorial's
// guide window is not part of the game yet.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/MidFrameStart.h"
#include "winery/ProduceAnimEvent.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace winery {

class ForkliftView;
class MachineGroup;
class MachineGroupUI;
class MachineView;
class ProductLineView;
class StationView;
class UnloadGrapeView;
class WineBarrelView;

// What the crane does to the truck it unloads.
struct UnloadTruckOps {
    std::function<int(engine::Component*)> grapeCount;
    std::function<void(engine::Component*, bool)> showBox;
    std::function<void(engine::Component*)> clearGrape;
    // Sends it on, `secondsAgo` seconds before the end of the current frame.
    std::function<void(engine::Component*, float)> driveOn;
};

class MachineGroupView : public engine::Component {
public:
    MachineGroupView();
    ~MachineGroupView() override;

    // The operations used on unloaded trucks (TruckView by default).
    static UnloadTruckOps truckOps;
    // The operations on the road's TruckView.
    static UnloadTruckOps TruckViewOps();

    // Binds the model and the children, builds the machine models, stations, lines, tip
    // and forklifts, and draws the juice level half a second later.
    void Init(MachineGroup* group);
    // Shows the model of machine level `lv` and the stations that level has.
    void ShowMachine(int lv);
    // After an upgrade or boost change: machine model, stations, items and forklifts.
    void Refresh();
    // A truck waits at the crane: remembers it and starts the crane at the moment it arrived,
    // `secondsAgo` seconds before the end of the current frame.
    void UnloadTruck(engine::Component* truck, float secondsAgo = 0.0f);
    // One crane animation event.
    void AnimatorEvent(ProductAnimType type);
    // The first free grape item, or a new one.
    UnloadGrapeView* GetGrape();
    // The first free barrel item, or a new one.
    WineBarrelView* GetWine();
    // Where a grape item is at `progress` of the grape line.
    engine::Vec3 GetGrapePos(float progress);
    // Where a barrel item is at `progress` of station `station`'s line (zero without a line).
    engine::Vec3 GetWinePos(int station, float progress);
    // A grape item reached the press `secondsAgo` seconds before the end of the current frame:
    // the pending load enters the machine, juice rises.
    void ShowGrapeEffect(float secondsAgo = 0.0f);
    // Redraws the juice level; `add` while an unloading's items arrive.
    void ShowGrape(bool add);
    // Production bar fill.
    void ProductProgress(float progress);
    // A barrel was made for `station`: a barrel item sets out along its line.
    void ProductWine(int station, float secondsAgo = 0.0f);
    // A barrel item reached `station`.
    void AddWine(int station);
    // The machine broke: after the camera move, the broken look.
    void DestoryMachine();
    // The machine was repaired.
    void FixMachine();
    // Plays the upgrade effect.
    void UpgradeEffect();
    // Overflow splash on breakdown; nothing to show.
    void ShowBreakWater(bool) {}
    // The station a free forklift should serve: among those with barrels waiting and no
    // forklift assigned, the fullest, and of equally full ones the one served longest ago
    // (then the first); nullptr when none. Taking the first with any barrel left a later
    // station full while forklifts drove off with part loads from the first.
    StationView* FindForkliftTarget();
    // As many forklifts as the ForkliftCount level, all refreshed.
    void RefreshForklift();
    // The first forklift, or nullptr.
    ForkliftView* GetFirstForklift() const;
    // The truck being unloaded, or nullptr.
    engine::Component* TargetTruck() const { return targetTruck.Get(); }

    MachineGroup* m_group = nullptr;
    engine::GameObject* crane = nullptr;
    engine::Animator* animCrane = nullptr;
    ProduceAnimEvent* animEvent = nullptr;
    engine::Image* imgFill = nullptr;
    std::vector<std::unique_ptr<MachineView>> machineList;
    std::vector<std::unique_ptr<StationView>> stationList;
    std::vector<std::unique_ptr<ProductLineView>> lineList;
    MachineView* curMachine = nullptr;
    std::unique_ptr<ProductLineView> grapeLine;
    engine::WeakRef<engine::Component> targetTruck;
    bool spawnGrape = false;
    float spawnTime = 0;
    float maxSpawnTime = 0.5f;
    // The grapes' beat, handed the rest of the frame by the crane's event.
    engine::MidFrameStart m_spawnStart;
    std::vector<std::unique_ptr<UnloadGrapeView>> grapeList;
    float curTime = 0;
    float maxTime = 10;
    std::vector<std::unique_ptr<WineBarrelView>> wineList;
    engine::GameObject* forkliftPoint = nullptr;
    std::vector<ForkliftView*> forkliftList;
    int curGrapeCount = 0;
    int useGrapeCount = 0;
    int maxWaterGrape = 5;
    float waterProgress = 0;
    float lastWaterProgress = 0;
    engine::GameObject* waterParent = nullptr;
    engine::GameObject* grapeWater = nullptr;
    float grapeMaxFullY = 0.55f;
    float grapeMinFullY = 0.275f;
    engine::ParticleSystem* psGrape = nullptr;
    engine::ParticleSystem* psDestory = nullptr;
    MachineGroupUI* m_UI = nullptr;
    engine::GameObject* dropletParent = nullptr;
    std::vector<engine::ParticleSystem*> psDroplets;
    engine::ParticleSystem* psUpgrade = nullptr;
    engine::ParticleSystem* psWater = nullptr;
    engine::ParticleSystem* psWaterExtra = nullptr;
    // The pending grapes of an unloading live in the model (MachineGroup::UnloadGrapeCount),
    // which saves them.
    int curWater = 0;
    int maxWater = 175;

protected:
    void Update() override;
};

}  // namespace winery
