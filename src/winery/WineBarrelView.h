// One barrel item running from the press to a station along that station's product line.
// The machine group view takes a free one for every barrel made and advances all of them.
#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace winery {

class MachineGroupView;

class WineBarrelView {
public:
    explicit WineBarrelView(MachineGroupView* _groupView) : groupView(_groupView) {}

    // Sets out along the line of station `station`.
    void Use(int station);
    // Re-reads the speed and the trail (machine boost only).
    void Refresh();
    // One frame of travel; on arrival the item is freed and the station gains the barrel.
    void m_Update();

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    bool canUse = true;
    float curTime = 0;
    float maxTime = 6;
    float speed = 1;
    float baseSpeed = 1;
    int stationID = 0;
    engine::GameObject* trails = nullptr;
};

}  // namespace winery
