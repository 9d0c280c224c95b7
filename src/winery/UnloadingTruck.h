// A truck as the winery sees it while its crane unloads it: the load it brings, its load
// box, emptying it and sending it on. The road's TruckView (vineyard, the layer above)
// implements it; the machine's view reaches it through MachineGroupView::truckOps.
#pragma once

namespace winery {

class UnloadingTruck {
public:
    virtual ~UnloadingTruck() = default;
    // The grapes on board.
    virtual int CurGrapeCount() const = 0;
    // Shows or hides the loading box.
    virtual void ShowBox(bool show) = 0;
    // Empties the load.
    virtual void ClearGrape() = 0;
    // Drives off, its moment `secondsAgo` seconds before the end of the current frame.
    virtual void DriveOn(float secondsAgo) = 0;
};

}  // namespace winery
