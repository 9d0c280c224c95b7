/*
 * Sets up the UI root and its four layers and maps each window type to its layer. Awake does the
 * work for a root from a scene and for one built by Create: it claims the single instance, then
 * finds or makes the layers. CanvasOf and SortWindow rely on the layer pointers stored there.
 */
#include "ui/UIRootTwoD.h"

#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "engine/resources/Layers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/UIRoot.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(UIRootTwoD);

namespace {
engine::WeakRef<UIRootTwoD> g_instance;
// The constant exists only so that the reset is registered during static initialisation.
const bool g_resetInstance = RegisterStaticReset([] { g_instance.Reset(); });
}  // namespace

UIRootTwoD* UIRootTwoD::Instance() {
    return g_instance.Get();
}

UIRootTwoD* UIRootTwoD::Create(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Set before the root component is added, since FindOrMakeLayer copies this layer to the
    // canvases.
    go->SetLayer(engine::Layers::UI);
    go->AddComponent<engine::UIRoot>();
    return go->AddComponent<UIRootTwoD>();
}

void UIRootTwoD::Awake() {
    // Decided before anything else is touched, so a second root neither replaces the live one nor
    // builds layers.
    if (UIRootTwoD* live = g_instance.Get(); live && live != this) {
        // Hidden at once so nothing of it shows or takes taps before the frame-end destroy.
        gameObject()->SetActive(false);
        engine::GameObject::Destroy(gameObject());
        engine::Log::Error(" UIRoot2D Already Awaked !!! ");
        return;
    }
    g_instance = this;
    gameObject()->DontDestroyOnLoad();
    // A root from Create already carries the component; one placed in a scene may not.
    if (!gameObject()->GetComponent<engine::UIRoot>()) gameObject()->AddComponent<engine::UIRoot>();
    normalCanvas = FindOrMakeLayer("NormalCanvas", 0);
    modalCanvas = FindOrMakeLayer("ModalCanvas", 1);
    tipCanvas = FindOrMakeLayer("TipCanvas", 2);
    systemCanvas = FindOrMakeLayer("SystemCanvas", 3);
}

engine::GameObject* UIRootTwoD::FindOrMakeLayer(const std::string& name, int order) {
    engine::Transform* found = transform().Find(name);
    engine::GameObject* layer = found ? found->gameObject() : engine::GameObject::Create(name, &transform());
    layer->SetLayer(gameObject()->Layer());
    engine::UILayer* ui = layer->GetComponent<engine::UILayer>();
    // A layer that already has its UILayer keeps the order set there; `order` applies only to a
    // component added here.
    if (!ui) {
        ui = layer->AddComponent<engine::UILayer>();
        ui->order = order;
    }
    return layer;
}

engine::GameObject* UIRootTwoD::CanvasOf(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas;
        case WindowType::Modal:
            return modalCanvas;
        case WindowType::Tips:
            return tipCanvas;
        case WindowType::System:
            return systemCanvas;
    }
    // Reached only by a value outside the four enumerators, such as a number cast to WindowType.
    return nullptr;
}

// Chooses the layer only; the place among the windows of that layer is set by
// WindowMgr::OpenWindow.
void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
    if (engine::GameObject* canvas = CanvasOf(winType)) winTransform.SetParent(&canvas->transform(), false);
}

}  // namespace winery
