// Fixture for the winery tests: a fresh world with the office and machine tables loaded,
// office group 0 and machine group 0 built as at start-up and the machine advanced every
// frame as in a battle; also records bus messages and restarts on the same store.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/Payload.h"
#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "progression/TutorialMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "support/WorldTest.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeMgr.h"

namespace winery::test {

// Advances the machine groups each frame, as Launch does during a battle.
class MachineDriver : public engine::Component {
protected:
    void Update() override { MachineMgr::Instance().m_Update(); }
};

// Every message of the given types, in the order sent, with its payload.
class BusRecorder {
public:
    explicit BusRecorder(std::vector<SendType> types) : m_types(std::move(types)) {
        for (SendType t : m_types)
            Send::RegisterMsg(t, BroadcastCallBack(this, "Record", [this, t](Payload& p) { sent.emplace_back(t, p); }));
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    // The messages of one type.
    std::vector<Payload> Of(SendType t) const {
        std::vector<Payload> out;
        for (const auto& [type, p] : sent)
            if (type == t) out.push_back(p);
        return out;
    }
    std::vector<std::pair<SendType, Payload>> sent;

private:
    std::vector<SendType> m_types;
};

class WineryWorld : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
    }

    void Boot(bool loadTables = true) {
        if (loadTables) {
            RefDataMgr::LoadGeneric(RefOffice::cacheMap);
            RefDataMgr::LoadGeneric(RefMachine::cacheMap);
        }
        CurrencyMgr::Instance().Init();
        OfficeMgr::Instance()->Init();
        MachineMgr::Instance().Init();
        engine::GameObject::Create("MachineDriver")->AddComponent<MachineDriver>();
        // Play without the tutorial (its step stands the machine still until a battle starts).
        TutorialMgr::baseTutorialState = BaseTutorialState::None;
    }

    // Quits and starts again on the same store: scene and singletons are rebuilt.
    void Restart() {
        engine::Scene::ResetActive();
        ResetAllStatics();
        Boot();
    }

    static MachineGroup* Machine() { return MachineMgr::Instance().GetMachineGroup(0); }
    static OfficeGroup* Office() { return OfficeMgr::Instance()->GetOfficeGroup(0); }
    static StationInfo* Station(int i) { return Machine()->GetStation(i); }
    // Raises the machine level to `level` for free, as the upgrade window would.
    static void SetMachineLevel(int level) {
        MachineData* lv = Machine()->GetData(MachineDataType::MachineLv);
        while (lv->Lv() < level) lv->LvUp(true);
    }
};

}  // namespace winery::test
