// The batched draw shows the same picture as the plain one: the game's default scene is
// rendered offscreen by `winery --headless --render`, once batched (settled meshes from
// static chunks, moving ones as instances), once with the moving meshes streamed (the path
// of a context without instancing) and once per mesh (one draw and its uniforms per mesh,
// the reference), all of the same frame. A mesh that batching dropped, misplaced or wrongly
// left out as outside the view shows as
// a patch of changed pixels; only rounding at a few edges may differ.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Bitmap.h"
#include "support/RunWinery.h"

namespace engine {
namespace {

struct Difference {
    double mean = 0;          // mean of the largest channel difference per pixel
    std::size_t changed = 0;  // pixels whose largest channel difference exceeds 16
};

Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    double sum = 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (std::size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.rgba[p * 4 + k] - b.rgba[p * 4 + k]));
        sum += worst;
        if (worst > 16) ++d.changed;
    }
    d.mean = pixels ? sum / static_cast<double>(pixels) : 0;
    return d;
}

class ScopedNoLeakCheck {
public:
    // The GL driver keeps allocations until exit; the child's leak check would only report those.
    ScopedNoLeakCheck() {
        const char* old = std::getenv("ASAN_OPTIONS");
        m_had = old != nullptr;
        if (old) m_old = old;
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    ~ScopedNoLeakCheck() { m_had ? ::setenv("ASAN_OPTIONS", m_old.c_str(), 1) : ::unsetenv("ASAN_OPTIONS"); }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(BatchedPicture, BatchedStreamedAndPerMeshDrawsOfTheDefaultSceneMatch) {
    const ScopedNoLeakCheck noLeakCheck;
    winery::test::TempDir dir;
    const std::string batched = dir.File("batched.png"), streamed = dir.File("streamed.png"),
                      perMesh = dir.File("per-mesh.png");
    auto shot = [](const std::string& path, const char* drawPath) {
        return std::string(R"({"cmd":"screenshot","path":")") + path + R"(","drawPath":")" + drawPath + R"("})";
    };
    // Past the loading screen into play; the first draw sees every mesh as new, the second,
    // two seconds later, draws what stayed put from static chunks. The start view holds the
    // whole estate, so the welcome hint is closed first: the tutorial's camera then follows
    // a worker up close and part of the estate is outside the view.
    const auto run = winery::test::RunWinery(
        {"--render", "--store", ":memory:", "--seed", "3", "--clock", "1772366400"},
        {R"({"cmd":"advance","seconds":8})", R"({"cmd":"tap","x":270,"y":480})", R"({"cmd":"advance","seconds":1.5})",
         R"({"cmd":"stats"})", R"({"cmd":"advance","seconds":2})", shot(batched, "instanced"),
         shot(streamed, "streamed"), shot(perMesh, "per-mesh"), R"({"cmd":"stats","drawPath":"instanced"})"});
    ASSERT_EQ(run.answers.size(), 9u) << run.stderrText;
    for (const auto& a : run.answers) ASSERT_EQ(a["ok"], true) << a.dump();
    const auto& stats = run.answers[8];
    EXPECT_EQ(stats["renderer"], "gles2");
    const int meshes = stats["meshes"];
    ASSERT_GT(meshes, 100) << "the estate is on screen";
    EXPECT_GT(stats["settledMeshes"].get<int>(), meshes / 2) << stats.dump();
    EXPECT_EQ(stats["settledMeshes"].get<int>() + stats["movingMeshes"].get<int>(), meshes);
    EXPECT_LT(stats["drawCalls"].get<int>(), meshes / 4) << stats.dump();
    // Part of the estate is outside the view and left out: the comparison shows whether
    // anything inside it went too.
    EXPECT_GT(stats["culledMeshes"].get<int>(), 0) << stats.dump();

    const auto a = ReadPng(batched), b = ReadPng(streamed), reference = ReadPng(perMesh);
    ASSERT_TRUE(a && b && reference);
    ASSERT_EQ(a->width, reference->width);
    ASSERT_EQ(a->height, reference->height);
    EXPECT_GT(DistinctColours(*reference), 200u) << "a real picture to compare";
    // A grape is about a hundred pixels at this size: far more than rounding changes.
    for (const auto& [name, image] : {std::pair{"batched", &*a}, std::pair{"streamed", &*b}}) {
        const Difference d = Compare(*image, *reference);
        EXPECT_LT(d.mean, 0.05) << name;
        EXPECT_LE(d.changed, 20u) << name << " differs from the per-mesh draw in " << d.changed << " pixels";
    }
}

}  // namespace
}  // namespace engine
