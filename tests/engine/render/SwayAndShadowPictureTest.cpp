// What the GL renderer draws for the estate's small life, read back from its pixels on a
// small hand-built scene: a swaying vine bends at its top and not at its foot while its
// static chunk stays settled and is never rebuilt or uploaded again (only the sway time
// changes), every draw path bends it alike, and blob shadows are one blended draw whose
// darkness fades smoothly to nothing at the rim, under what stands on them. The GL work runs
// in child processes on SDL's offscreen driver (no display needed), because the GL driver's
// allocations live until process exit and would trip the leak check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/ChildTest.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

using winery::test::ExpectChildPasses;

constexpr int SIZE = 200;

// A hidden window's GL context with the GL renderer, and a camera of the given turn framing
// `halfHeight` world units each side of its centre, at SIZE x SIZE.
struct GlScene {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlesRenderer> gl;
    Camera* camera = nullptr;

    GlScene(Vec3 cameraAt, Vec3 cameraEuler, float halfHeight) {
        winery::test::ResetWorld();
        std::string error;
        WindowOptions options;
        options.hidden = true;
        options.width = options.height = SIZE;
        window = Window::Open(options, error);
        EXPECT_TRUE(window) << error;
        if (!window) return;
        gl = std::make_unique<GlesRenderer>(Window::GetProcAddress);
        EXPECT_TRUE(gl->Ready());
        Renderer::SetTargetSize(SIZE, SIZE);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition(cameraAt);
        cam->transform().SetEulerAngles(cameraEuler);
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = halfHeight;
        camera->backgroundColor = Color{0, 0, 0, 1};
    }

    static MeshRenderer* Mesh(PrimitiveShape shape, Vec3 at, Vec3 scale, Color color) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(scale);
        auto* mesh = go->AddComponent<MeshRenderer>();
        mesh->shape = shape;
        mesh->color = color;
        mesh->unlit = true;
        return mesh;
    }

    // Draws the scene as a frame of the game would, at sway time `swayTime`.
    void Draw(float swayTime) {
        FrameDesc frame = BuildWorldFrame(SIZE, SIZE);
        frame.swayTime = swayTime;
        gl->Draw(frame);
    }
    Bitmap Read(DrawPath path) {
        gl->SetDrawPath(path);
        auto image = gl->ReadFrame();
        gl->SetDrawPath(DrawPath::Instanced);
        EXPECT_TRUE(image);
        return image ? *image : Bitmap{};
    }
    // The pixel (top row first) where `world` is seen.
    void PixelOf(Vec3 world, int& x, int& y) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        x = static_cast<int>(s.x);
        y = SIZE - 1 - static_cast<int>(s.y);
    }
};

int Worst(const Bitmap& a, const Bitmap& b, int x, int y) {
    int worst = 0;
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a.Pixel(x, y)[k] - b.Pixel(x, y)[k]));
    return worst;
}

// Pixels of the box from (x0, y0) to (x1, y1) that differ by more than 16 in some channel.
int Changed(const Bitmap& a, const Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(SIZE - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(SIZE - 1, x1); ++x) n += Worst(a, b, x, y) > 16;
    return n;
}

TEST(DISABLED_SwayPictureChild, AVineBendsOnTheGpuWhileItsChunkStaysSettled) {
    // Seen from the front and a little above: a swaying vine (a tall thin box whose foot is
    // its plant's root) and a post that does not sway, on grey ground.
    GlScene scene({0, 1.2f, -6}, {10, 0, 0}, 1.1f);
    ASSERT_TRUE(scene.gl && scene.gl->Ready());
    GlScene::Mesh(PrimitiveShape::Plane, {0, 0, 0}, {1, 1, 1}, Color{0.5f, 0.5f, 0.5f});
    MeshRenderer* vine =
        GlScene::Mesh(PrimitiveShape::Box, {-0.6f, 0.6f, 0}, {0.25f, 1.2f, 0.25f}, Color{0.4f, 0.1f, 0.6f});
    vine->sway = 1.0f;
    vine->swayRoot = {-0.6f, 0, 0};
    GlScene::Mesh(PrimitiveShape::Box, {0.6f, 0.6f, 0}, {0.25f, 1.2f, 0.25f}, Color{0.45f, 0.3f, 0.15f});

    for (int f = 0; f <= WorldBatcher::SETTLE_FRAMES; ++f) {
        Time::BeginFrame(1.0f / 60.0f);
        scene.Draw(SwayTime(Time::GameTime()));
    }
    ASSERT_EQ(scene.gl->Stats().settledMeshes, 3);
    // Two seconds of frames: the sway time moves on, nothing is rebuilt or uploaded.
    for (int f = 0; f < 120; ++f) {
        Time::BeginFrame(1.0f / 60.0f);
        scene.Draw(SwayTime(Time::GameTime()));
        ASSERT_EQ(scene.gl->Stats().settledMeshes, 3) << "frame " << f;
        ASSERT_EQ(scene.gl->Stats().chunkRebuilds, 0) << "frame " << f;
        ASSERT_EQ(scene.gl->Stats().bufferUploads, 0) << "frame " << f;
    }

    // At rest, and a second later (a quarter of the sideways rhythm: its widest).
    scene.Draw(0.0f);
    const Bitmap rest = scene.Read(DrawPath::Instanced);
    scene.Draw(1.0f);
    const Bitmap swayed = scene.Read(DrawPath::Instanced);
    EXPECT_EQ(scene.gl->Stats().chunkRebuilds, 0);
    int topX, topY, footX, footY, postX, postY;
    scene.PixelOf({-0.6f, 1.2f, -0.125f}, topX, topY);
    scene.PixelOf({-0.6f, 0.0f, -0.125f}, footX, footY);
    scene.PixelOf({0.6f, 0.6f, -0.125f}, postX, postY);
    const int band = static_cast<int>(SIZE / (2 * 1.1f) / 4);  // a quarter of a world unit
    EXPECT_GT(Changed(rest, swayed, topX - band, topY - 4, topX + band, topY + band), 20) << "the top bends";
    EXPECT_EQ(Changed(rest, swayed, footX - band, footY - 6, footX + band, footY + 3), 0) << "the foot stays";
    EXPECT_EQ(Changed(rest, swayed, postX - band, 0, postX + band, SIZE - 1), 0) << "the post stays";

    // Every path bends it alike at the same sway time.
    for (const DrawPath path : {DrawPath::Streamed, DrawPath::PerMesh}) {
        const Bitmap other = scene.Read(path);
        EXPECT_LE(Changed(swayed, other, 0, 0, SIZE - 1, SIZE - 1), 4) << static_cast<int>(path);
    }
    // A vine that grows in (moving, so drawn as an instance or streamed) bends as settled ones do.
    vine->transform().SetLocalScale({0.25f, 1.2f, 0.2501f});
    Time::BeginFrame(1.0f / 60.0f);
    scene.Draw(1.0f);
    EXPECT_EQ(scene.gl->Stats().movingMeshes, 1);
    for (const DrawPath path : {DrawPath::Instanced, DrawPath::Streamed}) {
        const Bitmap moving = scene.Read(path);
        EXPECT_LE(Changed(swayed, moving, 0, 0, SIZE - 1, SIZE - 1), 4) << static_cast<int>(path);
    }
}

TEST(DISABLED_ShadowPictureChild, BlobShadowsAreOneSoftBlendedDrawUnderWhatStandsOnThem) {
    // Straight down on grey ground: a shadow 2 units across at the origin, a white block
    // standing on it off centre, and two small shadows elsewhere.
    GlScene scene({0, 5, 0}, {90, 0, 0}, 2.0f);
    ASSERT_TRUE(scene.gl && scene.gl->Ready());
    GlScene::Mesh(PrimitiveShape::Plane, {0, 0, 0}, {1, 1, 1}, Color{0.6f, 0.6f, 0.6f});
    GlScene::Mesh(PrimitiveShape::Box, {0.0f, 0.2f, 0.5f}, {0.2f, 0.4f, 0.2f}, Color::White());
    scene.Draw(0);
    const int withoutShadows = scene.gl->Stats().drawCalls;
    const Bitmap bare = scene.Read(DrawPath::Instanced);
    auto shadow = [](Vec3 at, float across) {
        GameObject* go = GameObject::Create("Shadow");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({across, 1, across});
        go->AddComponent<BlobShadow>()->color = Color{0, 0, 0, 0.6f};
    };
    shadow({0, 0.05f, 0}, 2.0f);
    shadow({-1.6f, 0.05f, 1.6f}, 0.4f);
    shadow({1.6f, 0.05f, -1.6f}, 0.4f);
    scene.Draw(0);
    EXPECT_EQ(scene.gl->Stats().shadows, 3);
    EXPECT_EQ(scene.gl->Stats().drawCalls, withoutShadows + 1) << "all shadows in one draw";
    const Bitmap shaded = scene.Read(DrawPath::Instanced);
    const Bitmap reference = scene.Read(DrawPath::PerMesh);
    EXPECT_EQ(Changed(shaded, reference, 0, 0, SIZE - 1, SIZE - 1), 0) << "the reference path draws them too";

    // Darkness along a radius (towards -x, away from the block), from the centre out past the rim.
    int cx, cy;
    scene.PixelOf({0, 0, 0}, cx, cy);
    const int ground = bare.Pixel(cx, cy)[1];
    std::vector<int> dark;
    for (int i = 0; i <= 60; ++i) {
        int x, y;
        scene.PixelOf({-1.2f * i / 60.0f, 0, 0}, x, y);
        dark.push_back(ground - shaded.Pixel(x, y)[1]);
    }
    // Blended, not painted: the centre is the ground with 60 % of it taken away.
    EXPECT_NEAR(dark[0], ground * 0.6, 4);
    EXPECT_NEAR(dark[10], dark[0], 2) << "a flat core";
    EXPECT_EQ(dark[55], 0) << "nothing beyond the rim";
    int steepest = 0;
    for (std::size_t i = 1; i < dark.size(); ++i) {
        EXPECT_LE(dark[i], dark[i - 1] + 1) << "darkest at the centre, lighter outwards (" << i << ")";
        steepest = std::max(steepest, dark[i - 1] - dark[i]);
    }
    // A hard disc would fall from its whole darkness to none in one step at its rim.
    EXPECT_LT(steepest, dark[0] / 6) << "a soft edge";

    // The block standing on the shadow is not darkened by it.
    int bx, by;
    scene.PixelOf({0, 0.4f, 0.5f}, bx, by);
    EXPECT_EQ(shaded.Pixel(bx, by)[0], 255);
}

TEST(SwayPicture, AVineBendsOnTheGpuWhileItsChunkStaysSettled) {
    ExpectChildPasses("DISABLED_SwayPictureChild");
}

TEST(ShadowPicture, BlobShadowsAreOneSoftBlendedDrawUnderWhatStandsOnThem) {
    ExpectChildPasses("DISABLED_ShadowPictureChild");
}

}  // namespace
}  // namespace engine
