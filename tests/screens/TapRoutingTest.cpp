// Where a tap goes, in the running game at its start view after a minute of play: to what
// is drawn on top at that point, the HUD first, then the nearest actor, then the building.
// Each row names a point (a HUD control's centre, or where the camera sees a world object)
// and what must receive a tap there; the actors' rows also tap 20 pixels off their centre,
// inside the smallest tap area an actor has.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Session.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Graphic.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/UIRoot.h"
#include "screens/CameraCtrl.h"
#include "support/InProcessGame.h"
#include "support/RunWinery.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/TrainCarriageView.h"
#include "winery/TrainCtrl.h"

namespace winery::test {
namespace {

class TapRoutingTest : public InProcessGameTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Boot();
        // By now the workers are out, a truck is on the road, a forklift has been at work and
        // the helicopter's free cash is on offer.
        Do("{\"cmd\":\"advance\",\"seconds\":" + std::to_string(WarmUpSeconds()) + "}");
    }
    virtual int WarmUpSeconds() const { return 75; }
    void ExpectEverySpotComesClearOfTheHud();

    // Where the game camera sees the centre of the first active collider tagged `tag`.
    static std::optional<engine::Vec2> Seen(const std::string& tag) {
        engine::Collider* c = engine::Collider::FindTagged(tag);
        CameraCtrl* cam = CameraCtrl::Instance();
        if (!c || !cam || !cam->m_camera) return std::nullopt;
        const engine::Vec3 p = cam->m_camera->WorldToScreenPoint(c->transform().TransformPoint(c->center));
        return engine::Vec2{p.x, p.y};
    }
    // A worker picking in the vineyard, seen where the camera's ray meets the vineyard's box
    // before the worker's own: play on until one stands there.
    std::optional<engine::Vec2> WorkerInsideVineyard() {
        CameraCtrl* cam = CameraCtrl::Instance();
        if (!cam || !cam->m_camera) return std::nullopt;
        for (int tries = 0; tries < 240; ++tries) {
            for (engine::Collider* c : engine::Collider::All()) {
                engine::GameObject* go = c->gameObject();
                if (!go || go->Tag() != "Worker" || !c->IsActiveAndEnabled() || !go->ActiveInHierarchy()) continue;
                const engine::Vec3 p = cam->m_camera->WorldToScreenPoint(c->transform().TransformPoint(c->center));
                if (p.x < 0 || p.x > 540 || p.y < 0 || p.y > 960) continue;
                const engine::Ray ray = engine::Physics::ScreenPointToRay(*cam->m_camera, {p.x, p.y});
                const auto hit = engine::Physics::Raycast(ray, cam->rayLength, cam->rayMask);
                if (hit && hit->gameObject && hit->gameObject->Tag() == "Grape") return engine::Vec2{p.x, p.y};
            }
            Do(R"({"cmd":"advance","seconds":0.25})");
        }
        return std::nullopt;
    }
    // The centre of a shown HUD widget.
    static std::optional<engine::Vec2> Hud(const std::string& path) {
        BaseWindow* hud = WindowMgr::Instance().GetWindow("BattleWindow");
        if (!hud) return std::nullopt;
        engine::Transform* t = hud->transform().Find(path);
        if (!t || !t->gameObject()->ActiveInHierarchy()) return std::nullopt;
        return engine::UISystem::ScreenRectOf(t->gameObject()).Center();
    }
    // What took the tap: an opened window, or the actor whose tap boost started.
    std::string Receiver(const std::vector<std::string>& windowsBefore) {
        for (const std::string& w : WindowMgr::Instance().openList)
            if (std::find(windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end()) return w;
        for (auto* v : engine::Scene::Active().FindObjectsOfType<WorkerView>())
            if (v->clickSpeedUp) return "Worker";
        for (auto* v : engine::Scene::Active().FindObjectsOfType<TruckView>())
            if (v->clickSpeedUp) return "Truck";
        for (auto* v : engine::Scene::Active().FindObjectsOfType<ForkliftView>())
            if (v->clickSpeedUp) return "Forklift";
        return "nothing";
    }
    std::string TapAndSee(engine::Vec2 p) {
        const std::vector<std::string> before = WindowMgr::Instance().openList;
        Do("{\"cmd\":\"tap\",\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}");
        const std::string got = Receiver(before);
        // Back to the bare HUD: close what opened and let the tap boosts run out.
        for (const std::string& w : std::vector<std::string>(WindowMgr::Instance().openList))
            if (w != "BattleWindow") WindowMgr::Instance().CloseWindow(w);
        Do(R"({"cmd":"advance","seconds":1.5})");
        return got;
    }
};

TEST_F(TapRoutingTest, ATapGoesToWhatIsDrawnOnTopThere) {
    struct Row {
        std::string where;
        std::function<std::optional<engine::Vec2>()> point;
        std::string receiver;
        bool actor;
    };
    const std::vector<Row> rows = {
        {"the vineyard", [] { return Seen("Grape"); }, "GrapeUpgradeWindow", false},
        {"the office", [] { return Seen("Office"); }, "OfficeUpgradeWindow", false},
        {"the press house", [] { return Seen("Machine"); }, "MachineUpgradeWindow", false},
        {"a worker", [] { return Seen("Worker"); }, "Worker", true},
        {"a truck", [] { return Seen("Truck"); }, "Truck", true},
        {"a forklift", [] { return Seen("Forklift"); }, "Forklift", true},
        {"the x2 button", [] { return Hud("Root/btnDoubleRV"); }, "DoubleRVWindow", false},
        {"the machine offer", [] { return Hud("Root/AD_Up/Content/MachineUp"); }, "ADUpWindow", false},
        {"the helicopter's free cash", [] { return Hud("Root/AD_Up/Aircraft"); }, "FlyRewardWindow", false},
    };
    for (const Row& row : rows) {
        const auto p = row.point();
        ASSERT_TRUE(p) << row.where << " is not on show";
        EXPECT_TRUE(p->x >= 0 && p->x <= 540 && p->y >= 0 && p->y <= 960) << row.where << " is off screen";
        EXPECT_EQ(TapAndSee(*p), row.receiver) << "a tap on " << row.where << " at " << p->x << "," << p->y;
        if (!row.actor) continue;
        // The actor has moved on a little; aim where it is now, 20 pixels off its centre on
        // the side towards the middle of the screen (an actor near the edge has no room beyond).
        const auto q = row.point();
        ASSERT_TRUE(q);
        const engine::Vec2 beside{q->x > 270 ? -20.0f : 20.0f, 0};
        EXPECT_EQ(TapAndSee(*q + beside), row.receiver) << "beside " << row.where;
    }
}

// Zoomed in at any size, the player can pan every tappable spot of the estate (each building's
// box, its centre and the middle of each corner, and where each actor stands now) out from
// under the HUD: some pan the drag allows puts the spot on screen, clear of every HUD widget
// by half the smallest tap area, and a tap there reaches the world rather than the HUD.
void TapRoutingTest::ExpectEverySpotComesClearOfTheHud() {
    CameraCtrl* cam = CameraCtrl::Instance();
    ASSERT_TRUE(cam && cam->m_camera);
    BaseWindow* hud = WindowMgr::Instance().GetWindow("BattleWindow");
    ASSERT_TRUE(hud);
    std::vector<engine::ScreenRect> covered;
    for (engine::Graphic* g : hud->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
        engine::GameObject* go = g->gameObject();
        // The full-screen tap catcher passes taps to the world; the sale pop-up is passing feedback.
        if (!go->ActiveInHierarchy() || go->Name() == "etCtrl" || go->Name() == "SalePopup" ||
            (go->transform().Parent() && go->transform().Parent()->gameObject()->Name() == "SalePopup"))
            continue;
        covered.push_back(engine::UISystem::ScreenRectOf(go));
    }
    ASSERT_FALSE(covered.empty());
    struct Spot {
        std::string what;
        engine::Vec3 world;
    };
    std::vector<Spot> spots;
    for (engine::Collider* c : engine::Collider::All()) {
        engine::GameObject* go = c->gameObject();
        if (!go || !c->IsActiveAndEnabled() || !go->ActiveInHierarchy() || !(cam->rayMask & (1u << c->Layer())))
            continue;
        spots.push_back({go->Tag() + " " + go->Name(), c->transform().TransformPoint(c->center)});
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c);
        if (!box || go->Tag() == "Worker" || go->Tag() == "Truck" || go->Tag() == "Forklift") continue;
        for (int corner = 0; corner < 4; ++corner) {
            const engine::Vec3 local{c->center.x + ((corner & 1) ? 0.25f : -0.25f) * box->size.x, c->center.y,
                                     c->center.z + ((corner & 2) ? 0.25f : -0.25f) * box->size.z};
            spots.push_back({go->Tag() + " " + go->Name() + " corner " + std::to_string(corner),
                             c->transform().TransformPoint(local)});
        }
    }
    // The train's carriages, where the forklifts unload and a sale shows.
    ASSERT_TRUE(TrainCtrl::Existing());
    for (const auto& carriage : TrainCtrl::Existing()->carriageList)
        if (carriage && carriage->go) spots.push_back({"train carriage " + carriage->go->Name(), carriage->go->transform().Position()});
    ASSERT_GE(spots.size(), 6u);
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float pad = CameraCtrl::MinTapPixels() * 0.5f;
    auto clear = [&](engine::Vec2 p) {
        if (p.x < pad || p.x > w - pad || p.y < pad || p.y > h - pad) return false;
        for (const engine::ScreenRect& r : covered)
            if (p.x > r.Min().x - pad && p.x < r.Max().x + pad && p.y > r.Min().y - pad && p.y < r.Max().y + pad)
                return false;
        return true;
    };
    const engine::Vec3 home = cam->transform().Position();
    const float startSize = cam->m_camera->orthographicSize;
    for (const float size : {2.0f, 4.5f, cam->MaxOrthSize()}) {
        cam->m_camera->orthographicSize = size;
        // Ask for camera places over a wide grid; the pan limits clamp each to what a drag allows.
        std::vector<bool> found(spots.size(), false);
        std::vector<engine::Vec2> where(spots.size());
        for (float gx = -45; gx <= 35; gx += 0.5f)
            for (float gz = -50; gz <= 30; gz += 0.5f) {
                cam->transform().SetPosition(cam->ClampPan({gx, home.y, gz}));
                for (size_t i = 0; i < spots.size(); ++i) {
                    if (found[i]) continue;
                    const engine::Vec3 s = cam->m_camera->WorldToScreenPoint(spots[i].world);
                    if (!clear({s.x, s.y})) continue;
                    found[i] = true;
                    where[i] = {s.x, s.y};
                }
            }
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_TRUE(found[i]) << "at size " << size << " no pan brings " << spots[i].what
                                  << " out from under the HUD";
        }
        // A tap at a clear point is not stopped by the HUD.
        for (size_t i = 0; i < spots.size(); ++i) {
            if (!found[i]) continue;
            engine::GameObject* top = engine::UISystem::Raycast(where[i]);
            EXPECT_TRUE(!top || top->Name() == "etCtrl") << spots[i].what << " at " << where[i].x << "," << where[i].y
                                                         << " is under " << top->Name();
        }
    }
    cam->m_camera->orthographicSize = startSize;
    cam->transform().SetPosition(home);
    cam->targetPos = home;
}

TEST_F(TapRoutingTest, AtEveryZoomAPanBringsEveryTappableSpotOutFromUnderTheHud) {
    ExpectEverySpotComesClearOfTheHud();
}

// The first minute, while the workers pick inside the vineyard's tap box: the ray through a
// picking worker meets the vineyard's box before the worker, yet the tap speeds the worker up.
class TapRoutingInTheFieldTest : public TapRoutingTest {
protected:
    int WarmUpSeconds() const override { return 3; }
};

TEST_F(TapRoutingInTheFieldTest, AWorkerPickingInTheVineyardTakesTheTapFromTheVineyard) {
    const auto p = WorkerInsideVineyard();
    ASSERT_TRUE(p) << "no worker was seen inside the vineyard's tap box";
    EXPECT_EQ(TapAndSee(*p), "Worker") << "a tap on a picking worker at " << p->x << "," << p->y;
    const auto q = WorkerInsideVineyard();
    ASSERT_TRUE(q);
    EXPECT_EQ(TapAndSee(*q + engine::Vec2{20, 0}), "Worker") << "beside a picking worker";
}

// The automation's tapObject aims as a player would: a worker standing on the vineyard's
// centre takes a tap there, so the tap lands on a free part of the vineyard and opens its
// window instead of speeding the worker up.
TEST_F(TapRoutingInTheFieldTest, TapObjectReachesTheVineyardPastAWorkerOnItsCentre) {
    Do(R"({"cmd":"advance","seconds":5})");  // the loading screen has gone
    engine::Collider* field = engine::Collider::FindTagged("Grape");
    ASSERT_TRUE(field);
    const engine::Vec3 centre = field->transform().TransformPoint(field->center);
    engine::GameObject* worker = nullptr;
    for (engine::Collider* c : engine::Collider::All())
        if (c->gameObject() && c->gameObject()->Tag() == "Worker" && c->IsActiveAndEnabled()) worker = c->gameObject();
    ASSERT_TRUE(worker) << "no worker out";
    worker->transform().SetPosition(centre);
    const auto seen = Seen("Grape");
    ASSERT_TRUE(seen);
    ASSERT_EQ(CameraCtrl::Instance()->PickTapTarget(*seen), worker) << "the worker does not cover the centre";
    const nlohmann::json tap = Do(R"({"cmd":"tapObject","tag":"Grape"})");
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("GrapeUpgradeWindow")) << tap.dump();
}

}  // namespace
}  // namespace winery::test
