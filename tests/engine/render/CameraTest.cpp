// The orthographic camera's conversions (taps, world-space canvases and ray casts rely on
// them) and the frame the renderer gathers from the scene: cameras in depth order, layer
// culling, the light, and the levels of detail a zoom picks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// The camera tests work in pixels of a 540 by 960 portrait screen, so changing this size changes
// the expected numbers in them. Screen and Renderer are reached through static calls and outlive a
// test, which is why both are put back in TearDown.
class CameraTest : public winery::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(540, 960);
    }
    // The base class is torn down last, mirroring SetUp, where it goes first.
    void TearDown() override {
        Screen::Reset();
        Renderer::Reset();
        WorldTest::TearDown();
    }
    // The game's kind of camera: raised, tilted down and turned about the vertical.
    Camera* GameCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        // The tag makes Camera::Main pick this camera whatever its depth.
        go->SetTag("MainCamera");
        go->transform().SetPosition({-5, 12, -18});
        go->transform().SetEulerAngles({40, 35, 0});
        Camera* cam = go->AddComponent<Camera>();
        // This is half the height of the view in world units: 4.5 shows 9 units over 960 pixels,
        // about 107 pixels per unit.
        cam->orthographicSize = 4.5f;
        return cam;
    }
};

// Takes away the part of the offset that lies along the ray and measures what is left. The
// direction must have length 1. The ray counts as an endless line, so a point behind its origin
// can also give 0; a caller that cares must check the sign of the dot product itself.
float DistanceToRay(const Ray& r, Vec3 p) {
    const Vec3 d = p - r.origin;
    return (d - r.direction * Dot(d, r.direction)).Length();
}

TEST_F(CameraTest, ScreenCentreAndEdgesOfAnUnturnedCamera) {
    GameObject* go = GameObject::Create("Cam");
    go->transform().SetPosition({1, 2, -10});
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 5;
    // The width follows from the height by the aspect ratio: 5 * 540 / 960 = 2.8125 units either
    // side of the centre.
    const float halfWidth = 5.0f * 540.0f / 960.0f;
    struct Case {
        Vec3 world;
        Vec3 screen;
    };
    // Screen x and y count from the bottom left and z is the distance in front of the camera. For
    // the second case, y 7 is 5 units above the camera's 2, the full half height, so it lands on
    // 960, and z is 3 - (-10) = 13.
    for (const Case& c : {Case{{1, 2, 0}, {270, 480, 10}}, Case{{1, 7, 3}, {270, 960, 13}},
                          Case{{1 - halfWidth, -3, 1}, {0, 0, 11}}, Case{{1 + halfWidth, 2, 0}, {540, 480, 10}}}) {
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPointSeenThere) {
    Camera* cam = GameCamera();
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-8, 0, -12}, Vec3{-3, 1.5f, -9}, Vec3{2, 0, -16}}) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
        // The ray starts on the near plane and runs forward to the point.
        EXPECT_GT(Dot(p - ray.origin, ray.direction), 0.0f);
        // The screen point still carries its depth in z, which is what singles out one world point
        // among all those along the ray.
        const Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(Distance(back, p), 1e-3f);
    }
}

// Comparing the gap between two points cancels the screen centre, leaving only the scale. Going
// from size 4.5 to 1.5 must widen the gap 4.5 / 1.5 = 3 times.
TEST_F(CameraTest, ZoomingInSpreadsPointsOnScreen) {
    Camera* cam = GameCamera();
    const Vec3 a{-4, 0, -10}, b{-2, 0, -10};
    const float wide = cam->WorldToScreenPoint(b).x - cam->WorldToScreenPoint(a).x;
    cam->orthographicSize = 1.5f;
    const float narrow = cam->WorldToScreenPoint(b).x - cam->WorldToScreenPoint(a).x;
    EXPECT_NEAR(narrow, wide * 3.0f, 1e-2f);
}

// With no tagged camera the lowest depth wins. The tagged one wins despite its higher depth, but
// only while it is enabled.
TEST_F(CameraTest, MainPrefersTheTaggedCameraOverDepth) {
    Camera* effect = GameObject::Create("Effect")->AddComponent<Camera>();
    effect->depth = -5;
    EXPECT_EQ(Camera::Main(), effect);
    Camera* game = GameCamera();
    game->depth = 3;
    EXPECT_EQ(Camera::Main(), game);
    game->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), effect);
}

// The main camera and the drawing order are kept between changes; each change they depend
// on must show in the next answer.
TEST_F(CameraTest, MainAndDrawOrderFollowEveryChangeTheyDependOn) {
    Camera* a = GameObject::Create("a")->AddComponent<Camera>();
    Camera* b = GameObject::Create("b")->AddComponent<Camera>();
    a->depth = 1;
    b->depth = 2;
    EXPECT_EQ(Camera::Main(), a);
    b->depth = 0;  // a plain field, no hook
    EXPECT_EQ(Camera::Main(), b);
    EXPECT_EQ(Camera::AllInDrawOrder(), (std::vector<Camera*>{b, a}));
    b->depth = 1;  // a tie: still in order, but the camera made first goes first
    EXPECT_EQ(Camera::Main(), a);
    EXPECT_EQ(Camera::AllInDrawOrder(), (std::vector<Camera*>{a, b}));
    b->depth = 0;
    // By depth b (0) would come before a (1), so only the tag can make a the answer here.
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), a);
    GameObject* holder = GameObject::Create("holder");
    a->transform().SetParent(&holder->transform());
    holder->SetActive(false);  // a's own flag stays on
    EXPECT_EQ(Camera::Main(), b);
    holder->SetActive(true);
    EXPECT_EQ(Camera::Main(), a);
    Component::Destroy(a);  // going at the end of the frame: no longer drawn
    EXPECT_EQ(Camera::Main(), b);
    // Destruction takes effect as the frame ends; after this step the list must hold b alone.
    Step();
    EXPECT_EQ(Camera::AllInDrawOrder(), std::vector<Camera*>{b});
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // An earlier answer of no camera must not stick once a new one exists.
    Camera* c = GameObject::Create("c")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), c);
}

TEST_F(CameraTest, FrameListsCamerasByDepthAndCullsLayers) {
    Camera* game = GameCamera();
    GameObject* child = GameObject::Create("Camera", &game->transform());
    Camera* effect = child->AddComponent<Camera>();
    effect->depth = 1;
    effect->clearFlags = CameraClearFlags::Depth;
    effect->cullingMask = 1 << 8;
    // The two masks are complements, so an object on layer 8 shows only in the effect view and an
    // object on another layer only in the game view. A mesh listed in both views or in neither
    // breaks the counts of 1 below.
    game->cullingMask = ~(1 << 8);

    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    GameObject* fx = GameObject::Create("Fx");
    fx->SetLayer(8);
    fx->AddComponent<MeshRenderer>()->shape = PrimitiveShape::Sphere;
    // An inactive object belongs in no view; were it gathered, the first view would hold two
    // meshes.
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);

    const FrameDesc frame = BuildWorldFrame(540, 960);
    ASSERT_EQ(frame.views.size(), 2u);
    EXPECT_EQ(frame.views[0].clearFlags, CameraClearFlags::SolidColor);
    ASSERT_EQ(frame.views[0].meshes.size(), 1u);
    EXPECT_EQ(frame.views[0].meshes[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(frame.views[1].clearFlags, CameraClearFlags::Depth);
    ASSERT_EQ(frame.views[1].meshes.size(), 1u);
    EXPECT_EQ(frame.views[1].meshes[0].shape, PrimitiveShape::Sphere);
}

TEST_F(CameraTest, LiveParticlesBecomeFadingBillboardsOfTheCamerasThatSeeThem) {
    Camera* game = GameCamera();
    game->cullingMask = ~(1 << 8);
    Camera* effect = GameObject::Create("Camera", &game->transform())->AddComponent<Camera>();
    effect->depth = 1;
    effect->cullingMask = 1 << 8;
    GameObject* fxObject = GameObject::Create("Fx");
    fxObject->SetLayer(8);
    ParticleSystem* fx = fxObject->AddComponent<ParticleSystem>();
    fx->startLifetime = 2;
    fx->Emit(5);
    // One second of a two second life leaves the five particles alive and half faded, hence the
    // alpha of 0.5 below.
    fx->Simulate(1.0f);
    const FrameDesc frame = BuildWorldFrame(540, 960);
    ASSERT_EQ(frame.views.size(), 2u);
    EXPECT_TRUE(frame.views[0].billboards.empty());
    ASSERT_EQ(frame.views[1].billboards.size(), 5u);
    EXPECT_NEAR(frame.views[1].billboards[0].color.a, 0.5f, 1e-3f);
}

TEST_F(CameraTest, LightDirectionComesFromTheLightsForward) {
    // Without a light in the scene the frame must still carry a direction of length 1.
    FrameDesc frame = BuildWorldFrame(540, 960);
    EXPECT_NEAR(frame.lightDirection.Length(), 1.0f, 1e-5f);
    GameObject* sun = GameObject::Create("Sun");
    // A quarter turn about x tips the forward axis straight down, giving y = -1. The colour
    // reaches the frame multiplied by the intensity: 1 * 0.5 = 0.5.
    sun->transform().SetEulerAngles({90, 0, 0});
    Light* light = sun->AddComponent<Light>();
    light->color = {1, 1, 1, 1};
    light->intensity = 0.5f;
    frame = BuildWorldFrame(540, 960);
    EXPECT_NEAR(frame.lightDirection.y, -1.0f, 1e-4f);
    EXPECT_NEAR(frame.lightColor.r, 0.5f, 1e-5f);
}

TEST_F(CameraTest, NullRendererCountsWhatTheFrameHolds) {
    GameCamera();
    GameObject::Create("Box")->AddComponent<MeshRenderer>();
    // Installing null selects the renderer named "null", which counts meshes and frames but has no
    // pixels, so a screenshot must return false and say why.
    Renderer::Install(nullptr);
    Step();
    EXPECT_STREQ(Renderer::Current().Name(), "null");
    EXPECT_GE(Renderer::Current().Stats().frames, 1);
    EXPECT_EQ(Renderer::Current().Stats().meshes, 1);
    std::string error;
    EXPECT_FALSE(Renderer::Screenshot("/tmp/never-written.png", error));
    EXPECT_NE(error.find("no pixels"), std::string::npos);
}

TEST_F(CameraTest, APinchChangesLevelsOfDetailOnlyAsItCrossesAZoomBand) {
    // Round meshes of many sizes, so that at nearly any zoom one of them is at the edge of a
    // level; all stay put, so they settle into static chunks.
    Camera* cam = GameCamera();
    constexpr int MESHES = 60;
    for (int i = 0; i < MESHES; ++i) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)});
        const float size = 0.02f * std::pow(1.07f, static_cast<float>(i));  // 0.02 to 1.1 units
        go->transform().SetLocalScale({size, size, size});
        go->AddComponent<MeshRenderer>()->shape = i % 2 ? PrimitiveShape::Sphere : PrimitiveShape::Cylinder;
    }
    Renderer::Install(nullptr);
    Step(static_cast<int>(WorldBatcher::SETTLE_FRAMES) + 2);
    // Held by reference, so each later read shows the counts of the latest Step.
    const RenderStats& stats = Renderer::Current().Stats();
    ASSERT_EQ(stats.settledMeshes, MESHES);
    // Reads the level of each mesh from a freshly built frame. Comparing two such lists relies on
    // the meshes coming in the same order both times.
    const auto levels = [] {
        std::vector<int> lods;
        const FrameDesc frame = BuildWorldFrame(540, 960);
        for (const MeshDraw& m : frame.views[0].meshes) lods.push_back(m.lod);
        return lods;
    };
    const std::vector<int> before = levels();

    // A pinch from 4.5 to 2 units over two and a half seconds crosses under five bands.
    constexpr int FRAMES = 150;
    // The pinch spans log2(4.5 / 2), about 1.17 octaves of zoom, converted here to bands.
    const float bands = std::log2(4.5f / 2.0f) * LodZoom::BANDS_PER_OCTAVE;
    int rebuildingFrames = 0;
    for (int f = 1; f <= FRAMES; ++f) {
        // The size shrinks by the same factor each frame, so the zoom moves evenly through the
        // bands: halfway, at frame 75, it is 3, and it ends at 2.
        cam->orthographicSize = 4.5f * std::pow(2.0f / 4.5f, static_cast<float>(f) / FRAMES);
        Step();
        // Counts frames, not chunks, since one band crossing may rebuild several chunks at once.
        if (stats.chunkRebuilds > 0) ++rebuildingFrames;
        ASSERT_EQ(stats.settledMeshes, MESHES) << "a new level keeps a mesh settled, frame " << f;
    }
    EXPECT_GT(rebuildingFrames, 0);
    EXPECT_LE(rebuildingFrames, static_cast<int>(std::ceil(bands))) << "levels changed in more frames than bands";
    EXPECT_NE(levels(), before) << "zoomed in, some meshes are finer";

    // A zoom that wavers on the edge of a band changes nothing.
    const float pixelsPerUnit = 960.0f / (2.0f * cam->orthographicSize);
    const float edge = std::round(std::log2(pixelsPerUnit) * LodZoom::BANDS_PER_OCTAVE);
    const std::vector<int> settledLevels = levels();
    for (int f = 0; f < 60; ++f) {
        // The position swings 0.4 of the hysteresis to either side of the edge, staying inside the
        // margin that must be passed before the band changes.
        const float position = edge + (f % 2 ? 0.4f : -0.4f) * LodZoom::HYSTERESIS;
        // Turns a band position back into a camera size, the inverse of the two lines that
        // computed the edge.
        cam->orthographicSize = 960.0f / (2.0f * std::exp2(position / LodZoom::BANDS_PER_OCTAVE));
        Step();
        EXPECT_EQ(stats.chunkRebuilds, 0) << "frame " << f << " of the wavering zoom";
    }
    EXPECT_EQ(levels(), settledLevels);
}

// The lookup is by string, so the compiler would not notice a name that no longer matches.
TEST_F(CameraTest, ComponentsAreKnownToTemplatesByName) {
    for (const char* name : {"MeshRenderer", "Camera", "Light"}) EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
}

}  // namespace
}  // namespace engine
