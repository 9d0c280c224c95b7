/*
 * Creates windows by name on first request and tracks which are open. Opening and closing both go
 * through GetWindow, which returns the stored window or builds it with InstantiateWin, hidden and
 * under its UI layer. `allList` remembers each result, `openList` holds the names now open, and
 * the windows' own DoOpen and DoClose do the showing and hiding. Masks are reused from a list of
 * their own.
 */
#include "ui/WindowMgr.h"

#include <algorithm>

#include "core/LocalAssetMgr.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

namespace winery {

void WindowMgr::OpenWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    // Keeps a name from entering `openList` twice.
    if (window->hasOpen) return;
    // Runs before this window joins `openList`, so the group close cannot hit the window being
    // opened. Group 0 means no group and closes nothing.
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    openList.emplace_back(winName);
    // Moved last so it is drawn over its layer's other windows, and before DoOpen, so a mask
    // requested from then on is placed against the window's final index.
    window->transform().SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    if (!window->hasOpen) return;
    // The name goes before DoClose runs, so IsOpen already answers false during the close.
    if (const auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end()) openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy, because closing a window can remove its name from `openList` while this loop runs.
    const std::vector<std::string> snapshot = openList;
    for (const std::string& name : snapshot) {
        BaseWindow* window = GetWindow(name);
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    // A stored entry is final: a name whose creation failed, or whose window was destroyed, gives
    // nullptr and is not built again.
    if (const auto it = allList.find(name); it != allList.end()) return it->second.Get();
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

bool WindowMgr::IsOpen(std::string_view winName) const {
    return std::find(openList.begin(), openList.end(), winName) != openList.end();
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    const auto prefab = LocalAssetMgr::Instance().Load_UI(winName);
    if (!prefab) {
        engine::Log::Error(Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    engine::GameObject* go = prefab->Instantiate(nullptr);
    if (!go) {
        engine::Log::Error(Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    go->SetName("Win_" + std::string(winName));
    // Hidden before the script is looked up and created, so nothing shows until the window is
    // opened.
    go->SetActive(false);

    // The component of exactly that class: another window's script would make the class's
    // own look-ups and its close-by-name disagree with this entry.
    BaseWindow* window = nullptr;
    for (BaseWindow* candidate : go->GetComponents<BaseWindow>())
        if (candidate->TypeName() == winName) window = candidate;
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + std::string(winName));
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    // A template saved inactive has not run its creation steps yet.
    window->EnsureCreated();
    // The layer comes from the window's WindowInfo, so this has to follow EnsureCreated. Without a
    // live UI root the window stays unparented.
    if (UIRootTwoD* root = UIRootTwoD::Instance())
        root->SortWindow(window->transform(), window->windowInfo()->windowType);
    return window;
}

MaskItemView* WindowMgr::GetMaskView(engine::GameObject& winTR) {
    MaskItemView* view = nullptr;
    // A mask whose scene object is gone is passed over even though its state is None.
    for (const auto& item : maskItemViewList)
        if (item->State() == UIMaskState::None && item->ItemGO()) {
            view = item.get();
            break;
        }
    if (!view) {
        const auto prefab = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        engine::GameObject* go = prefab ? prefab->Instantiate(nullptr) : nullptr;
        if (!go) return nullptr;
        // Held by pointer, so masks already handed out stay valid when the list grows.
        maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
        view = maskItemViewList.back().get();
    }
    view->SetData(winTR);
    return view;
}

}  // namespace winery
