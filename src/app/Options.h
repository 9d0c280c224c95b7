// Command-line options of the winery executable, shared by the window player, the
// headless runner and the simulator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winery::app {

struct Options {
    bool headless = false;
    bool dev = false;
    std::string store;  // empty: the default save location
    std::string resources;
    std::uint64_t seed = 1;
    int fps = 60;
    std::optional<double> clock;  // start of the manual clock, Unix seconds
    std::string ads = "ready";
    std::string logLevel = "warning";  // standard error threshold: info, warning, error, off
    // Window player: write a PNG of the frame at quit (--screenshot PATH), quit after S seconds
    // of frame time (--quit-after S), window size in points (--window WxH).
    std::string screenshot;
    double quitAfter = 0;
    int windowWidth = 540;
    int windowHeight = 960;
    // Headless runs that render offscreen (--render), so the screenshot command has pixels.
    bool render = false;
    // Folder of the log file and the analytics journal; empty: beside the save. The browser
    // keeps them out of the save's folder, which is copied to the page's storage on every write.
    std::string journalDir;
    // --help (or -h): print HelpText() and start nothing.
    bool help = false;
};

// What `winery --help` prints: the ways to run the game and every option.
const char* HelpText();

// Parses `args` (without the program name); nothing with `error` set on a bad option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace winery::app
