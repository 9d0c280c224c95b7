// libFuzzer target for the automation protocol (built with -DWINERY_FUZZ=ON and clang): each
// input is one line through Runner::HandleLine on one running headless game. Every line
// gets an answer that is a JSON object with "ok", and the game keeps running after it.
// Commands that would run a long stretch of frames are capped so each input stays quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/log/Log.h"

namespace {

std::unique_ptr<winery::app::Session> g_session;
std::unique_ptr<winery::app::Runner> g_runner;

// Whether the command would step more than a few frames.
bool TooLong(const nlohmann::json& cmd) {
    if (!cmd.is_object()) return false;
    const std::pair<const char*, double> limits[] = {{"seconds", 0.2}, {"n", 12}, {"steps", 12}};
    for (const auto& [name, limit] : limits)
        if (cmd.contains(name) && cmd[name].is_number() && cmd[name].get<double>() > limit) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    winery::app::Options options;
    options.headless = true;
    options.dev = true;
    options.store = ":memory:";
    options.resources = WINERY_RESOURCES_DIR;
    options.logLevel = "off";
    options.clock = 1772366400.0;
    g_session = std::make_unique<winery::app::Session>(options, "");
    g_runner = std::make_unique<winery::app::Runner>(*g_session);
    // Past the loading screen, so inputs reach the playing game.
    g_session->StepFrames(5 * options.fps);
    // The run ends without taking the world down: tearing down the scene at exit is not
    // what this target tests.
    std::atexit([] { std::_Exit(0); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return -1;  // one line only, as the runner reads
    if (TooLong(nlohmann::json::parse(line, nullptr, false))) return -1;
    const nlohmann::json answer = g_runner->HandleLine(line);
    if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
    if (!answer["ok"].get<bool>() && !(answer.contains("error") && answer["error"].is_string())) std::abort();
    // The answer is written out the way the runner writes it.
    (void)answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
