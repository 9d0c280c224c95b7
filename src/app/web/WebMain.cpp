// Entry point of the browser build: the same game as the window player, on the page's
// canvas. Opens the SDL2 window (the canvas) with a WebGL context, sound, the game
// session with its save in the page's IndexedDB, and runs the window player's loop on the
// page's animation frames (engine/platform/web). The page reaches the game through
// winery_command: one line of the headless runner's JSON protocol in, one answer out, so
// its script (and the browser tests) can read the game's state and drive it.
//
// Arguments come from the page (its query string, see web/pre.js); the save defaults to
// /save/save.db, the resources to /resources (packaged with the build), and the log and
// the analytics journal stay in memory.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Session.h"
#include "core/GameStateMgr.h"
#include "engine/audio/Audio.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/platform/web/WebPage.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"

namespace {

constexpr std::size_t FRAME_SAMPLES = 600;

struct Game {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::WindowPlayer> player;
    std::unique_ptr<winery::app::Session> session;
    std::unique_ptr<winery::app::Runner> runner;
    long long frames = 0;
    bool loaded = false;
    // The time of the last frames' work (logic, drawing, GL calls), in milliseconds.
    std::vector<double> frameMs = std::vector<double>(FRAME_SAMPLES, 0.0);
};
// Lives for the whole page: main returns to the browser while the game goes on.
Game& TheGame() {
    static Game game;
    return game;
}

void RegisterPlatformCommand() {
    winery::app::Runner::AddCommand("platform", [](winery::app::Runner&, const nlohmann::json&) {
        Game& g = TheGame();
        int w = 0, h = 0;
        g.window->DrawableSize(w, h);
        const auto save = engine::web::CurrentSaveStatus();
        const std::size_t n = static_cast<std::size_t>(std::min<long long>(g.frames, FRAME_SAMPLES));
        std::vector<double> recent(g.frameMs.begin(), g.frameMs.begin() + static_cast<std::ptrdiff_t>(n));
        std::sort(recent.begin(), recent.end());
        auto at = [&](double q) {
            return recent.empty() ? 0.0 : recent[static_cast<std::size_t>(q * (recent.size() - 1))];
        };
        return nlohmann::json{{"ok", true},
                              {"gl", g.window->GlDescription()},
                              {"drawable", {w, h}},
                              {"screen", {engine::Screen::Width(), engine::Screen::Height()}},
                              {"frames", g.frames},
                              {"frameMs", {{"samples", n}, {"median", at(0.5)}, {"p95", at(0.95)}}},
                              {"save",
                               {{"writes", save.writes},
                                {"durable", save.durable},
                                {"failedFlushes", save.failedFlushes},
                                {"loaded", save.loaded},
                                {"owner", save.owner},
                                {"lastError", save.lastError}}}};
    });
}

// The protocol's fixed steps run without drawing, as in headless runs (drawing thousands
// of frames at the phone's resolution would take minutes); the next animation frame draws.
void StepUndrawn(winery::app::Runner& r, long long frames) {
    engine::App::UnregisterSystem("render");
    r.GetSession().StepFrames(frames);
    engine::App::RegisterSystem(engine::FramePhase::Render, "render", [] { engine::Renderer::RenderFrame(); });
}

void RegisterStepCommands() {
    winery::app::Runner::AddCommand("advance", [](winery::app::Runner& r, const nlohmann::json& cmd) {
        const double seconds = winery::app::Runner::NumberArg(cmd, "seconds", 0, 7 * 24 * 3600.0);
        const long long frames = std::llround(seconds * r.GetSession().Opts().fps);
        StepUndrawn(r, frames);
        return nlohmann::json{{"ok", true}, {"frames", frames}};
    });
    winery::app::Runner::AddCommand("frames", [](winery::app::Runner& r, const nlohmann::json& cmd) {
        const double n = winery::app::Runner::NumberArg(cmd, "n", 0, 1.0e8);
        if (n != std::floor(n)) throw winery::app::CommandError("n must be a whole number");
        StepUndrawn(r, static_cast<long long>(n));
        return nlohmann::json{{"ok", true}};
    });
}

void Frame() {
    Game& g = TheGame();
    const double start = emscripten_get_now();
    g.player->LoopFrame();
    g.frameMs[static_cast<std::size_t>(g.frames % FRAME_SAMPLES)] = emscripten_get_now() - start;
    if (++g.frames == 1) engine::web::MarkTime("winery-first-frame");
    if (!g.loaded && winery::GameStateMgr::Instance().curState == winery::GameState::Battle) {
        g.loaded = true;
        engine::web::MarkTime("winery-loaded");
    }
}

}  // namespace

extern "C" {
// One line of the automation protocol; the answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* winery_command(const char* line) {
    static std::string answer;
    Game& g = TheGame();
    answer = g.runner ? g.runner->HandleLine(line ? line : "").dump()
                      : std::string(R"({"ok":false,"error":"the game has not started"})");
    return answer.c_str();
}
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = winery::app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "winery: " << error << "\n";
        return 2;
    }
    if (options->store.empty()) options->store = std::string(engine::web::SAVE_DIR) + "/save.db";
    if (options->resources.empty()) options->resources = "/resources";
    options->journalDir = "/tmp";
    options->headless = false;

    Game& g = TheGame();
    engine::WindowOptions wo;
    wo.width = options->windowWidth;
    wo.height = options->windowHeight;
    g.window = engine::Window::Open(wo, error);
    if (!g.window) {
        std::cerr << "winery: cannot start: " << error << "\n";
        return 1;
    }
    auto renderer = std::make_unique<engine::GlesRenderer>();
    if (!renderer->Ready()) {
        std::cerr << "winery: the shaders do not build on " << g.window->GlDescription() << "\n";
        return 1;
    }
    engine::Renderer::Install(std::move(renderer));
    // Browsers start sound only after the first touch or key; SDL resumes it then.
    engine::AudioMixer::SetDevice(engine::SdlAudioDevice::Open());

    engine::web::PersistSaveFolder();
    g.player = std::make_unique<engine::WindowPlayer>(*g.window);
    g.session = std::make_unique<winery::app::Session>(*options, argv[0]);
    g.runner = std::make_unique<winery::app::Runner>(*g.session);
    // The runner adds its own commands with the first line it handles; the browser's
    // versions of the stepping commands replace them after that.
    g.runner->HandleLine("{}");
    RegisterPlatformCommand();
    RegisterStepCommands();
    engine::web::WatchPageLifecycle(*g.player);
    engine::PlayerOptions po;
    po.quitAfter = 0;
    g.player->Begin(po);
    engine::web::RunOnAnimationFrames(Frame);
    return 0;
}
