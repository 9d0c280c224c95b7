// One item running along one of the press's lines: a grape from the crane into the press
// (UnloadGrapeView) or a barrel from the press to a station (WineBarrelView). Both take
// maxTime seconds at speed 1, are taken free (canUse) by the machine group view for every
// item made and advanced by it each frame, and on arrival are hidden, freed and hand their
// item over. Each kind adds where its line runs, how fast it goes and what arriving does.
// An item sets out at the moment its maker says and tells the moment it arrives, so the
// crane's grapes and the press's barrels take the same play time at any frame rate.
#pragma once

#include "engine/math/Math.h"
#include "engine/time/MidFrameStart.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace winery {

class MachineGroupView;

class LineItemView {
public:
    LineItemView(MachineGroupView* _groupView, float _maxTime) : groupView(_groupView), maxTime(_maxTime) {}
    virtual ~LineItemView() = default;

    // Re-reads the speed (and what shows it) while travelling.
    virtual void Refresh() = 0;
    // One frame of travel; on arrival the item is freed and handed over.
    void m_Update();

    engine::GameObject* go = nullptr;
    MachineGroupView* groupView = nullptr;
    bool canUse = true;
    float curTime = 0;
    float maxTime = 2;
    float speed = 1;
    float baseSpeed = 1;

protected:
    // Sets out from the start of the line at a moment `secondsAgo` seconds before the end of
    // the current frame: taken, speed read, the timer as far on as that, shown there.
    void SetOut(float secondsAgo);
    // Where the line is after `t` of its length (0 to 1).
    virtual engine::Vec3 PositionAt(float t) const = 0;
    // The item has arrived, `secondsAgo` seconds before the end of the current frame.
    virtual void Arrive(float secondsAgo) = 0;

private:
    engine::MidFrameStart m_start;
};

}  // namespace winery
