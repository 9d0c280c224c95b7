// The renderer seam: what one frame draws (FrameDesc, built from the active scene on the
// CPU) and the backends that draw it — GlesRenderer in the window, NullRenderer in
// headless runs and tests. The app loop's render phase calls Renderer::Current().
//
// A frame is: every enabled camera in depth order (clear, its meshes, then the soft blob
// shadows on the ground under what stands there, then the live particles of the effects it
// sees as camera-facing billboards that fade over their lives), then the UI quads in widget
// draw order on top. Plants marked to sway (MeshDraw::sway) are drawn bent by the wind at
// the frame's sway time, the same way by every draw path.
//
// Backends draw the meshes of a view through a WorldBatcher (settled meshes merged into
// static chunks, moving ones instanced or streamed), each mesh at the level of detail its
// size on screen needs, and keep per-frame counters (RenderStats) so that a regression in
// how a frame is drawn shows as a number: the headless `stats` command and the benchmarks
// report them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/WorldBatch.h"

namespace engine {

// A texture known by name to the renderer: 0 is plain white, 1 the font atlas, higher
// values sprites by resource path (see SpriteHandle).
using TextureHandle = std::uint32_t;
constexpr TextureHandle WHITE_TEXTURE = 0;
constexpr TextureHandle FONT_TEXTURE = 1;

// The handle of the sprite at resource path `path` ("Atlas/UI/Icon_gold"); the same path
// always gives the same handle. The image is loaded by the backend on first draw.
TextureHandle SpriteHandle(const std::string& path);
// The resource path of a sprite handle ("" for the built-in textures or unknown handles).
const std::string& SpritePath(TextureHandle handle);

struct MeshDraw {
    PrimitiveShape shape = PrimitiveShape::Box;
    Mat4 model;
    Color color;
    bool unlit = false;
    // The mesh component's instance id, so a batcher can tell a mesh that stays put from one
    // that moves; 0 for a draw that is not a scene mesh (always drawn as moving).
    std::uint64_t id = 0;
    // Level of detail for its size on screen (LodForPixels).
    int lod = 0;
    // How it sways in the wind (not at all unless its view marks it).
    Sway sway;
};

// A soft dark disc on the ground: darkest (its colour's alpha) at `center`, fading to nothing
// at its rim, the ellipse of the half-axes `axisU` and `axisV` (world space). Drawn blended
// over the opaque world and under what stands on it; it writes no depth.
struct GroundShadow {
    Vec3 center;
    Vec3 axisU, axisV;
    Color color;
};

// A camera-facing square of `size` world units at `position`.
struct Billboard {
    Vec3 position;
    float size = 0.1f;
    Color color;
};

// A screen-aligned textured quad in pixels, origin at the top-left corner of the window.
struct UiQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color;
    TextureHandle texture = WHITE_TEXTURE;
};

struct FrameDesc {
    struct CameraView {
        Mat4 view;
        Mat4 projection;
        Color clearColor;
        CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
        std::vector<MeshDraw> meshes;
        std::vector<GroundShadow> shadows;
        std::vector<Billboard> billboards;
        Vec3 right, up;  // world axes of the view, for billboards
    };
    int width = 0;
    int height = 0;
    std::vector<CameraView> views;
    Vec3 lightDirection;  // unit vector along which light travels
    Color lightColor;
    Color ambient;
    // The game time the plants' sway is drawn at, wrapped to SWAY_CYCLE (SwayTime).
    float swayTime = 0;
    std::vector<UiQuad> ui;
};

// Builds the frame of the active scene for a width×height target: cameras, meshes, light.
FrameDesc BuildWorldFrame(int width, int height);

// Something that adds quads on top of the world (the widget layers, world-space canvases).
using UiCollector = void (*)(FrameDesc& frame);

// What the last frame held and what drawing it cost. `frames` counts every frame drawn
// since the renderer was installed (a hidden window draws none).
struct RenderStats {
    long long frames = 0;
    int views = 0;
    int meshes = 0;
    int quads = 0;
    int drawCalls = 0;
    long long vertices = 0;  // corners shaded (indexed corners once per draw or instance)
    int stateChanges = 0;    // program, buffer, texture and depth/blend/cull switches
    int bufferUploads = 0;   // buffer and texture uploads
    long long uploadBytes = 0;
    int settledMeshes = 0;  // meshes drawn from static chunks
    int movingMeshes = 0;   // meshes drawn as instances or streamed
    int chunkRebuilds = 0;  // static chunks rebuilt this frame
    int culledMeshes = 0;   // meshes left out because they are outside the view
    int shadows = 0;        // blob shadows drawn (all of a view in one draw)
    // Wall time spent inside the draw calls themselves. A GPU driver only queues a draw
    // there; a software rasteriser shades the corners and sets up and bins the triangles
    // before it returns, so on one this is its geometry work and the rest of the frame's
    // submit is the game's own (building the frame, uploads, state, issuing).
    double drawCallSeconds = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws one frame; called from the app loop's render phase.
    virtual void Draw(const FrameDesc& frame) = 0;
    // The pixels of the last drawn frame (top row first); nothing when the backend has none.
    virtual std::optional<Bitmap> ReadFrame() = 0;
    virtual const char* Name() const = 0;
    const RenderStats& Stats() const { return m_stats; }

    // The installed renderer (a NullRenderer until something else is installed).
    static Renderer& Current();
    // Installs `renderer` (nullptr: a NullRenderer) and makes the render phase draw the
    // world and the widgets through it; world canvases then follow the main camera.
    static void Install(std::unique_ptr<Renderer> renderer);
    // Size of the target in pixels (the window's drawable size); sets the engine's Screen.
    static void SetTargetSize(int width, int height);
    // Adds a UI collector that runs after the world is gathered, in the order added.
    static void AddUiCollector(UiCollector collector);
    // Builds the whole frame (world, then UI collectors) and draws it; the render phase.
    static void RenderFrame();
    // Seconds the last RenderFrame spent building the frame on the CPU, before the backend
    // drew it (benchmarks split the draw's time with it).
    static double LastBuildSeconds();
    // Back to a NullRenderer with no render phase, collectors or camera projection (tests).
    static void Reset();
    // Writes the last frame to a PNG; false and a reason when there is nothing to write.
    static bool Screenshot(const std::string& path, std::string& error);

protected:
    // The batcher of view `index` (views are the frame's cameras in draw order).
    WorldBatcher& BatcherFor(std::size_t index);

    RenderStats m_stats;
    std::vector<WorldBatcher> m_batchers;
};

// Headless backend: builds frames and batches their meshes as a window would (streamed, one
// shadow draw and one effects draw per view, one UI draw per run of quads on one texture
// page), counts the draws, draws nothing, has no pixels. State changes and uploads stay 0:
// they belong to a real context.
class NullRenderer final : public Renderer {
public:
    void Draw(const FrameDesc& frame) override;
    std::optional<Bitmap> ReadFrame() override { return std::nullopt; }
    const char* Name() const override { return "null"; }
};

}  // namespace engine
