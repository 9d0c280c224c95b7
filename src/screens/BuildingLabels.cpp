#include "screens/BuildingLabels.h"

#include <algorithm>

#include "core/Send.h"
#include "engine/physics/Collider.h"
#include "engine/platform/App.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "progression/TutorialMgr.h"
#include "screens/BuildingStats.h"
#include "ui/HintLabel.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(BuildingLabels);

namespace {

// The plate's size in canvas units, and how far above it (pixels) the badge floats.
constexpr engine::Vec2 PLATE_SIZE{230, 64};
constexpr float BADGE_SIZE = 76;
constexpr float BADGE_LIFT = 58;
// World units the plate hangs above the top of the building's tap box.
constexpr float PLATE_HEIGHT = 0.35f;
// Pixels a plate under its building stands below the building's ground centre.
constexpr float BELOW_DROP = 90;

engine::GameObject* Canvas(const std::string& name, engine::Transform* parent, engine::Vec2 size, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* canvas = go->AddComponent<engine::WorldCanvas>();
    canvas->size = size;
    canvas->sortingOrder = order;
    return go;
}

}  // namespace

bool BuildingLabels::HasAffordableUpgrade(const std::string& tag) {
    return VisitBuildingStats(tag, false, [](const auto& stats) {
        return std::any_of(stats.begin(), stats.end(),
                           [](const auto& e) { return e.second && !e.second->IsMax() && e.second->CanUpgrade(); });
    });
}

void BuildingLabels::Build() {
    // The names are the upgrade sheets' own titles.
    for (const auto& [tag, name] : std::vector<std::pair<std::string, std::string>>{
             {"Grape", "Vineyard"}, {"Machine", "Press"}, {"Office", "Office"}}) {
        Sign sign{tag, name};
        sign.plate = Canvas("Label_" + tag, &transform(), PLATE_SIZE, 3);
        auto* plate = sign.plate->AddComponent<engine::Image>();
        plate->color = engine::Color{0.118f, 0.102f, 0.141f, 0.85f};
        plate->raycastTarget = false;
        PlateText(*sign.plate, 40, engine::Color::White())->SetText(name);
        sign.badge = Canvas("Badge_" + tag, &transform(), {BADGE_SIZE, BADGE_SIZE}, 4);
        auto* badge = sign.badge->AddComponent<engine::Image>();
        badge->SetSprite(engine::Resources::LoadSprite("Atlas/UI/Icon_arrow_up"));
        badge->raycastTarget = false;
        m_signs.push_back(std::move(sign));
    }
}

void BuildingLabels::Awake() {
    m_listening = true;
    for (SendType type :
         {SendType::GoldChange, SendType::GrapeUpgrade, SendType::MachineUpgrade, SendType::TruckUpgrade})
        Send::RegisterMsg(type, BroadcastCallBack(this, &BuildingLabels::OnChange));
}

void BuildingLabels::OnDestroy() {
    if (!m_listening) return;
    m_listening = false;
    for (SendType type :
         {SendType::GoldChange, SendType::GrapeUpgrade, SendType::MachineUpgrade, SendType::TruckUpgrade})
        Send::UnregisterMsg(type, BroadcastCallBack(this, &BuildingLabels::OnChange));
}

void BuildingLabels::OnChange(Payload&) {
    m_badgesDue = true;
}

void BuildingLabels::Update() {
    if (m_signs.empty()) Build();
    m_sinceCheck += engine::Time::UnscaledDeltaTime();
    if (m_sinceCheck >= BADGE_CHECK_SECONDS) m_badgesDue = true;
    const bool drawing = engine::App::Drawing();
    const bool tour = TutorialMgr::InBaseTutorial();
    for (Sign& sign : m_signs) {
        // Kept between changes of the scene, so asking every frame costs next to nothing.
        engine::Collider* box = engine::Collider::FindTagged(sign.tag);
        if (box != sign.box) {
            sign.box = box;
            sign.placed = false;
            m_badgesDue = true;
        }
    }
    if (m_badgesDue) {
        m_badgesDue = false;
        m_sinceCheck = 0;
        for (Sign& sign : m_signs) sign.affordable = HasAffordableUpgrade(sign.tag);
    }
    for (Sign& sign : m_signs) {
        const engine::Collider* box = sign.box;
        // The guided tour points at the buildings with its own finger and label.
        const bool shown = box != nullptr && !tour;
        if (sign.plate->ActiveSelf() != shown) sign.plate->SetActive(shown);
        const bool badge = shown && sign.affordable;
        if (sign.badge->ActiveSelf() != badge) sign.badge->SetActive(badge);
        if (!shown || !drawing) {
            sign.placed = false;
            continue;
        }
        const auto* boxShape = dynamic_cast<const engine::BoxCollider*>(box);
        const float top = boxShape ? boxShape->size.y * 0.5f : 0.5f;
        // The press house carries its own bar and tips above its roof, so its plate stands
        // on the yard in front of it.
        const bool below = sign.tag == "Machine";
        const engine::Vec3 local = below ? engine::Vec3{box->center.x, 0, box->center.z}
                                         : box->center + engine::Vec3{0, top + PLATE_HEIGHT, 0};
        const engine::Vec3 at = box->transform().TransformPoint(local);
        if (sign.placed && at == sign.at) continue;
        const float drop = below ? BELOW_DROP : 0.0f;
        sign.plate->GetComponent<engine::WorldCanvas>()->screenOffset = {0, -drop};
        sign.badge->GetComponent<engine::WorldCanvas>()->screenOffset = {0, BADGE_LIFT - drop};
        sign.plate->transform().SetPosition(at);
        sign.badge->transform().SetPosition(at);
        sign.at = at;
        sign.placed = true;
    }
}

}  // namespace winery
