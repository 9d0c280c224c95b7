// One grape item flying from the crane into the press along the grape line (a LineItemView
// of 2 seconds). The machine group view takes a free one for every item of an unloading and
// advances all of them; on arrival the press takes the grapes.
#pragma once

#include "winery/LineItemView.h"

namespace winery {

class UnloadGrapeView : public LineItemView {
public:
    explicit UnloadGrapeView(MachineGroupView* _groupView) : LineItemView(_groupView, 2) {}

    // Sets out from the start of the grape line with a random heading, `secondsAgo` seconds
    // before the end of the current frame.
    void Use(float secondsAgo);
    // Re-reads the speed (machine boost and production speed) while travelling.
    void Refresh() override;

protected:
    engine::Vec3 PositionAt(float t) const override;
    void Arrive(float secondsAgo) override;
};

}  // namespace winery
