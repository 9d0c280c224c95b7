// The winery's scene controller: makes the view of each machine group on a pooled
// "Machine" object and turns the machine model's messages into view calls. The battle start
// calls Init once the battle begins (BattleMgr; tests call it directly).
#pragma once

#include <vector>

#include "core/Payload.h"
#include "core/Singleton.h"

namespace winery {

class MachineGroupView;

class MachineCtrl : public SingletonComponent<MachineCtrl> {
public:
    // Builds the view of group 0 and registers the handlers.
    void Init();
    // The view of the group with id `index`, made from the pool on first use (nullptr when
    // that group or the template is missing).
    MachineGroupView* GetMachineView(int index);
    // Registers the nine handlers (once).
    void InitMsg();
    // Unregisters them.
    void Clear() { ClearMsg(); }
    void ClearMsg();

    std::vector<MachineGroupView*> viewList;

protected:
    void OnDestroy() override { ClearMsg(); }

private:
    void OnCanUnloadGrape(Payload& p);
    void OnMachineUpgrade(Payload& p);
    void OnProductProgress(Payload& p);
    void OnProductWine(Payload& p);
    void OnDestoryTime(Payload& p);
    void OnDestoryMachine(Payload& p);
    void OnFixTime(Payload& p);
    void OnFixMachine(Payload& p);
    void OnMachineUpgradeEffect(Payload& p);

    bool m_registered = false;
};

}  // namespace winery
