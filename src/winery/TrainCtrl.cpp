/*
 * Builds the list of carriages from the train model and hands out the first free one. Init has to
 * run before a position is asked for, since it fills both the list and the fallback position.
 */
#include "winery/TrainCtrl.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(TrainCtrl);

TrainCtrl* TrainCtrl::Build() {
    engine::GameObject* go = ObjectPool::Instance().Get("Train", "TrainCtrl", false);
    if (!go) return nullptr;
    TrainCtrl* ctrl = Util::AddMissingComponent<TrainCtrl>(go);
    ctrl->Init();
    return ctrl;
}

void TrainCtrl::Init() {
    train = Util::GetChildControl<engine::GameObject>(this, "Train/Train");
    // A repeated Init must not list carriages twice. Clearing destroys the old views, so carriage
    // pointers handed out before are invalid afterwards.
    carriageList.clear();
    if (!train) return;
    trainDefaultPos = train->transform().Position();
    for (engine::Transform* child : train->transform().Children())
        if (child->gameObject()->Name().find("Carriage") != std::string::npos)
            carriageList.push_back(std::make_unique<TrainCarriageView>(child->gameObject()));
}

engine::Vec3 TrainCtrl::GetTrainCarriagePos(TrainCarriageView*& carriage) {
    // Nothing is reserved here: until the caller calls Use(true), the next query returns the same
    // carriage.
    for (auto& c : carriageList)
        if (!c->inUse && c->go) {
            carriage = c.get();
            return c->go->transform().Position();
        }
    carriage = nullptr;
    return trainDefaultPos;
}

}  // namespace winery
