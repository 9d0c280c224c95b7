// Fixture for the truck tests: a fresh world booted as at start-up up to the battle start
// (grape field, office, truck road from the real templates), a stand-in for the winery
// that unloads every truck that arrives, and helpers to reach the trucks.
#pragma once

#include <vector>

#include "core/LocalSave.h"
#include "core/ObjectPool.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefOffice.h"
#include "support/WorldTest.h"
#include "vineyard/BattleMgr.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckSpline.h"
#include "vineyard/TruckView.h"
#include "winery/OfficeMgr.h"

namespace winery::test {

// Stands in for the winery: takes each truck that reports CanUnloadGrape and, after
// `unloadTime` seconds, hides the box, empties it, shows the box and sends it back.
class UnloaderDouble : public engine::Component {
public:
    float unloadTime = 2;
    std::vector<TruckView*> arrived;  // every truck that reported, in order
    std::vector<int> loads;           // the load each truck brought
    bool autoUnload = true;

    void Listen() {
        Send::RegisterMsg(SendType::CanUnloadGrape, BroadcastCallBack(this, &UnloaderDouble::CanUnloadGrape));
    }
    void CanUnloadGrape(Payload& p) {
        TruckView* truck = p.at(0).As<TruckView*>();
        arrived.push_back(truck);
        loads.push_back(truck->CurGrapeCount());
        if (!m_current) {
            m_current = truck;
            m_time = 0;
            truck->ShowBox(false);
        }
    }

protected:
    void Update() override {
        if (!m_current || !autoUnload) return;
        m_time += engine::Time::DeltaTime();
        if (m_time < unloadTime) return;
        m_current->ClearGrape();
        m_current->ShowBox(true);
        m_current->NextState();
        m_current = nullptr;
    }
    void OnDestroy() override {
        if (Send::HasInstance())
            Send::UnregisterMsg(SendType::CanUnloadGrape, BroadcastCallBack(this, &UnloaderDouble::CanUnloadGrape));
    }

private:
    TruckView* m_current = nullptr;
    float m_time = 0;
};

class TruckWorld : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
    }

    // Start-up of the transport chain, then the battle start; `trucks` levels of TruckCount.
    void Boot() {
        RefDataMgr::LoadGeneric(RefGrape::cacheMap);
        RefDataMgr::LoadGeneric(RefOffice::cacheMap);
        ObjectPool::Instance().Init();
        CurrencyMgr::Instance().Init();
        GrapeMgr::Instance()->Init();
        OfficeMgr::Instance()->Init();
        unloader = engine::GameObject::Create("Unloader")->AddComponent<UnloaderDouble>();
        unloader->Listen();
        BattleMgr::Instance().Init();
        BattleMgr::Instance().StartBattle();
    }

    // Quits and starts again on the same store.
    void Restart() {
        engine::Scene::ResetActive();
        ResetAllStatics();
        Boot();
    }

    // Sets the stored level of an office stat, as if bought in an earlier run, and restarts.
    void StartWithOfficeLevel(const char* type, int level) {
        LocalSave::SetInt(std::string("0_TruckData_") + type, level);
        Restart();
    }

    static TruckCtrl* Ctrl() { return TruckCtrl::Existing(); }
    static TruckView* Truck(int i) { return Ctrl()->viewList.at(static_cast<std::size_t>(i)); }
    static OfficeGroup* Office() { return OfficeMgr::Instance()->GetOfficeGroup(0); }
    static float LoadingLength() { return Ctrl()->GetSpline(TruckPathType::Loading)->totalLength; }

    // Steps single frames until `done` holds or `seconds` pass; whether it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    UnloaderDouble* unloader = nullptr;
};

}  // namespace winery::test
