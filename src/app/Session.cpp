#include "app/Session.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/Launch.h"
#include "app/Tarv.h"
#include "core/LocalAssetMgr.h"
#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/widgets/UIRoot.h"
#include "screens/BuildingLabels.h"
#include "screens/CameraCtrl.h"
#include "screens/DevMenu.h"
#include "screens/NewVintage.h"
#include "screens/RoofCutaway.h"
#include "screens/SaveNotice.h"
#include "screens/SceneLife.h"
#include "sdk/AdService.h"
#include "sdk/Analytics.h"
#include "ui/UIRootTwoD.h"
#include "vineyard/GrapeMgr.h"

namespace winery::app {

namespace {
engine::LogLevel StderrLevel(const std::string& name) {
    if (name == "info") return engine::LogLevel::Info;
    if (name == "error") return engine::LogLevel::Error;
    if (name == "off") return static_cast<engine::LogLevel>(3);
    return engine::LogLevel::Warning;
}

// The images of the loading screen, the first thing a launch shows: every `sprite` field of
// its template (none when it cannot be read).
std::vector<std::string> LoadingScreenSprites() {
    std::vector<std::string> sprites;
    const auto loading = engine::Resources::LoadTemplate(std::string(LocalAssetMgr::basic_ui) + "Win_LoadingWindow");
    if (!loading) return sprites;
    std::vector<const engine::TemplateNode*> nodes{&loading->Root()};
    while (!nodes.empty()) {
        const engine::TemplateNode* node = nodes.back();
        nodes.pop_back();
        for (const auto& component : node->components)
            for (const auto& field : component.fields)
                if (const auto* path = std::get_if<std::string>(&field.value); path && field.name == "sprite")
                    if (!path->empty() && std::find(sprites.begin(), sprites.end(), *path) == sprites.end())
                        sprites.push_back(*path);
        for (const auto& child : node->children) nodes.push_back(&child);
    }
    return sprites;
}
}  // namespace

// The game camera looks down at 45 degrees from 8 units up; its child "Camera" draws the
// effects over the world once the controller switches it on. The controller turns it for the
// screen's shape and frames the whole estate (the start view) when it is set up. An
// orthographic view this wide reaches below the camera's own height near the bottom edge,
// so the near plane lies behind the camera: nothing tall is cut off there.
void BuildGameCamera() {
    constexpr engine::Vec3 START_LOOK{0.9f, 0.0f, -3.8f};
    constexpr float PITCH = 45.0f, YAW = 35.0f, HEIGHT = 8.0f;
    const float reach = HEIGHT / std::tan(PITCH * engine::DEG2RAD);
    const engine::Vec3 start{START_LOOK.x - reach * std::sin(YAW * engine::DEG2RAD), HEIGHT,
                             START_LOOK.z - reach * std::cos(YAW * engine::DEG2RAD)};
    engine::GameObject* go = engine::GameObject::Create("GameCamera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(start);
    go->transform().SetEulerAngles({PITCH, YAW, 0.0f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = CameraCtrl::CAMERA_MAX_ORTHSIZE;
    camera->nearClipPlane = -30.0f;
    engine::Camera* effect = engine::GameObject::Create("Camera", &go->transform())->AddComponent<engine::Camera>();
    effect->clearFlags = engine::CameraClearFlags::Depth;
    effect->depth = 1;
    effect->cullingMask = 0;
    effect->SetEnabled(false);
    go->AddComponent<CameraCtrl>();
}

// The estate's grass under the vineyard, the road, the winery and the train.
void BuildGround() {
    engine::GameObject* go = engine::GameObject::Create("Ground");
    go->transform().SetPosition({0.0f, -0.02f, -6.0f});
    go->transform().SetLocalScale({8.0f, 1.0f, 8.0f});  // the plane is 10 x 10 units: 80 x 80, past every view
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveShape::Plane;
    mesh->color = engine::Color{0.56f, 0.74f, 0.38f};
}

// Late-afternoon sun: a warm light from the left and behind the viewer, so the faces the
// camera sees are lit and the sides turned away fall into a cooler ambient.
void BuildSun() {
    engine::GameObject* go = engine::GameObject::Create("Sun");
    go->transform().SetEulerAngles({50.0f, 70.0f, 0.0f});
    auto* light = go->AddComponent<engine::Light>();
    light->color = engine::Color{1.0f, 0.9f, 0.74f, 1.0f};
    light->intensity = 0.95f;
    engine::RenderSettings::ambientLight = engine::Color{0.46f, 0.49f, 0.6f, 1.0f};
}

void BuildGameScene() {
    BuildGameCamera();
    BuildGround();
    BuildSun();
    engine::GameObject::Create("Launch")->AddComponent<Launch>();
    engine::GameObject::Create("Tarv")->AddComponent<Tarv>();
    engine::GameObject::Create("BuildingLabels")->AddComponent<BuildingLabels>();
    engine::GameObject::Create("RoofCutaway")->AddComponent<RoofCutaway>();
    engine::GameObject::Create("SceneLife")->AddComponent<SceneLife>();
    UIRootTwoD::Create("UIRoot");
    engine::GameObject::Create("SaveNotice")->AddComponent<SaveNotice>();
}

// A new vintage, once written to the save, rebuilds the game from it as a relaunch would:
// the scene and every manager go, and start-up runs again (its loading screen included).
// What the session and the platform set up for the process (store, clock, random, ads,
// resources, the renderer with its camera projection for world-space labels, the screen's
// size, the developer switches) stays.
namespace {
bool g_rebuiltForVintage = false;

void RestartGameScene(bool dev) {
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    engine::WorldToScreen::Projection projection = engine::WorldToScreen::Get();
    engine::Scene::ResetActive();
    ResetAllStatics();
    engine::Screen::SetSize(width, height);
    engine::WorldToScreen::Set(std::move(projection));
    GrapeMgr::SetCheatKey(dev);
    if (dev) DevMenu::Enable();
    g_rebuiltForVintage = true;
    engine::SceneManager::LoadScene("Game");
}
}  // namespace

bool SceneRebuiltForVintage() {
    return g_rebuiltForVintage;
}

Session::Session(const Options& options, const std::string& executablePath) : m_options(options) {
    g_rebuiltForVintage = false;
    const std::string store = options.store.empty() ? engine::Storage::DefaultPath() : options.store;
    // The log and the analytics journal live beside the save; a run without a save file keeps neither.
    std::string logFile, analyticsFile;
    if (store != ":memory:") {
        const auto dir = options.journalDir.empty() ? std::filesystem::path(store).parent_path()
                                                    : std::filesystem::path(options.journalDir);
        const auto base = dir.empty() ? std::filesystem::path(".") : dir;
        logFile = (base / "winery.log").string();
        analyticsFile = (base / "analytics.jsonl").string();
    }
    engine::Log::Configure(StderrLevel(options.logLevel), logFile);
    const std::string root =
        options.resources.empty() ? engine::Resources::FindDefaultRoot(executablePath) : options.resources;
    if (root.empty()) engine::Log::Error("No resource folder found; pass --resources DIR");
    engine::Resources::SetRoot(root);
    // A run that draws needs the font and the loading screen's images at its first frame:
    // worker threads bake and decode them meanwhile, while the save opens and the scene is built.
    const bool pictures = !options.headless || options.render;
    if (pictures) {
        engine::Font::PrepareDefault(root);
        engine::Resources::PrefetchSprites(LoadingScreenSprites());
    }
    engine::Storage::Install(engine::Storage::Open(store));
    sdk::Analytics::Open(analyticsFile);
    const sdk::AdMode ads = options.ads == "unready" ? sdk::AdMode::Unready
                            : options.ads == "fail"  ? sdk::AdMode::Fail
                            : options.ads == "instant" ? sdk::AdMode::Instant
                                                       : sdk::AdMode::Ready;
    sdk::AdService::Initialize(ads);

    // A headless run draws only with --render (its screenshots); without, nothing is ever
    // drawn and what exists only for the picture skips its work.
    engine::App::SetPictures(pictures);
    if (options.headless) {
        auto manual = std::make_unique<engine::ManualClock>(options.clock ? *options.clock
                                                                           : engine::SystemClock().UtcNow());
        m_manual = manual.get();
        engine::Clock::Install(std::move(manual));
    } else {
        engine::Clock::Install(std::make_unique<engine::SystemClock>());
    }
    engine::Random::Seed(options.seed);

    // The harvest cheat key belongs to developer runs, like the developer menu.
    GrapeMgr::SetCheatKey(options.dev);
    engine::SceneManager::RegisterScene("Game", BuildGameScene);
    // Between two frames (after the frame's last step, before it is drawn): nothing of the
    // old estate runs after its new vintage is written.
    NewVintage::SetRestart([dev = options.dev] { RestartGameScene(dev); });
    engine::App::RegisterSystem(engine::FramePhase::Destroys, "new-vintage", [] { NewVintage::RunRequested(); });
    engine::SceneManager::LoadScene("Game");
    if (options.dev) DevMenu::Enable();
    // The game is running once it has started: its first frame opens the loading screen.
    engine::App::Tick(options.headless ? FrameDelta() : 0.0f);
}

// The scene goes while the services its components unregister from still exist; left to
// the exit handlers, it would outlive some of them (the collider registry among them).
Session::~Session() { engine::Scene::ResetActive(); }

void Session::StepFrames(long long count) {
    const float dt = FrameDelta();
    for (long long i = 0; i < count; ++i) engine::App::Tick(dt);
}

}  // namespace winery::app
