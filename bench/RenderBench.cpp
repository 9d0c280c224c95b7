// A rendered frame of the window player at 540×960: the game booted past its loading
// screen plus the demo scene's lit shapes (the game's own world is still small), drawn by
// the GL renderer and shown. Run it under Xvfb for the software renderer a CI machine has:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/<dir>/RenderBench
// Without a display it draws offscreen through the same driver. Reports the median and
// 95th percentile of a whole frame and the share of it spent in game logic (everything in
// App::Tick but the render phase).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_RenderedFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    engine::WindowOptions wo;
    wo.hidden = !(display && *display);
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    engine::Renderer::SetTargetSize(w, h);

    winery::app::Options options;
    options.headless = true;
    options.store = ":memory:";
    options.resources = WINERY_RESOURCES_DIR;
    options.logLevel = "off";
    auto session = std::make_unique<winery::app::Session>(options, "");
    session->StepFrames(60 * 5);  // past the loading screen, into play
    engine::BuildDemoScene(static_cast<int>(state.range(0)));
    auto renderer = std::make_unique<engine::GlesRenderer>();
    if (!renderer->Ready()) {
        state.SkipWithError("GL shaders do not build");
        return;
    }
    engine::Renderer::Install(std::move(renderer));
    // The render phase is driven by hand below so logic and drawing are timed apart.
    engine::App::UnregisterSystem("render");

    std::vector<double> frame, logic;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::App::Tick(1.0f / 60.0f);
        const auto t1 = Clock::now();
        engine::Renderer::RenderFrame();
        window->Swap();
        const auto t2 = Clock::now();
        logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    double logicSum = 0, frameSum = 0;
    for (double v : logic) logicSum += v;
    for (double v : frame) frameSum += v;
    state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p95_ms"] = Percentile(frame, 0.95);
    state.counters["logic_p50_ms"] = Percentile(logic, 0.5);
    state.counters["logic_share_pct"] = frameSum > 0 ? 100.0 * logicSum / frameSum : 0;
    state.counters["quads"] = engine::Renderer::Current().Stats().quads;
    state.counters["meshes"] = engine::Renderer::Current().Stats().meshes;
    state.SetLabel(window->GlDescription());

    session.reset();
    engine::Renderer::Reset();
}
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
