// The model of one machine level inside the machine object: its intact and broken looks,
// its juice holder and its trail. The machine group view shows one of them at a time.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace winery {

class MachineGroupView;

class MachineView {
public:
    // Binds the children "Water", "M_2", "M_Bad" and "T_1/Trail" of `_go`.
    MachineView(engine::GameObject* _go, MachineGroupView* _groupView);

    // Nothing to redraw: the model has no state of its own.
    void Refresh() {}
    // Shows or hides the trail and moves it to world height `y`.
    void ShowTrail(bool show, float y);
    // Shows the broken look instead of the intact one, or the reverse.
    void ShowBadMachine(bool show);

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    engine::Transform* trWater = nullptr;
    engine::GameObject* baseModel = nullptr;
    engine::GameObject* badModel = nullptr;
    engine::GameObject* machineTrail = nullptr;
};

}  // namespace winery
