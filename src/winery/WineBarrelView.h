// One barrel item running from the press to a station along that station's product line (a
// LineItemView of 6 seconds). The machine group view takes a free one for every barrel made
// and advances all of them; on arrival the station gains the barrel.
#pragma once

#include "winery/LineItemView.h"

namespace winery {

class WineBarrelView : public LineItemView {
public:
    explicit WineBarrelView(MachineGroupView* _groupView) : LineItemView(_groupView, 6) {}

    // Sets out along the line of station `station`, `secondsAgo` seconds before the end of the
    // current frame.
    void Use(int station, float secondsAgo);
    // Re-reads the speed and the trail (machine boost only).
    void Refresh() override;

    int stationID = 0;
    engine::GameObject* trails = nullptr;

protected:
    engine::Vec3 PositionAt(float t) const override;
    void Arrive(float secondsAgo) override;
};

}  // namespace winery
