// The display of one station: the barrels that have arrived and wait for a forklift, shown
// as barrel models and a "count/capacity" label. The machine group view makes one per
// station slot; barrel items add to it and forklifts take from it.
#pragma once

#include <vector>

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace winery {

class MachineGroupView;
class StationInfo;

class StationView {
public:
    // Binds the children of `_go`, takes the model station's count (0 without one) and shows it.
    StationView(engine::GameObject* _go, MachineGroupView* _groupView, int _stationID);

    // Shows barrel model i exactly when i < count and plays the barrels' "Add".
    void ShowBarrel(int count);
    // Binds the model station if it exists by now; redraws the label and the barrels.
    void Refresh();
    // One barrel has arrived.
    void AddWine();
    // A forklift takes up to `count` barrels; `taken` gets how many it got. The model
    // station loses the same number.
    void ReduceWine(int count, int& taken);

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    int stationID = 0;
    StationInfo* stationInfo = nullptr;
    engine::Text* txtNum = nullptr;
    engine::GameObject* barrelParent = nullptr;
    engine::Animator* animBarrel = nullptr;
    int curCount = 0;
    std::vector<engine::GameObject*> barrelList;
    bool inUse = false;
    // Game time of the last pick-up by a forklift (0: never).
    double lastServed = 0;

private:
    void BindStation();
};

}  // namespace winery
