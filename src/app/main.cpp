// Entry point of winery: the window player by default, the headless runner with
// --headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = winery::app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "winery: " << error << "\n";
        return 2;
    }
    winery::app::Options opts = *options;
    if (!opts.headless) {
        std::cerr << "winery: the window player is not built yet; running the headless runner on standard input\n";
        opts.headless = true;
    }
    std::ios::sync_with_stdio(false);
    winery::app::Session session(opts, argv[0]);
    winery::app::Runner runner(session);
    return runner.Run(std::cin, std::cout);
}
