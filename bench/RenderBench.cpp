// A rendered frame of the window player at 540×960: the whole game scene (the default world
// and the stress world of GameScene.h) in battle, drawn by the GL renderer and shown. Run it
// under Xvfb for the software renderer a CI machine has:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/<dir>/RenderBench
// Without a display it draws offscreen through the same driver. Reports the median and
// 95th percentile of a whole frame and of the game logic in it (everything in App::Tick;
// the render phase is driven by hand so the two are timed apart), and the medians of
// building and submitting the draw and of the swap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The UI's share of the fill (quads' area over the screen's, and how many draw nothing) and
// the world's vertex load (the software rasteriser shades vertices on the calling thread).
struct UiFill {
    double coverSum = 0;
    double invisibleSum = 0;
    double verticesSum = 0;
    double spheresSum = 0;
    long frames = 0;
};
UiFill g_uiFill;

void MeasureUiFill(engine::FrameDesc& frame) {
    const double screen = static_cast<double>(frame.width) * static_cast<double>(frame.height);
    if (screen <= 0) return;
    double area = 0;
    int invisible = 0;
    for (const engine::UiQuad& q : frame.ui) {
        area += std::abs(static_cast<double>(q.x1 - q.x0) * static_cast<double>(q.y1 - q.y0));
        if (q.color.a <= 0) ++invisible;
    }
    for (const auto& view : frame.views)
        for (const auto& m : view.meshes) {
            g_uiFill.verticesSum += static_cast<double>(engine::PrimitiveMesh(m.shape).vertices.size());
            if (m.shape == engine::PrimitiveShape::Sphere) g_uiFill.spheresSum += 1;
        }
    g_uiFill.coverSum += area / screen;
    g_uiFill.invisibleSum += invisible;
    ++g_uiFill.frames;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_RenderedFrame(benchmark::State& state, bench::World kind) {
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
    auto renderer = std::make_unique<engine::GlesRenderer>();
    if (!renderer->Ready()) {
        state.SkipWithError("GL shaders do not build");
        return;
    }
    engine::Renderer::Install(std::move(renderer));
    // After the widgets' collector, so it sees every quad of the frame.
    engine::Renderer::AddUiCollector(MeasureUiFill);
    g_uiFill = {};
    {
        // Unregisters the render phase, which is driven by hand below.
        bench::GameWorld world(kind, 60);
        if (!world.Ok()) {
            state.SkipWithError(world.Error().c_str());
            engine::Renderer::Reset();
            return;
        }
        std::vector<double> frame, logic, draw, swap;
        for (auto* v : {&frame, &logic, &draw, &swap}) v->reserve(1024);
        for (auto _ : state) {
            const auto t0 = Clock::now();
            engine::App::Tick(bench::GameWorld::FRAME);
            const auto t1 = Clock::now();
            engine::Renderer::RenderFrame();
            const auto t2 = Clock::now();
            window->Swap();
            const auto t3 = Clock::now();
            logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            swap.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
            frame.push_back(std::chrono::duration<double, std::milli>(t3 - t0).count());
        }
        double logicSum = 0, frameSum = 0;
        for (double v : logic) logicSum += v;
        for (double v : frame) frameSum += v;
        state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
        state.counters["frame_p95_ms"] = Percentile(frame, 0.95);
        state.counters["logic_p50_ms"] = Percentile(logic, 0.5);
        state.counters["logic_p95_ms"] = Percentile(logic, 0.95);
        state.counters["draw_p50_ms"] = Percentile(draw, 0.5);
        state.counters["swap_p50_ms"] = Percentile(swap, 0.5);
        state.counters["logic_share_pct"] = frameSum > 0 ? 100.0 * logicSum / frameSum : 0;
        const double n = static_cast<double>(std::max(1L, g_uiFill.frames));
        state.counters["ui_screens"] = g_uiFill.coverSum / n;
        state.counters["ui_invisible"] = g_uiFill.invisibleSum / n;
        state.counters["vertices"] = g_uiFill.verticesSum / n;
        state.counters["spheres"] = g_uiFill.spheresSum / n;
        state.counters["quads"] = engine::Renderer::Current().Stats().quads;
        state.counters["meshes"] = engine::Renderer::Current().Stats().meshes;
        bench::GameWorld::Report(state);
        state.SetLabel(window->GlDescription());
    }
    engine::Renderer::Reset();
}
BENCHMARK_CAPTURE(BM_RenderedFrame, GameDefault, bench::World::Default)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderedFrame, GameStress, bench::World::Stress)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
