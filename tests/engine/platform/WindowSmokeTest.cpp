// Smoke tests of the window player under Xvfb: a demo scene drawn through the real SDL
// window and GL renderer, and the game itself started with --screenshot. Each screenshot
// must hold a real picture (many distinct colours) and the expected colours where known.
// Skipped, saying why, when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/App.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPlayer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DemoScene.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

constexpr const char* CHILD_OUTPUT_ENV = "WINERY_SMOKE_OUTPUT";

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

// Runs `command` under a fresh Xvfb screen; the sanitizer's leak check is off because the
// GL driver keeps allocations until process exit. Returns the exit status and output.
int UnderXvfb(const std::string& command, std::string& output) {
    const std::string log =
        std::filesystem::temp_directory_path() / ("winery-xvfb-" + std::to_string(::getpid()) + ".log");
    const std::string full = "ASAN_OPTIONS=detect_leaks=0 timeout 240 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                             command + " >" + log + " 2>&1";
    const int status = std::system(full.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    std::filesystem::remove(log);
    return status;
}

std::array<int, 3> At(const Bitmap& b, int x, int y) {
    const auto* p = b.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Runs only as the child of DemoSceneScreenshotUnderXvfb, inside Xvfb.
TEST(DISABLED_WindowSmokeChild, DrawDemoScene) {
    const char* out = std::getenv(CHILD_OUTPUT_ENV);
    ASSERT_NE(out, nullptr);
    winery::test::ResetWorld();
    std::string error;
    auto window = Window::Open({}, error);
    ASSERT_TRUE(window) << error;
    auto renderer = std::make_unique<GlesRenderer>();
    ASSERT_TRUE(renderer->Ready());
    Renderer::Install(std::move(renderer));
    {
        WindowPlayer player(*window);
        BuildDemoScene();
        for (int i = 0; i < 3; ++i) player.Frame(1.0f / 60.0f);
        ASSERT_TRUE(Renderer::Screenshot(out, error)) << error;
    }
    Renderer::Reset();
}

TEST(WindowSmoke, DemoSceneScreenshotUnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run/Xvfb not installed: the window smoke test needs them";
    winery::test::TempDir dir;
    const std::string png = dir.File("demo.png");
    std::string output;
    const int status = UnderXvfb("env " + std::string(CHILD_OUTPUT_ENV) + "=" + png + " " +
                                     std::filesystem::canonical("/proc/self/exe").string() +
                                     " --gtest_also_run_disabled_tests --gtest_filter=DISABLED_WindowSmokeChild.*",
                                 output);
    ASSERT_EQ(status, 0) << output;
    const auto shot = ReadPng(png);
    ASSERT_TRUE(shot) << output;
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    EXPECT_GT(DistinctColours(*shot), 200u) << "lit shapes, text and sprites give many colours";
    // The sky (clear colour) beyond the ground's far edge, the lit ground in front.
    const auto sky = At(*shot, 10, 940);
    EXPECT_NEAR(sky[0], 135, 3);
    EXPECT_NEAR(sky[1], 189, 3);
    EXPECT_NEAR(sky[2], 227, 3);
    const auto ground = At(*shot, 40, 700);
    EXPECT_GT(ground[1], ground[0]);
    EXPECT_GT(ground[1], ground[2]);
    // The blue sphere above the screen centre, where the origin is seen.
    const auto sphere = At(*shot, 270, 350);
    EXPECT_GT(sphere[2], sphere[0] + 60) << sphere[0] << "," << sphere[1] << "," << sphere[2];
    // The icon sprite and the label's gold span on the cash panel at the top.
    const auto coin = At(*shot, 90, 60);
    EXPECT_GT(coin[0], coin[2] + 80) << coin[0] << "," << coin[1] << "," << coin[2];
    EXPECT_GT(coin[1], coin[2] + 40);
}

TEST(WindowSmoke, GameScreenshotAfterLoadingUnderXvfb) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run/Xvfb not installed: the window smoke test needs them";
    winery::test::TempDir dir;
    const std::string png = dir.File("game.png");
    std::string output;
    const int status = UnderXvfb(
        std::string(WINERY_EXE) + " --store " + dir.File("save.db") + " --screenshot " + png + " --quit-after 4",
        output);
    ASSERT_EQ(status, 0) << output;
    const auto shot = ReadPng(png);
    ASSERT_TRUE(shot) << output;
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    EXPECT_GT(DistinctColours(*shot), 16u);
}

TEST(WindowSmoke, HeadlessScreenshotCommandRendersOffscreenOnlyWhenAsked) {
    // The GL driver keeps allocations until exit; the child's leak check would only report those.
    const char* oldAsan = std::getenv("ASAN_OPTIONS");
    const std::string restore = oldAsan ? oldAsan : "";
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    winery::test::TempDir dir;
    const std::string png = dir.File("runner.png");
    const auto rendered =
        winery::test::RunWinery({"--render", "--store", ":memory:"},
                                {R"({"cmd":"advance","seconds":4})", R"({"cmd":"screenshot","path":")" + png + R"("})",
                                 R"({"cmd":"screenshot","path":""})"});
    ASSERT_EQ(rendered.answers.size(), 3u) << rendered.stderrText;
    EXPECT_EQ(rendered.answers[1]["ok"], true) << rendered.answers[1].dump();
    EXPECT_EQ(rendered.answers[2]["ok"], false);
    const auto shot = ReadPng(png);
    ASSERT_TRUE(shot);
    EXPECT_GT(DistinctColours(*shot), 16u);

    const auto plain =
        winery::test::RunWinery({"--store", ":memory:"}, {R"({"cmd":"screenshot","path":")" + png + R"(2"})"});
    ASSERT_EQ(plain.answers.size(), 1u);
    EXPECT_EQ(plain.answers[0]["ok"], false);
    EXPECT_NE(plain.answers[0]["error"].get<std::string>().find("no pixels"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(png + "2"));
    if (oldAsan)
        ::setenv("ASAN_OPTIONS", restore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
}

TEST(WindowSmoke, NoDisplaySaysSoAndSuggestsHeadless) {
    std::string output;
    const std::string log = std::filesystem::temp_directory_path() / ("winery-nodisplay-" + std::to_string(::getpid()));
    const int status =
        std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                     std::string(WINERY_EXE) + " --store :memory: >" + log + " 2>&1")
                        .c_str());
    std::ifstream in(log);
    std::getline(in, output);
    std::string rest;
    EXPECT_FALSE(std::getline(in, rest)) << "one line only, got also: " << rest;
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
}

}  // namespace
}  // namespace engine
