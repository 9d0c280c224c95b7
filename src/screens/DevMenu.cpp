/*
 * Runs the developer menu: a switch that is off by default, an F1 key listener, and a window whose
 * buttons open screens or reload data tables. Enable must come first, since Open and Load refuse
 * to work while the switch is off. Both report failure by returning false with a message in
 * `error`, which the key listener logs and the window shows in its status text. Opening goes
 * through WindowMgr; reloading passes through the table, its manager and then the window showing
 * it, if open.
 */
#include "screens/DevMenu.h"

#include <algorithm>

#include "core/StaticReset.h"
#include "core/Util.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "progression/ShopWindow.h"
#include "progression/SignMgr.h"
#include "progression/SignWindow.h"
#include "progression/TaskMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "ui/WindowMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(DevMenuKey);
ENGINE_REGISTER_COMPONENT(DevMenuWindow);

namespace {
constexpr std::string_view MENU_WINDOW = "DevMenuWindow";
constexpr std::string_view OFF_ERROR = "the developer menu is off; start winery with --dev";

// Function-local statics register the reset exactly once, on the first call. After a static reset
// the flag is false again, so the menu stays shut until the next Enable.
bool& EnabledFlag() {
    static bool enabled = false;
    static const bool registered = RegisterStaticReset([] { enabled = false; });
    (void)registered;
    return enabled;
}

bool Listed(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    // The separator goes before every name but the first: "sign" and "task" give "sign, task".
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}
}  // namespace

void DevMenu::Enable() {
    // A repeated call stops here, so one enabling creates one key listener and F1 is not handled
    // twice per press.
    if (EnabledFlag()) return;
    EnabledFlag() = true;
    engine::GameObject* go = engine::GameObject::Create("DevMenu");
    go->AddComponent<DevMenuKey>();
    // The listener has to outlive scene changes, or F1 would stop working after the next scene
    // load.
    go->DontDestroyOnLoad();
}

bool DevMenu::Enabled() {
    return EnabledFlag();
}

// Besides the menu itself, these are the only names Open accepts; its error message lists them
// too.
const std::vector<std::string>& DevMenu::Screens() {
    static const std::vector<std::string> screens = {"CheatWindow", "MainWindow", "SettingWindow", "ShopWindow",
                                                     "SignWindow"};
    return screens;
}

const std::vector<std::string>& DevMenu::Tables() {
    static const std::vector<std::string> tables = {"sign", "task"};
    return tables;
}

bool DevMenu::Open(std::string_view window, std::string& error) {
    if (!Enabled()) {
        error = OFF_ERROR;
        return false;
    }
    // The menu window is let through separately because it is not in Screens(), yet the F1
    // listener opens it by this same path.
    if (window != MENU_WINDOW && !Listed(Screens(), window)) {
        error = "no screen \"" + std::string(window) + "\"; the menu opens " + Joined(Screens());
        return false;
    }
    // Asking for the window first turns a failed creation into an error message before OpenWindow
    // is called.
    if (!WindowMgr::Instance().GetWindow(window)) {
        error = "the window " + std::string(window) + " could not be created";
        return false;
    }
    WindowMgr::Instance().OpenWindow(window);
    return true;
}

// Reloads one table by its short name; an unknown name changes nothing. The order within a branch
// matters: the rows are loaded before the manager's Init, and an open window is refreshed last so
// that it shows the result.
bool DevMenu::Load(std::string_view table, std::string& error) {
    if (!Enabled()) {
        error = OFF_ERROR;
        return false;
    }
    WindowMgr& windows = WindowMgr::Instance();
    if (table == "sign") {
        RefDataMgr::LoadGeneric(RefSign::cacheMap);
        SignMgr::Instance().Init();
        // The open calendar still points at the old list.
        if (windows.IsOpen("SignWindow")) SignWindow::Instance()->RefreshList();
    } else if (table == "task") {
        RefDataMgr::LoadGeneric(RefTask::cacheMap);
        TaskMgr::Instance().Init();
        if (windows.IsOpen("ShopWindow")) ShopWindow::Instance()->RefreshList();
    } else {
        error = "no table \"" + std::string(table) + "\"; the menu loads " + Joined(Tables());
        return false;
    }
    engine::Log::Info("DevMenu loaded the " + std::string(table) + " table");
    return true;
}

void DevMenuKey::Update() {
    if (!engine::Input::GetKeyDown(DevMenu::KEY_F1)) return;
    WindowMgr& windows = WindowMgr::Instance();
    // F1 toggles: an open menu is closed without consulting the switch, and only opening can fail.
    if (windows.IsOpen(MENU_WINDOW)) {
        windows.CloseWindow(MENU_WINDOW);
        return;
    }
    std::string error;
    if (!DevMenu::Open(MENU_WINDOW, error)) engine::Log::Warning(error);
}

void DevMenuWindow::InitCtrl() {
    btnCheat = Util::GetChildControl<engine::Button>(this, "Panel/btnCheat");
    btnMain = Util::GetChildControl<engine::Button>(this, "Panel/btnMain");
    btnShop = Util::GetChildControl<engine::Button>(this, "Panel/btnShop");
    btnSign = Util::GetChildControl<engine::Button>(this, "Panel/btnSign");
    btnLoadSign = Util::GetChildControl<engine::Button>(this, "Panel/btnLoadSign");
    btnLoadTask = Util::GetChildControl<engine::Button>(this, "Panel/btnLoadTask");
    btnClose = Util::GetChildControl<engine::Button>(this, "Panel/btnClose");
    txtStatus = Util::GetChildControl<engine::Text>(this, "Panel/txtStatus");
}

void DevMenuWindow::InitMsg() {
    if (btnCheat) btnCheat->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnCheatClick));
    if (btnMain) btnMain->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnMainClick));
    if (btnShop) btnShop->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnShopClick));
    if (btnSign) btnSign->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnSignClick));
    if (btnLoadSign) btnLoadSign->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnLoadSignClick));
    if (btnLoadTask) btnLoadTask->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnLoadTaskClick));
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &DevMenuWindow::OnCloseClick));
}

// Each removal rebuilds the callback from the same object and method as in InitMsg, so a button
// added there needs its matching line here.
void DevMenuWindow::ClearMsg() {
    if (btnCheat) btnCheat->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnCheatClick));
    if (btnMain) btnMain->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnMainClick));
    if (btnShop) btnShop->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnShopClick));
    if (btnSign) btnSign->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnSignClick));
    if (btnLoadSign) btnLoadSign->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnLoadSignClick));
    if (btnLoadTask) btnLoadTask->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnLoadTaskClick));
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &DevMenuWindow::OnCloseClick));
}

void DevMenuWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<DevMenuWindow>();
}

void DevMenuWindow::OpenScreen(std::string_view window) {
    std::string error;
    // On failure the menu stays open, since the status text with the reason is part of it.
    if (!DevMenu::Open(window, error)) {
        ShowStatus(error);
        return;
    }
    // Out of the way of the screen it opened; F1 brings it back.
    WindowMgr::Instance().CloseWindow<DevMenuWindow>();
}

void DevMenuWindow::LoadTable(std::string_view table) {
    std::string error;
    // Load runs before either branch is chosen, so `error` is already filled when it is read.
    ShowStatus(DevMenu::Load(table, error) ? "Loaded the " + std::string(table) + " table" : error);
}

void DevMenuWindow::ShowStatus(const std::string& text) {
    if (txtStatus) txtStatus->SetText(text);
}

}  // namespace winery
