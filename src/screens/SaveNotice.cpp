/*
 * Mirrors the storage's current problem in a strip of text on the system canvas. Update drives it:
 * each frame it compares the problem with the one last shown, has Build make the strip when first
 * needed, then sets the words and switches the strip on or off. The strip is kept once made, and a
 * run without save problems never creates it.
 */
#include "screens/SaveNotice.h"

#include "core/StaticReset.h"
#include "engine/resources/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "screens/CameraCtrl.h"
#include "ui/HintLabel.h"
#include "ui/UIRootTwoD.h"

namespace winery {

namespace {
engine::WeakRef<SaveNotice> g_instance;
const bool g_resetInstance = RegisterStaticReset([] { g_instance.Reset(); });

// Canvas units (1080 x 1920): the strip spans the screen just below the HUD's top rows (the
// cash panel and its income line), above the train.
constexpr engine::Vec2 STRIP_SIZE{1040, 96};
constexpr float STRIP_TOP = CameraCtrl::HUD_TOP_CLEAR;
}  // namespace

std::string SaveNotice::TextFor(engine::SaveProblem problem) {
    switch (problem) {
        case engine::SaveProblem::StorageFull:
            return FULL_TEXT;
        case engine::SaveProblem::OpenElsewhere:
            return ELSEWHERE_TEXT;
        case engine::SaveProblem::None:
            break;
    }
    return {};
}

SaveNotice* SaveNotice::Existing() {
    return g_instance.Get();
}

bool SaveNotice::Shown() const {
    return m_strip && m_strip->ActiveInHierarchy();
}

std::string SaveNotice::Text() const {
    // A label under an inactive canvas may still hold its words, so visibility is checked first
    // and hidden text reads as empty.
    return Shown() && m_text ? m_text->GetText() : std::string();
}

void SaveNotice::Awake() {
    g_instance = this;
}

void SaveNotice::Build() {
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root || !root->systemCanvas) return;
    m_strip = engine::GameObject::Create("SaveNotice", &root->systemCanvas->transform());
    m_strip->SetLayer(engine::Layers::UI);
    auto* rect = m_strip->AddComponent<engine::UIRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = STRIP_SIZE;
    // Anchor and pivot both sit at the top centre, so the negative y puts the strip's upper edge
    // STRIP_TOP units below the canvas top.
    rect->SetAnchoredPosition({0, -STRIP_TOP});
    auto* strip = m_strip->AddComponent<engine::Image>();
    strip->color = engine::Color{0.55f, 0.08f, 0.12f, 0.92f};
    strip->raycastTarget = false;
    m_text = PlateText(*m_strip, 42, engine::Color::White());
    m_text->gameObject()->SetLayer(engine::Layers::UI);
    m_strip->SetActive(false);
}

void SaveNotice::Update() {
    const engine::SaveProblem problem = engine::Storage::CurrentProblem();
    if (problem == m_shown && (m_strip || problem == engine::SaveProblem::None)) return;
    if (!m_strip) Build();
    // With no canvas to build on, m_shown keeps its old value, so a lasting problem still differs
    // next frame and the build is tried again.
    if (!m_strip) return;
    m_shown = problem;
    m_text->SetText(TextFor(problem));
    m_strip->SetActive(problem != engine::SaveProblem::None);
    // Last among the top layer's children: drawn over every tip and window.
    m_strip->transform().SetAsLastSibling();
}

}  // namespace winery
