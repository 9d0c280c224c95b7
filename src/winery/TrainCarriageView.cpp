/*
 * Collects the carriage's direct children in their order; a null object leaves boxList empty.
 */
#include "winery/TrainCarriageView.h"

#include "engine/scene/GameObject.h"

namespace winery {

TrainCarriageView::TrainCarriageView(engine::GameObject* _go) : go(_go) {
    if (!go) return;
    for (engine::Transform* child : go->transform().Children()) boxList.push_back(child->gameObject());
}

}  // namespace winery
