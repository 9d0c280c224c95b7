// Cost of one frame of play with the HUD open, without drawing: the app loop with the UI
// event system routing a finger that drags over the play field (a CtrlDrag each frame), and
// optionally a cash change that rewrites the HUD's label.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "screens/BattleWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct CameraStandIn {
    int drags = 0;
    void OnDrag(winery::Payload& p) { drags += p.at(0).As<engine::Vec2>().x > 0 ? 1 : 0; }
};

// A fresh world with the HUD open and a finger down on the play field.
void BootHud(CameraStandIn& camera) {
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
    engine::Time::Reset();
    engine::Clock::Install(std::make_unique<engine::ManualClock>(1772366400.0));
    engine::Storage::Install(std::make_unique<engine::MemoryStore>());
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    winery::UIRootTwoD::Create();
    winery::CurrencyMgr::Instance().Init();
    winery::WindowMgr::Instance().OpenWindow<winery::BattleWindow>();
    winery::Send::RegisterMsg(winery::SendType::CtrlDrag, winery::BroadcastCallBack(&camera, &CameraStandIn::OnDrag));
    engine::App::Tick(FRAME);
    engine::Input::InjectTouchDown(0, {100, 300});
    engine::App::Tick(FRAME);
}

void RunFrames(benchmark::State& state, bool cashEveryFrame) {
    CameraStandIn camera;
    BootHud(camera);
    float x = 100;
    double cash = 0;
    for (auto _ : state) {
        x = x > 400 ? 100 : x + 3;
        engine::Input::InjectTouchMove(0, {x, 300});
        if (cashEveryFrame) winery::CurrencyMgr::Instance().SetGold(cash += 1234.5);
        engine::App::Tick(FRAME);
    }
    benchmark::DoNotOptimize(camera.drags);
    state.counters["drags/frame"] = static_cast<double>(camera.drags) / static_cast<double>(state.iterations());
    engine::Input::InjectTouchUp(0, {x, 300});
    engine::App::Tick(FRAME);
    engine::Scene::ResetActive();
    winery::ResetAllStatics();
}

void BM_HudFrameDrag(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_HudFrameDrag);

void BM_HudFrameDragAndCash(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_HudFrameDragAndCash);

}  // namespace

BENCHMARK_MAIN();
