// A worker tipping its basket stands beside the truck it fills, not inside the truck's body:
// in the running game, every worker in its loading step keeps its body clear of the truck's
// chassis, cab and grape box, seen from above.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/Runner.h"
#include "app/Session.h"
#include "core/Util.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"

namespace winery::test {
namespace {

struct Footprint {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(engine::Vec3 p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    bool Overlaps(const Footprint& o) const { return minX < o.maxX && maxX > o.minX && minZ < o.maxZ && maxZ > o.minZ; }
};

// The ground a box of local half size `half` about `centre` on `t` covers.
Footprint Covered(const engine::Transform& t, engine::Vec3 centre, engine::Vec3 half) {
    Footprint f;
    for (int c = 0; c < 8; ++c)
        f.Add(t.TransformPoint({centre.x + ((c & 1) ? half.x : -half.x), centre.y + ((c & 2) ? half.y : -half.y),
                                centre.z + ((c & 4) ? half.z : -half.z)}));
    return f;
}

class WorkerAtTruckTest : public WorldTest {};

TEST_F(WorkerAtTruckTest, AWorkerTippingItsBasketStandsBesideTheTruck) {
    app::Options o;
    o.headless = true;
    o.store = ":memory:";
    o.logLevel = "off";
    app::Session session(o, WINERY_EXE);
    app::Runner runner(session);
    engine::Storage::Current().SetInt("TutorialID", 2);
    int loadsSeen = 0;
    for (int step = 0; step < 400 && loadsSeen < 2; ++step) {
        runner.HandleLine(R"({"cmd":"advance","seconds":0.5})");
        for (WorkerView* worker : engine::Scene::Active().FindObjectsOfType<WorkerView>()) {
            if (worker->State() != WorkerState::Loading || !worker->targetTruck) continue;
            const auto* body = worker->gameObject()->GetComponent<engine::BoxCollider>();
            ASSERT_TRUE(body);
            const Footprint standing = Covered(worker->transform(), body->center, body->size * 0.5f);
            // The truck's drawn parts are unit cubes scaled to shape.
            for (const char* part : {"Truck/Chassis", "Truck/Cab", "Truck/Truck_box/BoxMesh"}) {
                auto* go = Util::GetChildControl<engine::GameObject>(worker->targetTruck, part);
                ASSERT_TRUE(go) << part;
                EXPECT_FALSE(standing.Overlaps(Covered(go->transform(), {}, {0.5f, 0.5f, 0.5f})))
                    << "a worker tipping its basket stands inside the truck's " << part << " at "
                    << worker->transform().Position().x << "," << worker->transform().Position().z;
            }
            ++loadsSeen;
            // One look per load: wait for this worker to finish.
            while (worker->State() == WorkerState::Loading) runner.HandleLine(R"({"cmd":"advance","seconds":0.5})");
        }
    }
    EXPECT_GE(loadsSeen, 2) << "too few loads seen";
}

}  // namespace
}  // namespace winery::test
