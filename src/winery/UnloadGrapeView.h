// One grape item flying from the crane into the press along the grape line. The machine
// group view takes a free one for every item of an unloading and advances all of them.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace winery {

class MachineGroupView;

class UnloadGrapeView {
public:
    explicit UnloadGrapeView(MachineGroupView* _groupView) : groupView(_groupView) {}

    // Sets out from the start of the grape line with a random heading.
    void Use();
    // Re-reads the speed (machine boost and production speed) while travelling.
    void Refresh();
    // One frame of travel; on arrival the item is freed and the press takes the grapes.
    void m_Update();

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    bool canUse = true;
    float curTime = 0;
    float maxTime = 2;
    float speed = 1;
    float baseSpeed = 1;
};

}  // namespace winery
