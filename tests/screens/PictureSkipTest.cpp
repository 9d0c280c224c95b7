// What exists only for the picture (particles, turning wheels, the roof cut-away, the name
// plates' placement) does no work in a run that draws nothing, and when drawing starts again
// (a window shown again) the first frame drawn already holds the picture a run that drew all
// along would: roofs cut for the zoom, plates over the buildings as they stand now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "model/CurrencyMgr.h"
#include "screens/BuildingLabels.h"
#include "screens/CameraCtrl.h"
#include "screens/RoofCutaway.h"
#include "support/InProcessGame.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"
#include "winery/WineBarrelView.h"

namespace winery::test {
namespace {

// The picture's own state: which roofs draw, where the plates and badges stand and show.
struct Picture {
    std::vector<bool> roofs;
    std::vector<engine::Vec3> plates;
    std::vector<bool> shown;
    bool operator==(const Picture&) const = default;
};

class PictureSkipTest : public InProcessGameTest {
protected:
    void Frames(int n) { Do(R"({"cmd":"frames","n":)" + std::to_string(n) + "}"); }
    static std::vector<engine::MeshRenderer*> Roofs() {
        std::vector<engine::MeshRenderer*> out;
        for (engine::MeshRenderer* m : engine::MeshRenderer::All())
            if (m->gameObject()->GetScene() == &engine::Scene::Active() && !m->DestroyQueued() &&
                m->gameObject()->ActiveInHierarchy() && m->gameObject()->Name() == "Roof")
                out.push_back(m);
        return out;
    }
    static Picture Take() {
        Picture p;
        for (engine::MeshRenderer* roof : Roofs()) p.roofs.push_back(roof->Enabled());
        const auto* labels = engine::Scene::Active().FindObjectOfType<BuildingLabels>();
        for (engine::Transform* sign : labels->transform().Children()) {
            p.plates.push_back(sign->Position());
            p.shown.push_back(sign->gameObject()->ActiveSelf());
        }
        return p;
    }
    static void Zoom(float size) { CameraCtrl::Existing()->m_camera->orthographicSize = size; }
    // Barrels on their way from the press whose shown place is not where their timers are.
    static int MisplacedBarrels(int& travelling) {
        MachineGroupView* view = MachineCtrl::Existing()->viewList.front();
        int misplaced = 0;
        travelling = 0;
        for (const auto& barrel : view->wineList) {
            if (barrel->canUse || !barrel->go) continue;
            ++travelling;
            const engine::Vec3 shown = barrel->go->transform().Position();
            const engine::Vec3 due = view->GetWinePos(barrel->stationID, barrel->curTime / barrel->maxTime);
            misplaced += (shown - due).Length() > 1e-3f;
        }
        return misplaced;
    }
};

TEST_F(PictureSkipTest, ARunThatDrawsNothingMakesNoParticlesAndCutsNoRoof) {
    Boot();
    Do(R"({"cmd":"advance","seconds":5})");
    ASSERT_FALSE(Roofs().empty());
    Zoom(CameraCtrl::CAMERA_MIN_ORTHSIZE);
    CurrencyMgr::Instance().SetGold(1e9);
    MachineMgr::Instance().GetMachineGroup(0)->GetData(MachineDataType::ProductSpeed)->LvUp(false);  // sparks
    const long long sold = MachineMgr::Instance().GetMachineGroup(0)->saleCount;
    Do(R"({"cmd":"advance","seconds":240})");
    for (const engine::ParticleSystem* fx : engine::ParticleSystem::AllActive()) EXPECT_EQ(fx->ParticleCount(), 0);
    for (engine::MeshRenderer* roof : Roofs()) EXPECT_TRUE(roof->Enabled()) << "no cut-away without a picture";
    EXPECT_GT(MachineMgr::Instance().GetMachineGroup(0)->saleCount, sold) << "the game itself plays on";
}

TEST_F(PictureSkipTest, TheFirstFrameDrawnAgainHoldsThePictureOfARunThatDrewAllAlong) {
    Boot(true, true);
    Do(R"({"cmd":"advance","seconds":5})");
    CurrencyMgr::Instance().SetGold(1e12);
    Frames(2);
    const Picture before = Take();
    ASSERT_FALSE(before.roofs.empty());
    // Hidden (a minimised window): zoomed in, and the press house rebuilt at its next level.
    engine::App::SetVisible(false);
    Zoom(CameraCtrl::CAMERA_MIN_ORTHSIZE);
    MachineMgr::Instance().GetMachineGroup(0)->GetData(MachineDataType::MachineLv)->LvUp(false);
    Do(R"({"cmd":"advance","seconds":10})");
    EXPECT_EQ(Take().roofs, before.roofs) << "nothing of the picture changes while hidden";
    engine::App::SetVisible(true);
    Frames(1);
    const Picture first = Take();
    for (bool drawn : first.roofs) EXPECT_FALSE(drawn) << "zoomed in, every roof is cut away at once";
    Frames(2 * RoofCutaway::LOOKUP_FRAMES);
    EXPECT_EQ(first, Take()) << "the first frame drawn already stood as the picture goes on";
}

// Barrels leave the press while nothing is drawn; the first frame drawn shows each where its
// timer has it, not where it stood when drawing stopped.
TEST_F(PictureSkipTest, TheFirstFrameDrawnAgainShowsEveryBarrelWhereItIs) {
    Boot(true, true);
    Do(R"({"cmd":"advance","seconds":5})");
    engine::App::SetVisible(false);
    int travelling = 0;
    for (int s = 0; s < 600 && travelling < 2; ++s) {
        Do(R"({"cmd":"advance","seconds":1})");
        MisplacedBarrels(travelling);
    }
    ASSERT_GE(travelling, 2) << "no barrel left the press in ten minutes";
    Frames(2);
    engine::App::SetVisible(true);
    Frames(1);
    EXPECT_EQ(MisplacedBarrels(travelling), 0) << "a barrel shows where it stood when drawing stopped";
}

}  // namespace
}  // namespace winery::test
