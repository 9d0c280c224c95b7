/*
 * Shows a plate at the screen's edge while the press has a trouble tip showing and is out of view.
 * Each frame Update finds the press, projects it to the screen, hides the plate or clamps it
 * inside the free area, and writes an arrow with the tip's own countdown. Clicking the plate moves
 * the camera to the press.
 */
#include "screens/PressPointer.h"

#include <algorithm>
#include <cmath>

#include "core/CameraFocus.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/UIRect.h"
#include "screens/CameraCtrl.h"
#include "ui/HintLabel.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineView.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(PressPointer);

PressPointer* PressPointer::Create(engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("PressPointer", parent ? &parent->transform() : nullptr);
    go->AddComponent<engine::UIRect>()->SetStretch();
    auto* pointer = go->AddComponent<PressPointer>();
    pointer->plate = engine::GameObject::Create("Plate", &go->transform());
    auto* rect = pointer->plate->AddComponent<engine::UIRect>();
    // Anchored to the parent's bottom-left corner with a centred pivot, so the anchored position
    // is the plate's centre measured from that corner, as Update sets it.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {WIDTH, HEIGHT};
    auto* image = pointer->plate->AddComponent<engine::Image>();
    image->color = engine::Color{0.72f, 0.11f, 0.11f, 0.94f};
    pointer->button = pointer->plate->AddComponent<engine::Button>();
    pointer->button->AddListener(engine::ClickCallback(pointer, &PressPointer::OnClick));
    pointer->text = PlateText(*pointer->plate, 40, engine::Color::White());
    // Only the plate is switched off. This component sits on its parent, which stays active, so
    // Update keeps running and can show the plate again.
    pointer->plate->SetActive(false);
    return pointer;
}

namespace {
MachineGroupView* PressView() {
    MachineCtrl* ctrl = MachineCtrl::Existing();
    if (!ctrl || ctrl->viewList.empty()) return nullptr;
    return ctrl->viewList.front();
}
}  // namespace

// `world` is written only when the result is true; callers must not use it otherwise.
bool PressPointer::PressInTrouble(engine::Vec3& world) {
    MachineGroupView* view = PressView();
    if (!view || !view->m_UI || !view->curMachine || !view->curMachine->baseModel) return false;
    const MachineGroupUI& ui = *view->m_UI;
    const bool tip = (ui.destoryTip && ui.destoryTip->ActiveSelf()) || (ui.fixTip && ui.fixTip->ActiveSelf());
    if (!tip) return false;
    world = view->curMachine->baseModel->transform().Position();
    return true;
}

std::string PressPointer::ArrowToward(engine::Vec2 seen) {
    const float dx = seen.x - static_cast<float>(engine::Screen::Width()) * 0.5f;
    const float dy = seen.y - static_cast<float>(engine::Screen::Height()) * 0.5f;
    // Compares the offsets as shares of the screen's width and height. On a 1000 by 2000 screen, a
    // point 400 right and 500 up gives 800000 against 500000, so the arrow points right although
    // the upward distance is longer.
    if (std::abs(dx) * static_cast<float>(engine::Screen::Height()) >
        std::abs(dy) * static_cast<float>(engine::Screen::Width()))
        return dx < 0 ? "\u2190" : "\u2192";
    return dy < 0 ? "\u2193" : "\u2191";
}

void PressPointer::OnClick() {
    engine::Vec3 world;
    // Checked again at the click, which also fetches the press's current position.
    if (!PressInTrouble(world)) return;
    if (CameraFocus* cam = CameraFocus::Current()) cam->SetCameraLookPos({world.x, 0, world.z});
}

void PressPointer::Update() {
    if (!plate) return;
    engine::Vec3 world;
    const CameraCtrl* cam = CameraCtrl::Existing();
    bool show = cam && cam->m_camera && PressInTrouble(world);
    engine::Vec2 seen{};
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    // The floor keeps the divisions by `scale` below from dividing by zero.
    const float scale = std::max(1e-3f, engine::CanvasScale());
    const float top = cam ? cam->FreeRows().y : h;
    if (show) {
        const engine::Vec3 p = cam->m_camera->WorldToScreenPoint(world);
        seen = {p.x, p.y};
        // The press with its tip is in view: the tip itself says it all.
        const float margin = 60.0f * scale;
        show = !(seen.x > margin && seen.x < w - margin && seen.y > margin && seen.y < top - margin);
    }
    if (plate->ActiveSelf() != show) plate->SetActive(show);
    if (!show) return;
    // At the edge toward the press, kept below the HUD's top rows.
    const float halfW = WIDTH * 0.5f * scale + EDGE * scale, halfH = HEIGHT * 0.5f * scale + EDGE * scale;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With halfW 200 and a width of 1080, a press seen at 1500 puts the plate at 880;
    // with a width of 300 the upper bound would be 100 and is raised to 200.
    const engine::Vec2 at{std::clamp(seen.x, halfW, std::max(halfW, w - halfW)),
                          std::clamp(seen.y, halfH, std::max(halfH, top - halfH))};
    // Screen pixels are divided by the canvas scale to give canvas units.
    if (auto* rect = plate->GetComponent<engine::UIRect>()) rect->SetAnchoredPosition({at.x / scale, at.y / scale});
    MachineGroupView* view = PressView();
    std::string countdown;
    if (view && view->m_UI) {
        const MachineGroupUI& ui = *view->m_UI;
        const engine::Text* t = ui.destoryTip && ui.destoryTip->ActiveSelf() ? ui.txtDestoryTime : ui.txtFixTime;
        if (t) countdown = t->GetText();
    }
    const std::string label = ArrowToward(seen) + " Press " + countdown;
    // The text is set only when it differs, so an unchanged countdown costs no update.
    if (text && text->GetText() != label) text->SetText(label);
}

}  // namespace winery
