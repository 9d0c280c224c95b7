// Cost of the UI part of one frame with a HUD-like widget tree (about 60 widgets: the
// touch area, cash label, boost panel with bars, buttons and labels, a modal popup and a
// few world-space bars): input state, event routing of a finger dragging over the touch
// area, and the draw-list walk that places every widget. Nothing is drawn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"

namespace {

using namespace engine;

// Builds one widget of fixed size, anchored at the middle of its parent, so pos is an offset from
// the parent's centre. With text set it gets a label whose colour tag also makes the rich text
// handling part of the load; otherwise it gets an image whose sprite path comes from the widget's
// name.
GameObject* Widget(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos, bool text = false) {
    GameObject* w = GameObject::Create(name, &parent->transform());
    UIRect* r = w->AddComponent<UIRect>();
    r->SetFixed({0.5f, 0.5f}, size);
    r->SetAnchoredPosition(pos);
    if (text)
        w->AddComponent<Text>()->SetText("<color=#FFD000>1.25K</color> cash");
    else
        w->AddComponent<Image>()->sprite = "Atlas/UI/" + name;
    return w;
}

// Counts the events that reach the touch area. BuildHud binds CountDrag to press, drag and release
// alike, so the first press is included. Its address also serves as the owner argument of the
// callbacks.
int g_drags = 0;
void CountDrag(const PointerEventData&) {
    ++g_drags;
}

// Builds the tree; returns the number of widgets.
int BuildHud() {
    // The benchmark library may call the benchmark function several times while it settles on an
    // iteration count, so objects, event state and touches of the previous run are dropped before
    // a new tree is built.
    Scene::ResetActive();
    EventSystem::Reset();
    UISystem::Reset();
    Input::Reset();
    int n = 0;
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<UIRoot>();
    std::vector<GameObject*> layers;
    for (int i = 0; i < 4; ++i) {
        GameObject* l = GameObject::Create("Layer" + std::to_string(i), &root->transform());
        l->AddComponent<UILayer>()->order = i;
        layers.push_back(l);
    }
    GameObject* win = GameObject::Create("Win_BattleWindow", &layers[0]->transform());
    win->AddComponent<OpacityGroup>();
    GameObject* hudRoot = GameObject::Create("Root", &win->transform());
    GameObject* area = Widget("etCtrl", hudRoot, {0, 0}, {});
    // The zero size given to Widget doesn't matter for the result, since the rect is switched from
    // a fixed size to stretching here.
    area->GetComponent<UIRect>()->SetStretch();
    auto* trigger = area->AddComponent<EventTrigger>();
    // Each kind needs its own trigger entry; all three lead to the same counter.
    for (auto kind : {PointerEventKind::PointerDown, PointerEventKind::Drag, PointerEventKind::PointerUp})
        trigger->triggers.push_back({kind, {PointerCallback(&g_drags, "count", CountDrag)}});
    ++n;
    GameObject* money = Widget("Money", hudRoot, {360, 90}, {0, 880});
    Widget("Icon", money, {80, 80}, {-140, 0});
    Widget("Text", money, {260, 80}, {40, 0}, true);
    n += 3;
    GameObject* panel = Widget("AD_Up", hudRoot, {900, 300}, {0, -700});
    ++n;
    for (int i = 0; i < 3; ++i) {
        // The items sit at x = -300, 0 and 300; at 280 wide they leave a gap of 20 between
        // neighbours.
        GameObject* item =
            Widget("Item" + std::to_string(i), panel, {280, 280}, {-300.0f + 300.0f * static_cast<float>(i), 0});
        item->AddComponent<Button>()->AddListener(ClickCallback(&g_drags, "click", [] {}));
        Widget("Icon", item, {120, 120}, {0, 40});
        GameObject* bar = Widget("Bar", item, {240, 30}, {0, -60});
        auto* fill = Widget("Fill", bar, {240, 30}, {})->GetComponent<Image>();
        fill->filled = true;
        fill->fillAmount = 0.4f;
        Widget("Time", item, {240, 40}, {0, -100}, true);
        Widget("Label", item, {240, 40}, {0, 100}, true);
        // The glow is as large as the item and is created after its other children, so it is taken
        // out of hit testing to keep it from catching touches meant for the button.
        Widget("Glow", item, {280, 280}, {})->GetComponent<Image>()->raycastTarget = false;
        // Seven per item: the item itself, Icon, Bar, Fill, Time, Label and Glow. The count is
        // kept by hand, so it has to change with the Widget calls.
        n += 7;
    }
    GameObject* rv = Widget("btnDoubleRV", hudRoot, {200, 200}, {400, 600});
    rv->AddComponent<Button>();
    Widget("Text", rv, {200, 60}, {0, -70}, true);
    n += 2;
    for (int i = 0; i < 6; ++i) {
        Widget("Deco" + std::to_string(i), hudRoot, {100, 100}, {-450.0f + 150.0f * static_cast<float>(i), 700});
        ++n;
    }
    // A masked popup on the modal layer (hidden widgets are skipped but still walked past).
    GameObject* mask = Widget("Mask", layers[1], {0, 0}, {});
    mask->GetComponent<UIRect>()->SetStretch();
    GameObject* popup = Widget("Win_Offline", layers[1], {800, 900}, {});
    popup->AddComponent<OpacityGroup>()->alpha = 0.8f;
    n += 2;
    for (int i = 0; i < 8; ++i) {
        // Even rows are labels and odd rows are images, four of each, running from y = 350 down to
        // -280.
        Widget("Row" + std::to_string(i), popup, {700, 80}, {0, 350.0f - 90.0f * static_cast<float>(i)}, i % 2 == 0);
        ++n;
    }
    // Both are hidden only after their children exist. These ten widgets (mask, popup and eight
    // rows) still count in n, so the reported widget total includes hidden ones.
    mask->SetActive(false);
    popup->SetActive(false);
    // World-space bars over workers.
    for (int i = 0; i < 8; ++i) {
        // Workers have no parent, which puts their bars outside the UIRoot tree, under a
        // WorldCanvas each. They stand at x = -4 to 3.
        GameObject* worker = GameObject::Create("Worker" + std::to_string(i));
        worker->transform().SetPosition({static_cast<float>(i) - 4.0f, 0, 2});
        GameObject* canvas = GameObject::Create("Bar", &worker->transform());
        canvas->AddComponent<WorldCanvas>();
        GameObject* bg = Widget("Bg", canvas, {200, 40}, {});
        Widget("Fill", bg, {190, 30}, {});
        n += 2;
    }
    // With the present loops this comes to 60: 34 on the HUD, 10 for the mask and popup, and 16
    // for the bars.
    return n;
}

void BM_HudFrame(benchmark::State& state) {
    Log::Configure(static_cast<LogLevel>(3), "");
    const int widgets = BuildHud();
    std::vector<DrawItem> items;
    Time::Reset();
    // One untimed frame puts the finger down before the loop starts, so that the moves injected
    // later belong to a touch already in progress.
    Time::BeginFrame(1.0f / 60.0f);
    Input::InjectTouchDown(1, {100, 300});
    Input::Update();
    EventSystem::Update();
    float x = 100;
    for (auto _ : state) {
        // x climbs by 3 from 100 to 403 and then jumps back to 100. It differs from the previous
        // frame every time, so no iteration injects a move to the same spot.
        x = x > 400 ? 100 : x + 3;
        // The order within the frame matters: the move is injected before Input::Update takes it
        // in, and EventSystem::Update then routes from the updated input. The draw list comes last
        // so that it reflects what the events changed.
        Input::InjectTouchMove(1, {x, 300});
        Time::BeginFrame(1.0f / 60.0f);
        Input::Update();
        EventSystem::Update();
        UISystem::CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["widgets"] = widgets;
    // This is the size of the list from the last frame, not a sum over the run.
    state.counters["drawn"] = static_cast<double>(items.size());
    state.counters["drags"] = g_drags;
    Scene::ResetActive();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
