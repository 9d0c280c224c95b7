// Vehicles keep clear of what stands on the estate, played in the real game: forklifts that
// deliver barrels all the while never reach into a wagon of the train, and the reward
// helicopter neither lands on nor flies over a building, nor is it drawn over one in the
// upright or the sideways view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Send.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "rewards/HelicopterProxy.h"
#include "screens/CameraCtrl.h"
#include "support/InProcessGame.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/StationView.h"
#include "winery/TrainCtrl.h"

namespace winery::test {
namespace {

// The corners of every shown box mesh under `go` (each mesh a unit box scaled by its object).
std::vector<engine::Vec3> MeshCorners(const engine::GameObject* go) {
    std::vector<engine::Vec3> out;
    for (const engine::MeshRenderer* m : go->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mat4& w = m->transform().LocalToWorld();
        // The three low bits of c choose the sign along x, y and z: c = 5 (binary 101) gives (0.5,
        // -0.5, 0.5).
        for (int c = 0; c < 8; ++c)
            out.push_back(w.MultiplyPoint({(c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f}));
    }
    return out;
}

// Whether the ground shadows (x, z) of two point sets overlap along every axis given: for
// shapes whose edges all run along those axes, exactly whether they overlap.
bool OverlapOnGround(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b,
                     const std::vector<engine::Vec3>& axes, float margin = 0.0f) {
    // Both sets are projected on the axis as intervals, and a single axis with a gap proves them
    // apart. The limits start inverted, so an empty set counts as overlapping nothing.
    for (const engine::Vec3 axis : axes) {
        float aLo = 1e9f, aHi = -1e9f, bLo = 1e9f, bHi = -1e9f;
        for (const engine::Vec3 p : a)
            aLo = std::min(aLo, p.x * axis.x + p.z * axis.z), aHi = std::max(aHi, p.x * axis.x + p.z * axis.z);
        for (const engine::Vec3 p : b)
            bLo = std::min(bLo, p.x * axis.x + p.z * axis.z), bHi = std::max(bHi, p.x * axis.x + p.z * axis.z);
        // Intervals that just touch count as apart. A positive margin demands a gap of at least
        // that width: with 0.5, ends at 3 and 3.4 still overlap.
        if (aHi + margin <= bLo || bHi + margin <= aLo) return false;
    }
    return true;
}

// An upright rectangle in screen pixels. It starts inverted, so a box that has taken in no point
// overlaps nothing; shared edges do not count either.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes the rectangle around the projected corners. It can be larger than the drawn shape, so an
// overlap may be reported a little early but is not missed for that reason.
ScreenBox SeenBox(const engine::Camera* cam, const std::vector<engine::Vec3>& points) {
    ScreenBox b;
    for (const engine::Vec3 p : points) {
        const engine::Vec3 s = cam->WorldToScreenPoint(p);
        b.x0 = std::min(b.x0, s.x), b.y0 = std::min(b.y0, s.y), b.x1 = std::max(b.x1, s.x), b.y1 = std::max(b.y1, s.y);
    }
    return b;
}

class VehicleClearanceTest : public InProcessGameTest {
protected:
    // Calls WorldTest::SetUp directly and boots the game itself, then plays one second before the
    // test body looks anything up.
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
        Do(R"({"cmd":"advance","seconds":1})");
    }
    static MachineGroupView* Press() { return MachineCtrl::Instance()->GetMachineView(0); }
};

TEST_F(VehicleClearanceTest, ForkliftsStopShortOfTheWagons) {
    MachineGroupView* press = Press();
    TrainCtrl* train = TrainCtrl::Existing();
    ASSERT_TRUE(press && train);
    ASSERT_FALSE(train->carriageList.empty());
    // Three forklifts, so that every wagon is served.
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    MachineData* count = group->GetData(MachineDataType::ForkliftCount);
    while (!count->IsMax()) count->LvUp(true);
    // The levels were raised on the data, so the view is told to bring its forklifts in line. The
    // list must keep this length afterwards, since wasUnloading is sized from it.
    press->RefreshForklift();
    ASSERT_EQ(press->forkliftList.size(), 3u);
    // Wagon corners are taken once, before the loop, so the forklifts are measured against where
    // the train stands now.
    std::vector<std::vector<engine::Vec3>> wagons;
    for (const auto& c : train->carriageList) wagons.push_back(MeshCorners(c->go));

    int unloads = 0;
    std::vector<bool> wasUnloading(press->forkliftList.size(), false);
    // Two minutes at 60 frames a second.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        for (const auto& s : press->stationList)
            if (s->curCount < 8) {
                // Topping up from below 8 to 12 keeps barrels waiting at the stations, so the
                // forklifts do not run out of work.
                s->curCount = 12;
                s->Refresh();
            }
        Step();
        for (std::size_t i = 0; i < press->forkliftList.size(); ++i) {
            ForkliftView* f = press->forkliftList[i];
            const engine::Vec3 fwd = f->transform().Forward(), right = f->transform().Right();
            const std::vector<engine::Vec3> body = MeshCorners(f->gameObject());
            // The world axes serve the wagon edges and fwd and right those of the forklift, so a
            // turned forklift is tested by its real outline and not by a wider upright box.
            for (std::size_t w = 0; w < wagons.size(); ++w)
                ASSERT_FALSE(OverlapOnGround(body, wagons[w], {{1, 0, 0}, {0, 0, 1}, fwd, right}))
                    << "forklift " << i << " reaches into wagon " << w << " at " << frame / 60.0f << " s, at ("
                    << f->transform().Position().x << ", " << f->transform().Position().z << ")";
            const bool unloading = f->State() == ForkliftState::Unloading;
            // Counts the change into Unloading, not the frames spent in it: a stop of 40 frames
            // adds 1.
            unloads += unloading && !wasUnloading[i];
            wasUnloading[i] = unloading;
        }
    }
    // Without this the clearance check would also pass with forklifts that stand still.
    EXPECT_GE(unloads, 6) << "the forklifts delivered all the while";
}

// The buildings of the estate: the press house with its crane and stations, the office, the
// vineyard's vines and the train.
std::vector<std::pair<std::string, std::vector<engine::Vec3>>> Buildings() {
    // The office and the vineyard are added just when they are found. The caller's demand for at
    // least 4 entries therefore fails the test if one is absent, instead of quietly checking less.
    std::vector<std::pair<std::string, std::vector<engine::Vec3>>> out;
    out.emplace_back("press house", MeshCorners(MachineCtrl::Instance()->GetMachineView(0)->gameObject()));
    TruckCtrl* trucks = TruckCtrl::Instance();
    if (engine::Transform* office = trucks->transform().Find("Office"))
        out.emplace_back("office", MeshCorners(office->gameObject()));
    out.emplace_back("train", MeshCorners(TrainCtrl::Existing()->gameObject()));
    if (const GrapeField* field = GrapeMgr::Instance()->GetGrapeField(0))
        if (const engine::GameObject* vines = field->field.Get()) out.emplace_back("vineyard", MeshCorners(vines));
    return out;
}

TEST_F(VehicleClearanceTest, TheHelicopterLandsOnAClearPadAndIsNeverDrawnOverABuilding) {
    HelicopterProxy* heli = dynamic_cast<HelicopterProxy*>(TruckCtrl::Instance()->helicopter.Get());
    ASSERT_TRUE(heli && heli->model);
    CameraCtrl* cam = CameraCtrl::Instance();
    const auto buildings = Buildings();
    ASSERT_GE(buildings.size(), 4u);
    // One upright shape, 540 × 960, and one sideways, 2532 × 1170.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{844 * 3, 390 * 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Screen::SetSize(w, h);
        Step();  // the camera frames the estate for this shape
        const engine::Camera* camera = cam->m_camera;
        ASSERT_NE(camera, nullptr);
        // The boxes on screen depend on the camera, so they are worked out again for each shape
        // after the step above.
        std::vector<ScreenBox> seen;
        for (const auto& b : buildings) seen.push_back(SeenBox(camera, b.second));
        int samples = 0;
        // A failed ASSERT inside a lambda leaves just the lambda. The flight loops therefore ask
        // HasFatalFailure after calling it.
        const auto check = [&](const char* phase) {
            const std::vector<engine::Vec3> body = MeshCorners(heli->model);
            // An empty body would overlap nothing and let the checks below pass.
            ASSERT_FALSE(body.empty());
            const ScreenBox drawn = SeenBox(camera, body);
            for (std::size_t i = 0; i < buildings.size(); ++i) {
                // Two axes suffice for a strict check: they compare the upright rectangle around
                // the helicopter, which is no smaller than its turned outline.
                ASSERT_FALSE(OverlapOnGround(body, buildings[i].second, {{1, 0, 0}, {0, 0, 1}}))
                    << phase << ": over the " << buildings[i].first;
                ASSERT_FALSE(drawn.Overlaps(seen[i])) << phase << ": drawn over the " << buildings[i].first;
            }
            ++samples;
        };
        Send::SendMsg(SendType::ShowAircraft);
        // Gives the flight at most 5 s, 300 frames, to land; the assertion after the loop tells a
        // landing from a timeout.
        for (int frame = 0; frame < 60 * 5 && !heli->Landed(); ++frame) {
            Step();
            check("flying in");
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(heli->Landed());
        check("landed");
        Send::SendMsg(SendType::HideAircraft);
        for (int frame = 0; frame < 60 * 5 && heli->model->ActiveSelf(); ++frame) {
            // Checked before the step, while the loop condition has just shown the model to be
            // active. The step may hide it, and a hidden model has no place in the check.
            check("leaving");
            if (HasFatalFailure()) return;
            Step();
        }
        EXPECT_FALSE(heli->model->ActiveSelf());
        // Flying in, standing and leaving can give at most 300 + 1 + 300 samples. More than 400
        // shows that the flight was really followed and did not end at once.
        EXPECT_GT(samples, 400);
    }
}

}  // namespace
}  // namespace winery::test
