// The train standing at the winery: it hands out unloading points to the forklifts (the
// first free carriage, or the train's own position when all are reserved) and remembers
// the reservations. The battle start takes "TrainCtrl" from the "Train" pool group and
// calls Init (Build does both); the forklifts ask it for a carriage.
#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Math.h"
#include "winery/TrainCarriageView.h"

namespace winery {

class TrainCtrl : public SingletonComponent<TrainCtrl> {
public:
    // Takes the pooled "TrainCtrl" object, adds the controller if missing and initialises it.
    static TrainCtrl* Build();

    // Finds the model "Train/Train", keeps its position and makes a carriage view for every
    // direct child whose name contains "Carriage".
    void Init();
    // The first free carriage's position (and the carriage), else the train's start position
    // and nullptr. The caller reserves the carriage.
    engine::Vec3 GetTrainCarriagePos(TrainCarriageView*& carriage);
    // The train listens to no message.
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    engine::GameObject* train = nullptr;
    engine::Vec3 trainDefaultPos{};
    std::vector<std::unique_ptr<TrainCarriageView>> carriageList;
};

}  // namespace winery
