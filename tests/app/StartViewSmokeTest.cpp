// The view a returning player's game opens on, drawn by the real window player under Xvfb:
// the whole chain without a pan, so the vineyard's soil shows in the lower half of the frame
// and the train's blue carriages in the upper half. Skipped, saying why, without Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"

namespace winery::test {
namespace {

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

// The lit brown of the vineyard's ground and furrows (not the red roofs, beige walls, grey
// road or green grass around it).
bool IsSoil(const std::uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    if (!(r > g && g > b) || r - b <= 50 || r >= 235) return false;
    const float greenShare = static_cast<float>(g) / static_cast<float>(r);
    return greenShare > 0.6f && greenShare < 0.88f;
}

// The train's blue carriages.
bool IsCarriage(const std::uint8_t* p) {
    return p[2] > 150 && p[2] > p[0] + 60 && p[2] > p[1] + 30;
}

TEST(StartViewSmoke, AReturningPlayerSeesTheWholeChainFromTheVinesToTheTrain) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run/Xvfb not installed: the start view check needs them";
    TempDir dir;
    const std::string save = dir.File("save.db"), png = dir.File("start.png"), log = dir.File("run.log");
    {
        // Past the tutorial, whose camera moves would decide the view instead.
        auto store = engine::Storage::Open(save);
        store->SetInt("TutorialID", 2);
    }
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 timeout 240 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                                std::string(WINERY_EXE) + " --store " + save + " --screenshot " + png +
                                " --quit-after 6 >" + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(log).rdbuf();
    ASSERT_EQ(status, 0) << output.str();
    const auto shot = engine::ReadPng(png);
    ASSERT_TRUE(shot) << output.str();
    // Rows of the PNG run from the top.
    std::size_t soilLow = 0, carriagesHigh = 0;
    for (int y = 0; y < shot->height; ++y)
        for (int x = 0; x < shot->width; ++x) {
            if (y >= shot->height / 2 && IsSoil(shot->Pixel(x, y))) ++soilLow;
            if (y < shot->height / 2 && IsCarriage(shot->Pixel(x, y))) ++carriagesHigh;
        }
    const double half = static_cast<double>(shot->width) * shot->height / 2;
    EXPECT_GT(soilLow / half, 0.04) << "soil share of the lower half " << soilLow / half;
    EXPECT_GT(carriagesHigh / half, 0.01) << "carriage share of the upper half " << carriagesHigh / half;
}

}  // namespace
}  // namespace winery::test
