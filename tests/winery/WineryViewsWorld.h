// Fixture for the winery view tests: the winery world plus the pool, the train and the
// machine controller as the battle start makes them, and a stand-in truck that the crane
// unloads through MachineGroupView::truckOps.
#pragma once

#include <functional>

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupView.h"
#include "winery/StationView.h"
#include "winery/TrainCtrl.h"
#include "winery/WineryWorld.h"

namespace winery::test {

// A truck parked at the crane: its load, whether its box shows, how often it was sent on.
class StandInTruck : public engine::Component {
public:
    int grapes = 0;
    bool boxShown = true;
    int nextStates = 0;
    // When the crane last sent it on: how long before that frame's end.
    float sentAgo = -1;
};

class WineryViewsWorld : public WineryWorld {
protected:
    void SetUp() override {
        WineryWorld::SetUp();
        BuildViews();
    }

    // The game is closed at once (as by a kill) and started again on the same store: the
    // models and the views are rebuilt from what was saved.
    void RestartViews() {
        Restart();
        BuildViews();
    }

    void BuildViews() {
        ObjectPool::Instance().Init();
        MachineGroupView::truckOps = {
            [](engine::Component* c) { return static_cast<StandInTruck*>(c)->grapes; },
            [](engine::Component* c, bool show) { static_cast<StandInTruck*>(c)->boxShown = show; },
            [](engine::Component* c) { static_cast<StandInTruck*>(c)->grapes = 0; },
            [](engine::Component* c, float secondsAgo) {
                auto* truck = static_cast<StandInTruck*>(c);
                ++truck->nextStates;
                truck->sentAgo = secondsAgo;
            }};
        train = TrainCtrl::Build();
        MachineCtrl::Instance()->Init();
        view = MachineCtrl::Instance()->GetMachineView(0);
    }

    StandInTruck* ParkTruck(int grapes) {
        auto* t = engine::GameObject::Create("Truck")->AddComponent<StandInTruck>();
        t->grapes = grapes;
        return t;
    }
    // Steps frames until `done` holds; false if `seconds` pass first.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    StationView* StationViewAt(int i) { return view->stationList.at(static_cast<std::size_t>(i)).get(); }

    TrainCtrl* train = nullptr;
    MachineGroupView* view = nullptr;
};

}  // namespace winery::test
