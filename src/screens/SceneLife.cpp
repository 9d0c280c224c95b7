#include "screens/SceneLife.h"

#include <algorithm>
#include <cmath>

#include "core/Send.h"
#include "core/SoundMgr.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "screens/BuildingStats.h"
#include "screens/SettingsMgr.h"
#include "vineyard/TruckView.h"
#include "winery/ForkliftView.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(SceneLife);

namespace {

// The machine's visible model (the press of every level under "Machine"), if built.
engine::GameObject* MachineModel() {
    engine::Collider* box = engine::Collider::FindTagged("Machine");
    if (!box) return nullptr;
    engine::Transform* model = box->transform().Find("Machine");
    return model ? model->gameObject() : nullptr;
}

}  // namespace

int SceneLife::TotalLevel(const std::string& tag) {
    return VisitBuildingStats(tag, 0, [](const auto& stats) {
        int total = 0;
        for (const auto& [type, data] : stats)
            if (data) total += data->Lv();
        return total;
    });
}

void SceneLife::Awake() {
    engine::GameObject* sparks = engine::GameObject::Create("LevelUpSparks", &transform());
    m_sparks = sparks->AddComponent<engine::ParticleSystem>();
    m_sparks->loop = false;
    m_sparks->duration = 0.6f;
    m_sparks->emissionRate = 0;
    m_sparks->burstCount = 36;
    m_sparks->startLifetime = 0.9f;
    m_sparks->startSpeed = 2.4f;
    m_sparks->startSize = 0.14f;
    m_sparks->startColor = engine::Color{1.0f, 0.84f, 0.29f, 1.0f};
    m_sparks->shapeRadius = 0.4f;
    m_sparks->gravity = 3.0f;
    m_listening = true;
    Send::RegisterMsg(SendType::GrapeUpgrade, BroadcastCallBack(this, &SceneLife::OnGrapeUpgrade));
    Send::RegisterMsg(SendType::MachineUpgrade, BroadcastCallBack(this, &SceneLife::OnMachineUpgrade));
    Send::RegisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &SceneLife::OnTruckUpgrade));
}

void SceneLife::OnDestroy() {
    if (!m_listening) return;
    m_listening = false;
    Send::UnregisterMsg(SendType::GrapeUpgrade, BroadcastCallBack(this, &SceneLife::OnGrapeUpgrade));
    Send::UnregisterMsg(SendType::MachineUpgrade, BroadcastCallBack(this, &SceneLife::OnMachineUpgrade));
    Send::UnregisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &SceneLife::OnTruckUpgrade));
}

void SceneLife::OnGrapeUpgrade(Payload&) {
    CheckLevel("Grape", m_grapeLv);
}
void SceneLife::OnMachineUpgrade(Payload&) {
    CheckLevel("Machine", m_machineLv);
}
void SceneLife::OnTruckUpgrade(Payload&) {
    CheckLevel("Office", m_officeLv);
}

void SceneLife::CheckLevel(const std::string& tag, int& last) {
    const int now = TotalLevel(tag);
    if (last > 0 && now > last) Celebrate(tag);
    last = now;
}

void SceneLife::Celebrate(const std::string& tag) {
    engine::Collider* box = engine::Collider::FindTagged(tag);
    if (!box) return;
    // The settings keep one switch for what the game plays, stored as the music switch.
    if (SoundMgr* sound = SoundMgr::Existing(); sound && SettingsMgr::Instance().OpenMusic())
        sound->PlaySound(LEVEL_UP_SOUND);
    const auto* shape = dynamic_cast<const engine::BoxCollider*>(box);
    const float top = shape ? shape->size.y : 1.0f;
    if (m_sparks) {
        m_sparks->transform().SetPosition(
            box->transform().TransformPoint(box->center + engine::Vec3{0, top * 0.5f, 0}));
        m_sparks->Play();
    }
    // The pop scales what is drawn, not the building's own object, whose children mark
    // where actors go.
    engine::GameObject* model = tag == "Machine" ? MachineModel() : box->gameObject();
    if (tag == "Grape") {
        if (engine::Transform* group = box->transform().Find("Group")) model = group->gameObject();
    }
    if (!model) return;
    engine::Transform& t = model->transform();
    engine::Tweens::KillAll(model);
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::Scale(t, POP_SCALE, POP_TIME * 0.4f).OnComplete([model] {
        engine::Tweens::Scale(model->transform(), 1.0f, POP_TIME * 0.6f);
    });
}

void SceneLife::TurnWheels() {
    if (++m_sinceLookup >= LOOKUP_FRAMES) {
        m_sinceLookup = 0;
        std::vector<Wheels> found;
        // The wheels are found from the mesh renderers' own list (a wheel is a "Wheel_" part
        // of a model under its vehicle), not by a search of every component of the scene.
        const engine::Scene& scene = engine::Scene::Active();
        auto add = [&](engine::GameObject* vehicle) {
            for (const Wheels& w : found)
                if (w.vehicle.Get() == vehicle) return;
            for (const Wheels& known : m_vehicles)
                if (known.vehicle.Get() == vehicle) {
                    found.push_back(known);
                    return;
                }
            Wheels w;
            w.vehicle = vehicle;
            w.last = vehicle->transform().Position();
            for (engine::Transform* model : vehicle->transform().Children())
                for (engine::Transform* part : model->Children())
                    if (part->gameObject()->Name().rfind("Wheel_", 0) == 0) w.wheels.emplace_back(part->gameObject());
            if (!w.wheels.empty()) found.push_back(std::move(w));
        };
        auto drives = [](const engine::Component* view) { return view && view->IsActiveAndEnabled(); };
        for (const engine::MeshRenderer* mesh : engine::MeshRenderer::All()) {
            engine::GameObject* part = mesh->gameObject();
            if (!part || part->GetScene() != &scene || part->Name().rfind("Wheel_", 0) != 0) continue;
            engine::Transform* model = part->transform().Parent();
            engine::Transform* vehicle = model ? model->Parent() : nullptr;
            if (!vehicle) continue;
            engine::GameObject* v = vehicle->gameObject();
            if (drives(v->GetComponent<TruckView>()) || drives(v->GetComponent<ForkliftView>())) add(v);
        }
        m_vehicles = std::move(found);
    }
    for (Wheels& w : m_vehicles) {
        engine::GameObject* vehicle = w.vehicle.Get();
        if (!vehicle) continue;
        const engine::Vec3 now = vehicle->transform().Position();
        const float moved = (now - w.last).Length();
        w.last = now;
        if (moved < 1e-5f) continue;  // parked: leave the meshes to settle
        engine::GameObject* first = w.wheels.front().Get();
        if (!first) continue;
        // Rolling without slipping: a wheel's world radius is half its drawn diameter.
        const float radius = std::max(0.02f, first->transform().LossyScale().x * 0.5f);
        w.turned = std::fmod(w.turned + moved / radius / engine::DEG2RAD, 360.0f);
        const engine::Quat spin = engine::Quat::Euler({0, 0, 90}) * engine::Quat::AngleAxis(w.turned, {0, 1, 0});
        for (const auto& ref : w.wheels)
            if (engine::GameObject* wheel = ref.Get()) wheel->transform().SetLocalRotation(spin);
    }
}

void SceneLife::Update() {
    // Levels start at 1, so a total of 0 means the owner is not built yet.
    if (m_grapeLv <= 0) m_grapeLv = TotalLevel("Grape");
    if (m_machineLv <= 0) m_machineLv = TotalLevel("Machine");
    if (m_officeLv <= 0) m_officeLv = TotalLevel("Office");
    // The wheels and the shake are only seen: while nothing is drawn the press stands at
    // rest and the wheels are forgotten, to be found again (where they stand) on the first
    // frame drawn again.
    if (!engine::App::Drawing()) {
        m_vehicles.clear();
        m_sinceLookup = LOOKUP_FRAMES;
        if (engine::GameObject* shaken = m_shaken.Get(); shaken && shaken->transform().LocalPosition() != m_shakenRest)
            shaken->transform().SetLocalPosition(m_shakenRest);
        return;
    }
    TurnWheels();
    const auto t = static_cast<float>(engine::Time::GameTime());

    // The press shakes while a production cycle runs on grapes in stock.
    engine::GameObject* model = MachineModel();
    const MachineGroup* group = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
    const bool pressing = model && group && group->CurGrapeCount() > 0;
    if (m_shaken.Get() != model) {
        m_shaken = model;
        if (model) m_shakenRest = model->transform().LocalPosition();
    }
    // Left alone while idle, so that the machine's meshes settle into the static chunks.
    if (model && pressing) {
        const engine::Vec3 jitter{SHAKE * std::sin(t * 47.0f), 0, SHAKE * std::sin(t * 53.0f + 1.3f)};
        model->transform().SetLocalPosition(m_shakenRest + jitter);
    } else if (model && model->transform().LocalPosition() != m_shakenRest) {
        model->transform().SetLocalPosition(m_shakenRest);
    }
}

}  // namespace winery
