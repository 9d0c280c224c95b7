// Entry point of winery: the window player by default, the headless runner with
// --headless (rendering offscreen as well with --render), the economy simulator with
// `winery sim ...`.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Session.h"
#include "app/sim/Simulator.h"
#include "engine/audio/Audio.h"
#include "engine/platform/App.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"

namespace {

// Seconds of frame time before a screenshot when only --screenshot is given: the loading
// screen lasts at least three.
constexpr double DEFAULT_SCREENSHOT_AFTER = 4.0;

constexpr std::pair<const char*, engine::DrawPath> DRAW_PATHS[] = {
    {"instanced", engine::DrawPath::Instanced},
    {"streamed", engine::DrawPath::Streamed},
    {"per-mesh", engine::DrawPath::PerMesh},
};

const char* DrawPathName(engine::DrawPath path) {
    for (const auto& [name, p] : DRAW_PATHS)
        if (p == path) return name;
    return "?";
}

// Applies an optional "drawPath" argument for this command's frame; the previous path
// comes back when the returned guard goes.
struct DrawPathChoice {
    engine::GlesRenderer* gl = nullptr;
    engine::DrawPath previous = engine::DrawPath::Instanced;
    explicit DrawPathChoice(const nlohmann::json& cmd) {
        if (!cmd.contains("drawPath")) return;
        const std::string name = winery::app::Runner::TextArg(cmd, "drawPath");
        gl = dynamic_cast<engine::GlesRenderer*>(&engine::Renderer::Current());
        if (!gl) throw winery::app::CommandError("\"drawPath\" needs a rendering run (--render)");
        for (const auto& [n, p] : DRAW_PATHS)
            if (name == n) {
                previous = gl->ActiveDrawPath();
                gl->SetDrawPath(p);
                return;
            }
        gl = nullptr;
        throw winery::app::CommandError("\"drawPath\" must be instanced, streamed or per-mesh");
    }
    ~DrawPathChoice() {
        if (gl) gl->SetDrawPath(previous);
    }
    DrawPathChoice(const DrawPathChoice&) = delete;
    DrawPathChoice& operator=(const DrawPathChoice&) = delete;
};

nlohmann::json StatsJson() {
    const engine::Renderer& r = engine::Renderer::Current();
    const engine::RenderStats& s = r.Stats();
    nlohmann::json j{{"renderer", r.Name()},
                     {"frames", s.frames},
                     {"views", s.views},
                     {"meshes", s.meshes},
                     {"quads", s.quads},
                     {"drawCalls", s.drawCalls},
                     {"vertices", s.vertices},
                     {"stateChanges", s.stateChanges},
                     {"bufferUploads", s.bufferUploads},
                     {"uploadBytes", s.uploadBytes},
                     {"settledMeshes", s.settledMeshes},
                     {"movingMeshes", s.movingMeshes},
                     {"chunkRebuilds", s.chunkRebuilds},
                     {"culledMeshes", s.culledMeshes},
                     {"shadows", s.shadows}};
    if (const auto* gl = dynamic_cast<const engine::GlesRenderer*>(&r))
        j["drawPath"] = DrawPathName(gl->ActiveDrawPath());
    return j;
}

// `screenshot` draws the frame and writes it; `stats` draws it and answers the renderer's
// counters of that frame. Headless runs draw only when asked, so meshes settle into static
// chunks between two such draws (a second draw a second or more of game time later counts
// as a window would); the window player's frame is drawn again anyway. Both take an optional
// "drawPath" ("instanced", "streamed" or "per-mesh") for that one frame.
void RegisterRenderCommands() {
    winery::app::Runner::AddCommand("screenshot", [](winery::app::Runner&, const nlohmann::json& cmd) {
        const std::string path = winery::app::Runner::TextArg(cmd, "path");
        if (path.empty()) throw winery::app::CommandError("\"path\" must not be empty");
        const DrawPathChoice choice(cmd);
        std::string error;
        engine::Renderer::RenderFrame();
        if (!engine::Renderer::Screenshot(path, error)) throw winery::app::CommandError(error);
        return nlohmann::json{{"ok", true}, {"path", path}};
    });
    winery::app::Runner::AddCommand("stats", [](winery::app::Runner&, const nlohmann::json& cmd) {
        const DrawPathChoice choice(cmd);
        engine::Renderer::RenderFrame();
        nlohmann::json answer = StatsJson();
        answer["ok"] = true;
        return answer;
    });
}

// Opens the GL window (hidden for offscreen rendering) and installs the GL renderer.
std::unique_ptr<engine::Window> OpenRenderWindow(const winery::app::Options& opts, bool hidden, std::string& error) {
    engine::WindowOptions wo;
    wo.width = opts.windowWidth;
    wo.height = opts.windowHeight;
    wo.hidden = hidden;
    auto window = engine::Window::Open(wo, error);
    if (!window) return nullptr;
    auto renderer = std::make_unique<engine::GlesRenderer>(engine::Window::GetProcAddress);
    if (!renderer->Ready()) {
        error = "the OpenGL ES shaders do not build on " + window->GlDescription();
        return nullptr;
    }
    engine::Renderer::Install(std::move(renderer));
    return window;
}

// The window player. The sound device opens once the first frame is shown: until then the
// mixer moves what plays on with the frames, as it does without a device, so no sound is
// lost or stuck (one started in the first frame is heard from where it has got to).
int RunWindow(const winery::app::Options& opts, const char* executable) {
    std::string error;
    auto window = OpenRenderWindow(opts, false, error);
    if (!window) {
        std::cerr << "winery: cannot start the window player: " << error
                  << "; run `winery --headless` for the automation runner\n";
        return 1;
    }
    int code = 0;
    {
        engine::WindowPlayer player(*window);
        winery::app::Session session(opts, executable);
        engine::PlayerOptions po;
        po.quitAfter = opts.quitAfter;
        po.screenshotPath = opts.screenshot;
        if (!po.screenshotPath.empty() && po.quitAfter <= 0) po.quitAfter = DEFAULT_SCREENSHOT_AFTER;
        po.afterFirstFrame = [] { engine::AudioMixer::SetDevice(engine::SdlAudioDevice::Open()); };
        code = player.Run(po);
    }
    // GL objects go before their context does; the sound device before SDL shuts down.
    engine::AudioMixer::SetDevice(nullptr);
    engine::Renderer::Install(nullptr);
    return code;
}

int RunHeadless(const winery::app::Options& opts, const char* executable) {
    std::unique_ptr<engine::Window> window;
    if (opts.render) {
        std::string error;
        window = OpenRenderWindow(opts, true, error);
        if (!window) {
            std::cerr << "winery: cannot render offscreen: " << error << "\n";
            return 1;
        }
        int w = 0, h = 0;
        window->DrawableSize(w, h);
        engine::Renderer::SetTargetSize(w, h);
        // Fixed steps run as fast as they can; only the screenshot command draws.
        engine::App::UnregisterSystem("render");
    }
    int code = 0;
    {
        std::ios::sync_with_stdio(false);
        winery::app::Session session(opts, executable);
        winery::app::Runner runner(session);
        code = runner.Run(std::cin, std::cout);
    }
    engine::Renderer::Install(nullptr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "sim")
        return winery::app::sim::RunSimCommand({args.begin() + 1, args.end()}, argv[0]);
    std::string error;
    const auto options = winery::app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "winery: " << error << "\n";
        std::cerr << "winery --help lists the options\n";
        return 2;
    }
    if (options->help) {
        std::cout << winery::app::HelpText();
        return 0;
    }
    RegisterRenderCommands();
    return options->headless ? RunHeadless(*options, argv[0]) : RunWindow(*options, argv[0]);
}
