#include "engine/render/Renderer.h"

#include <algorithm>
#include <map>

#include "engine/fx/ParticleSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDraw.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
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
    std::unique_ptr<Renderer> current = std::make_unique<NullRenderer>();
    std::vector<UiCollector> collectors;
};
RenderState& State() {
    static RenderState s;
    return s;
}
}  // namespace

TextureHandle SpriteHandle(const std::string& path) {
    SpriteTable& t = Sprites();
    const auto it = t.byPath.find(path);
    if (it != t.byPath.end()) return it->second;
    const auto handle = static_cast<TextureHandle>(t.paths.size());
    t.paths.push_back(path);
    t.byPath.emplace(path, handle);
    return handle;
}

const std::string& SpritePath(TextureHandle handle) {
    const SpriteTable& t = Sprites();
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
    frame.lightColor = {lc.r * li, lc.g * li, lc.b * li, 1.0f};
    frame.ambient = RenderSettings::ambientLight;

    const auto meshes = Scene::Active().FindObjectsOfType<MeshRenderer>();
    const auto effects = Scene::Active().FindObjectsOfType<ParticleSystem>();
    for (const Camera* cam : Camera::AllInDrawOrder()) {
        FrameDesc::CameraView v;
        v.view = cam->WorldToCameraMatrix();
        v.projection = cam->ProjectionMatrix();
        v.clearColor = cam->backgroundColor;
        v.clearFlags = cam->clearFlags;
        v.right = cam->transform().Right();
        v.up = cam->transform().Up();
        for (const MeshRenderer* m : meshes) {
            if (!cam->SeesLayer(m->gameObject()->Layer())) continue;
            v.meshes.push_back({m->shape, m->transform().LocalToWorld(), m->color, m->unlit});
        }
        for (const ParticleSystem* fx : effects) {
            if (!cam->SeesLayer(fx->gameObject()->Layer())) continue;
            for (const Particle& p : fx->Particles()) {
                // Bursts fade out over their lives.
                const Color c{p.color.r, p.color.g, p.color.b, p.color.a * (1.0f - Clamp01(p.Progress()))};
                v.billboards.push_back({p.position, p.size, c});
            }
        }
        frame.views.push_back(std::move(v));
    }
    return frame;
}

void NullRenderer::Draw(const FrameDesc& frame) {
    ++m_stats.frames;
    m_stats.views = static_cast<int>(frame.views.size());
    m_stats.meshes = 0;
    for (const auto& v : frame.views) m_stats.meshes += static_cast<int>(v.meshes.size());
    m_stats.quads = static_cast<int>(frame.ui.size());
    m_stats.drawCalls = 0;
}

Renderer& Renderer::Current() {
    return *State().current;
}

void Renderer::Install(std::unique_ptr<Renderer> renderer) {
    State().current = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
    AddUiCollector(CollectWidgetQuads);
    UseCameraProjection();
    App::RegisterSystem(FramePhase::Render, "render", [] { RenderFrame(); });
}

void Renderer::Reset() {
    State().current = std::make_unique<NullRenderer>();
    State().collectors.clear();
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
    FrameDesc frame = BuildWorldFrame(Screen::Width(), Screen::Height());
    for (UiCollector c : s.collectors) c(frame);
    s.current->Draw(frame);
}

bool Renderer::Screenshot(const std::string& path, std::string& error) {
    auto image = Current().ReadFrame();
    if (!image) {
        error = std::string("the ") + Current().Name() + " renderer has no pixels to save";
        return false;
    }
    return WritePng(*image, path, error);
}

}  // namespace engine
