// Opens and closes the game's windows by class: creates each window hidden from its
// template "ui/Win_<Name>" on first use and keeps it for the run, keeps the list of open
// windows in opening order, closes windows group by group and hands out the shared modal
// masks. Game-state switches, managers and windows call it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/MaskItemView.h"

namespace winery {

class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    // Every window created so far by name; a name whose creation failed maps to none.
    std::map<std::string, engine::WeakRef<BaseWindow>, std::less<>> allList;
    // Names of the open windows, in opening order.
    std::vector<std::string> openList;

    // Nothing to set up or tear down; windows are made on first use.
    void Init() {}
    void Clear() {}

    // The window name of a window class: its registered component name ("BattleWindow").
    template <class T>
    static std::string NameOf() {
        return engine::ComponentRegistry::ShortTypeName(typeid(T));
    }

    // Opens the window of class T (closing the other open windows of its group first).
    template <class T>
    void OpenWindow() {
        OpenWindow(NameOf<T>());
    }
    // Opens the window named `winName`.
    void OpenWindow(std::string_view winName);
    // Closes the window of class T with its close animation.
    template <class T>
    void CloseWindow() {
        CloseWindow(NameOf<T>());
    }
    // Closes the window named `winName` (creating it hidden if it was never made).
    void CloseWindow(std::string_view winName);
    // Closes every open window whose group is `group`.
    void CloseGroupWindow(int group);
    // The window of that name, created hidden if needed; nullptr if it cannot be created.
    BaseWindow* GetWindow(std::string_view name);
    // Whether the window named `winName` is in the open list.
    bool IsOpen(std::string_view winName) const;
    // A free mask placed directly below the window `winTR`.
    MaskItemView* GetMaskView(engine::GameObject& winTR);
    // Every mask created so far (for inspection).
    const std::vector<std::unique_ptr<MaskItemView>>& MaskViews() const { return maskItemViewList; }

private:
    BaseWindow* InstantiateWin(std::string_view winName);

    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
};

}  // namespace winery
