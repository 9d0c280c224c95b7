// Test helper: runs the disabled child tests of one suite in a fresh process of this test
// program, on SDL's offscreen video driver (no display), and expects them to pass. For tests
// that need a GL context or a window of their own, away from the rest of the run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace winery::test {

inline void ExpectChildPasses(const std::string& suite) {
    const std::string log =
        std::filesystem::temp_directory_path() / ("winery-child-" + std::to_string(::getpid()) + ".log");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
                            std::filesystem::canonical("/proc/self/exe").string() +
                            " --gtest_also_run_disabled_tests --gtest_filter=" + suite + ".* >" + log + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_EQ(status, 0) << ss.str();
    EXPECT_NE(ss.str().find("[  PASSED  ] 1 test"), std::string::npos) << ss.str();
}

}  // namespace winery::test
