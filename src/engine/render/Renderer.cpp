/*
 * Turns the active scene into a frame description and hands it to the installed renderer. Each
 * frame the registered render system builds one view per camera from the active meshes, shadows
 * and particles, lets the UI collectors add to it, then draws it. The installed renderer, the
 * collectors and each camera's zoom band share one state object that Reset clears, while the
 * sprite table is separate and keeps its handles. The null renderer plans batches as a drawing one
 * would, but only counts the work.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>

#include "engine/fx/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDraw.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

namespace {
struct SpriteTable {
    std::map<std::string, TextureHandle> byPath;
    std::vector<std::string> paths{"", ""};  // the white and font textures have no path
};
SpriteTable& Sprites() {
    static SpriteTable t;
    return t;
}

struct RenderState {
    // Never null: it starts as a NullRenderer, and Install and Reset put one back when there is
    // nothing else, so callers use it unchecked.
    std::unique_ptr<Renderer> current = std::make_unique<NullRenderer>();
    std::vector<UiCollector> collectors;
    double lastBuildSeconds = 0;
    // Must outlive the frame: the hysteresis compares a camera's zoom with the band it had last
    // time.
    std::unordered_map<std::uint64_t, LodZoom> lodZoom;  // per camera (instance id)
};
RenderState& State() {
    static RenderState s;
    return s;
}

// How many pixels across a mesh's round outline is on screen: its bounds scaled by the
// model's axes (for cylinders and cones only the two axes around the round sides count).
float ScreenExtent(PrimitiveShape shape, const Mat4& model, float pixelsPerUnit) {
    const Mesh& mesh = PrimitiveMesh(shape);
    const Vec3 size = mesh.boundsMax - mesh.boundsMin;
    // Height is zeroed for shapes other than the sphere, so a tall thin cylinder is judged by its
    // width, not its length.
    const float sizes[3] = {size.x, shape == PrimitiveShape::Sphere ? size.y : 0.0f, size.z};
    float extent = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A column is where the model sends one local axis, so its length is the scale along that
        // axis however the object is turned. A cylinder scaled to 0.5 across at 40 pixels per unit
        // gives 20 pixels, which is level 2.
        const Vec3 column{model.at(0, axis), model.at(1, axis), model.at(2, axis)};
        extent = std::max(extent, column.Length() * sizes[axis]);
    }
    return extent * pixelsPerUnit;
}
}  // namespace

TextureHandle SpriteHandle(const std::string& path) {
    SpriteTable& t = Sprites();
    const auto it = t.byPath.find(path);
    if (it != t.byPath.end()) return it->second;
    // The handle is the index the path is about to get, so it must be taken before the push; the
    // first sprite gets 2.
    const auto handle = static_cast<TextureHandle>(t.paths.size());
    t.paths.push_back(path);
    t.byPath.emplace(path, handle);
    return handle;
}

const std::string& SpritePath(TextureHandle handle) {
    const SpriteTable& t = Sprites();
    // A handle out of range gets the first entry instead of reading past the end. The reference
    // may dangle once SpriteHandle adds a new path, as the vector can reallocate.
    return handle < t.paths.size() ? t.paths[handle] : t.paths[0];
}

FrameDesc BuildWorldFrame(int width, int height) {
    FrameDesc frame;
    frame.width = width;
    frame.height = height;
    const Light* light = Light::Main();
    frame.lightDirection =
        (light ? light->transform().Forward() : RenderSettings::DEFAULT_LIGHT_DIRECTION).Normalized();
    const Color lc = light ? light->color : Color::White();
    const float li = light ? light->intensity : 1.0f;
    // Intensity is folded into the colour, so renderers need no separate factor; channels may
    // exceed 1.
    frame.lightColor = {lc.r * li, lc.g * li, lc.b * li, 1.0f};
    frame.ambient = RenderSettings::ambientLight;
    frame.swayTime = SwayTime(Time::GameTime());

    // Gathered once, before the camera loop; each camera then filters the same lists by layer.
    const auto meshes = MeshRenderer::AllActive();
    const auto shadows = BlobShadow::AllActive();
    const auto effects = ParticleSystem::AllActive();
    // For example, height 1080 and orthographicSize 5 give 108 pixels per unit; a camera seen for
    // the first time lands in band 27, and its levels are chosen at the band's top, 128. A size of
    // zero or less gives 0, so round shapes take their coarsest level.
    for (const Camera* cam : Camera::AllInDrawOrder()) {
        // Screen pixels per world unit of this orthographic camera, for the levels of detail (in
        // zoom bands, so a pinch changes levels only as it crosses one).
        const float pixelsPerUnit = State().lodZoom[cam->InstanceId()].PixelsPerUnit(
            cam->orthographicSize > 0 ? static_cast<float>(height) / (2.0f * cam->orthographicSize) : 0.0f);
        FrameDesc::CameraView v;
        v.view = cam->WorldToCameraMatrix();
        v.projection = cam->ProjectionMatrix();
        v.clearColor = cam->backgroundColor;
        v.clearFlags = cam->clearFlags;
        v.right = cam->transform().Right();
        v.up = cam->transform().Up();
        for (const MeshRenderer* m : meshes) {
            if (!cam->SeesLayer(m->gameObject()->Layer())) continue;
            const Mat4& model = m->transform().LocalToWorld();
            // Without sway the root is dropped too, so a leftover swayRoot never reaches the
            // frame.
            const Sway sway = m->sway > 0 ? Sway{m->sway, m->swayRoot} : Sway{};
            v.meshes.push_back({m->shape, model, m->color, m->unlit, m->InstanceId(),
                                LodForPixels(m->shape, ScreenExtent(m->shape, model, pixelsPerUnit)), sway});
        }
        for (const BlobShadow* s : shadows) {
            if (!cam->SeesLayer(s->gameObject()->Layer())) continue;
            // A disc of diameter 1 in its object's x-z plane.
            const Mat4& model = s->transform().LocalToWorld();
            // The centre is transformed as a point, the two half-axes as vectors, so they carry
            // scale and rotation but not position. A scale of 3 along x makes the first half-axis
            // 1.5 long.
            v.shadows.push_back({model.MultiplyPoint({0, 0, 0}), model.MultiplyVector({0.5f, 0, 0}),
                                 model.MultiplyVector({0, 0, 0.5f}), s->color});
        }
        for (const ParticleSystem* fx : effects) {
            if (!cam->SeesLayer(fx->gameObject()->Layer())) continue;
            for (const Particle& p : fx->Particles()) {
                // Bursts fade out over their lives.
                const Color c{p.color.r, p.color.g, p.color.b, p.color.a * (1.0f - Clamp01(p.Progress()))};
                // The faded colour is computed here per frame and the particle keeps its own:
                // alpha 0.8 at progress 0.25 is drawn at 0.6.
                v.billboards.push_back({p.position, p.size, c});
            }
        }
        frame.views.push_back(std::move(v));
    }
    return frame;
}

// Batchers are kept between frames and matched to views by position in the frame, so a view keeps
// its batcher only while the camera order stays the same.
WorldBatcher& Renderer::BatcherFor(std::size_t index) {
    if (m_batchers.size() <= index) m_batchers.resize(index + 1);
    return m_batchers[index];
}

void NullRenderer::Draw(const FrameDesc& frame) {
    // The frame count is the one figure that runs on; the rest of the stats start from zero each
    // frame.
    const long long frames = m_stats.frames + 1;
    m_stats = {};
    m_stats.frames = frames;
    m_stats.views = static_cast<int>(frame.views.size());
    m_stats.quads = static_cast<int>(frame.ui.size());
    for (std::size_t i = 0; i < frame.views.size(); ++i) {
        const auto& view = frame.views[i];
        m_stats.meshes += static_cast<int>(view.meshes.size());
        WorldBatcher& batcher = BatcherFor(i);
        // Set before Plan, because settled chunks have the light worked into their corners when
        // they are built.
        batcher.SetLight({frame.lightDirection, frame.lightColor, frame.ambient});
        batcher.Plan(view.meshes, WorldBatcher::Moving::Stream, Time::FrameCount(), view.projection * view.view);
        for (const WorldChunk& chunk : batcher.Chunks()) {
            // Hidden chunks cost no draw call or vertices here, though they stay planned.
            if (!chunk.visible) continue;
            ++m_stats.drawCalls;
            m_stats.vertices += static_cast<long long>(chunk.vertices.size());
        }
        for (const StreamRange& range : batcher.StreamRanges()) {
            ++m_stats.drawCalls;
            m_stats.vertices += range.vertexCount;
        }
        m_stats.settledMeshes += batcher.SettledMeshes();
        m_stats.movingMeshes += batcher.MovingMeshes();
        m_stats.chunkRebuilds += batcher.RebuiltChunks();
        m_stats.culledMeshes += batcher.CulledMeshes();
        if (!view.shadows.empty()) {
            ++m_stats.drawCalls;
            m_stats.shadows += static_cast<int>(view.shadows.size());
            // Four corners per shadow, all in one draw: three shadows add 12 vertices and one draw
            // call.
            m_stats.vertices += 4 * static_cast<long long>(view.shadows.size());
        }
        if (!view.billboards.empty()) {
            ++m_stats.drawCalls;
            m_stats.vertices += 4 * static_cast<long long>(view.billboards.size());
        }
    }
    if (!frame.ui.empty()) {
        // Counted as one draw, whatever textures the quads use.
        ++m_stats.drawCalls;
        m_stats.vertices += 4 * static_cast<long long>(frame.ui.size());
    }
}

Renderer& Renderer::Current() {
    return *State().current;
}

void Renderer::Install(std::unique_ptr<Renderer> renderer) {
    // The outgoing renderer is destroyed by this assignment, so a GL one still needs its context
    // current here.
    State().current = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
    // Adding the same collector again does nothing, so a second Install does not double the
    // widgets.
    AddUiCollector(CollectWidgetQuads);
    UseCameraProjection();
    App::RegisterSystem(FramePhase::Render, "render", [] { RenderFrame(); });
}

void Renderer::Reset() {
    State().current = std::make_unique<NullRenderer>();
    State().collectors.clear();
    State().lodZoom.clear();
    App::UnregisterSystem("render");
    WorldToScreen::Reset();
}

void Renderer::SetTargetSize(int width, int height) {
    Screen::SetSize(width, height);
}

void Renderer::AddUiCollector(UiCollector collector) {
    auto& list = State().collectors;
    if (std::find(list.begin(), list.end(), collector) == list.end()) list.push_back(collector);
}

void Renderer::RenderFrame() {
    RenderState& s = State();
    const auto start = std::chrono::steady_clock::now();
    FrameDesc frame = BuildWorldFrame(Screen::Width(), Screen::Height());
    // Collectors run in the order they were added, after the world views are complete.
    for (UiCollector c : s.collectors) c(frame);
    // Taken before Draw, so the figure covers building the frame and collecting the UI, not
    // drawing.
    s.lastBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.current->Draw(frame);
}

double Renderer::LastBuildSeconds() {
    return State().lastBuildSeconds;
}

bool Renderer::Screenshot(const std::string& path, std::string& error) {
    // A renderer without pixels returns nothing, which is reported as an error naming it; no file
    // is written then.
    auto image = Current().ReadFrame();
    if (!image) {
        error = std::string("the ") + Current().Name() + " renderer has no pixels to save";
        return false;
    }
    return WritePng(*image, path, error);
}

}  // namespace engine
