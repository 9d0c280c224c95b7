// A rendered frame of the window player at 540×960: the whole game scene (the default world
// and the stress world of GameScene.h) in battle, drawn by the GL renderer and shown. Run it
// under Xvfb for the software renderer a CI machine has:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/<dir>/RenderBench
// Without a display it draws offscreen through the same driver. Reports the median and
// 95th percentile of a whole frame and of the game logic in it (everything in App::Tick;
// the render phase is driven by hand so the two are timed apart), the medians of building
// and submitting the draw (and of the part of it that builds the frame on the CPU before the
// GL calls, and of the part spent inside the draw calls, where a software rasteriser does its
// geometry work before it returns) and of the swap, and the renderer's own counters of a frame (draw
// calls, vertices shaded, state changes, uploads). Each scene runs with the batched draw
// (instanced where the context can) and, for comparison in the same run, with the moving
// meshes streamed and with the plain per-mesh path (one draw and its uniforms per mesh).
// BM_HiddenWindow runs the window player's own loop on a minimised window for a few seconds
// and counts the frames drawn (none should be), the game time it kept and the CPU it used.
// With WINERY_BENCH_SHOTS=DIR each rendered benchmark writes its last frame to DIR.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GameScene.h"
#include "engine/platform/App.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace {

using Clock = std::chrono::steady_clock;

// The UI's share of the fill (quads' area over the screen's, and how many draw nothing) and
// the world's vertex load (the software rasteriser shades vertices on the calling thread).
struct UiFill {
    double coverSum = 0;
    double invisibleSum = 0;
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
        for (const auto& m : view.meshes)
            if (m.shape == engine::PrimitiveShape::Sphere) g_uiFill.spheresSum += 1;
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

// Sums of the renderer's counters over the timed frames.
struct Counters {
    double drawCalls = 0, vertices = 0, stateChanges = 0, uploads = 0, uploadBytes = 0, settled = 0, moving = 0,
           culled = 0;
    void Add(const engine::RenderStats& s) {
        drawCalls += s.drawCalls;
        vertices += static_cast<double>(s.vertices);
        stateChanges += s.stateChanges;
        uploads += s.bufferUploads;
        uploadBytes += static_cast<double>(s.uploadBytes);
        settled += s.settledMeshes;
        moving += s.movingMeshes;
        culled += s.culledMeshes;
    }
};

void BM_RenderedFrame(benchmark::State& state, bench::World kind, engine::DrawPath path) {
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
    auto renderer = std::make_unique<engine::GlesRenderer>(engine::Window::GetProcAddress);
    if (!renderer->Ready()) {
        state.SkipWithError("GL shaders do not build");
        return;
    }
    renderer->SetDrawPath(path);
    engine::GlesRenderer* gl = renderer.get();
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
        // Play on with drawing until what stays put has settled into static chunks, as it has
        // by the end of the loading screen in a real start.
        for (std::int64_t i = 0; i <= engine::WorldBatcher::SETTLE_FRAMES + 30; ++i) {
            engine::App::Tick(bench::GameWorld::FRAME);
            engine::Renderer::RenderFrame();
            window->Swap();
        }
        g_uiFill = {};
        Counters counters;
        std::vector<double> frame, logic, draw, build, swap, inside, own;
        for (auto* v : {&frame, &logic, &draw, &build, &swap, &inside, &own}) v->reserve(1024);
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
            build.push_back(engine::Renderer::LastBuildSeconds() * 1e3);
            swap.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
            inside.push_back(engine::Renderer::Current().Stats().drawCallSeconds * 1e3);
            own.push_back(draw.back() - inside.back());
            frame.push_back(std::chrono::duration<double, std::milli>(t3 - t0).count());
            counters.Add(engine::Renderer::Current().Stats());
        }
        double logicSum = 0, frameSum = 0;
        for (double v : logic) logicSum += v;
        for (double v : frame) frameSum += v;
        state.counters["frame_p50_ms"] = Percentile(frame, 0.5);
        state.counters["frame_p95_ms"] = Percentile(frame, 0.95);
        state.counters["logic_p50_ms"] = Percentile(logic, 0.5);
        state.counters["logic_p95_ms"] = Percentile(logic, 0.95);
        state.counters["draw_p50_ms"] = Percentile(draw, 0.5);
        state.counters["build_p50_ms"] = Percentile(build, 0.5);
        state.counters["drawcall_p50_ms"] = Percentile(inside, 0.5);
        state.counters["own_p50_ms"] = Percentile(own, 0.5);
        state.counters["swap_p50_ms"] = Percentile(swap, 0.5);
        state.counters["logic_share_pct"] = frameSum > 0 ? 100.0 * logicSum / frameSum : 0;
        const double n = static_cast<double>(std::max(1L, g_uiFill.frames));
        state.counters["ui_screens"] = g_uiFill.coverSum / n;
        state.counters["ui_invisible"] = g_uiFill.invisibleSum / n;
        state.counters["spheres"] = g_uiFill.spheresSum / n;
        const double frames = static_cast<double>(std::max<std::size_t>(1, frame.size()));
        state.counters["draw_calls"] = counters.drawCalls / frames;
        state.counters["vertices"] = counters.vertices / frames;
        state.counters["state_changes"] = counters.stateChanges / frames;
        state.counters["uploads"] = counters.uploads / frames;
        state.counters["upload_kib"] = counters.uploadBytes / frames / 1024.0;
        state.counters["settled_meshes"] = counters.settled / frames;
        state.counters["moving_meshes"] = counters.moving / frames;
        state.counters["culled_meshes"] = counters.culled / frames;
        state.counters["instanced"] = gl->ActiveDrawPath() == engine::DrawPath::Instanced ? 1 : 0;
        state.counters["quads"] = engine::Renderer::Current().Stats().quads;
        state.counters["meshes"] = engine::Renderer::Current().Stats().meshes;
        bench::GameWorld::Report(state);
        state.SetLabel(window->GlDescription());
        if (const char* shots = std::getenv("WINERY_BENCH_SHOTS")) {
            std::string shotError;
            const char* pathName = path == engine::DrawPath::Instanced  ? "instanced"
                                   : path == engine::DrawPath::Streamed ? "streamed"
                                                                        : "per-mesh";
            const std::string file = std::string(shots) + "/" + (kind == bench::World::Stress ? "stress" : "default") +
                                     "-" + pathName + ".png";
            if (!engine::Renderer::Screenshot(file, shotError)) state.SkipWithError(shotError.c_str());
        }
    }
    engine::Renderer::Reset();
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_HiddenWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    engine::WindowOptions wo;
    wo.hidden = !(display && *display);
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = std::make_unique<engine::GlesRenderer>(engine::Window::GetProcAddress);
    if (!renderer->Ready()) {
        state.SkipWithError("GL shaders do not build");
        return;
    }
    engine::Renderer::Install(std::move(renderer));
    {
        // Booted without drawing (the boot's fast frames would leave the rasteriser a backlog
        // that it works off while the window is hidden), then drawn and shown a few times.
        bench::GameWorld world(bench::World::Default, 5);
        if (!world.Ok()) {
            state.SkipWithError(world.Error().c_str());
            engine::Renderer::Reset();
            return;
        }
        engine::App::RegisterSystem(engine::FramePhase::Render, "render", [] { engine::Renderer::RenderFrame(); });
        engine::WindowPlayer player(*window);
        for (int i = 0; i < 3; ++i) player.Frame(bench::GameWorld::FRAME);
        for (auto _ : state) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = window->Id();
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            SDL_PushEvent(&e);
            const long long drawn = engine::Renderer::Current().Stats().frames;
            const double game = engine::Time::GameTime(), cpu = CpuSeconds();
            const std::int64_t frames = engine::Time::FrameCount();
            const auto wall = Clock::now();
            engine::PlayerOptions run;
            run.quitAfter = 5.0;
            player.Run(run);
            const double wallSeconds = std::chrono::duration<double>(Clock::now() - wall).count();
            state.counters["hidden_frames_drawn"] =
                static_cast<double>(engine::Renderer::Current().Stats().frames - drawn);
            state.counters["hidden_logic_frames"] = static_cast<double>(engine::Time::FrameCount() - frames);
            state.counters["hidden_game_s"] = engine::Time::GameTime() - game;
            state.counters["hidden_wall_s"] = wallSeconds;
            state.counters["hidden_cpu_per_s"] = wallSeconds > 0 ? (CpuSeconds() - cpu) / wallSeconds : 0;
        }
    }
    engine::Renderer::Reset();
}
BENCHMARK_CAPTURE(BM_RenderedFrame, GameDefault, bench::World::Default, engine::DrawPath::Instanced)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderedFrame, GameStress, bench::World::Stress, engine::DrawPath::Instanced)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderedFrame, GameStressStreamed, bench::World::Stress, engine::DrawPath::Streamed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderedFrame, GameDefaultPerMesh, bench::World::Default, engine::DrawPath::PerMesh)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(BM_RenderedFrame, GameStressPerMesh, bench::World::Stress, engine::DrawPath::PerMesh)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_HiddenWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
