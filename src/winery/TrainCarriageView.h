// One carriage of the train: the point where a forklift unloads, and whether a forklift has
// reserved it. TrainCtrl makes one per carriage child of the train model.
#pragma once

#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace winery {

class TrainCarriageView {
public:
    // Binds `_go` and collects its direct children.
    explicit TrainCarriageView(engine::GameObject* _go);

    // Reserves (true) or frees (false) the carriage.
    void Use(bool use) { inUse = use; }

    engine::GameObject* go = nullptr;
    bool inUse = false;
    std::vector<engine::GameObject*> boxList;
};

}  // namespace winery
