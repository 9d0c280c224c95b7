// The developer menu: with `winery --dev`, F1 opens a small window that reaches every
// screen the game's own flow never opens (cheat panel, main menu, shop, sign-in) and loads
// the sign-in and task tables, which start-up leaves unloaded, so each screen can be
// checked by hand. The runner's "dev" command goes through the same operations.
// Without --dev the menu is off: no key listener exists and every request is refused.
//
// Decision: the menu is a game screen (it needs the window manager and the tables), so it
// lives here; the app only switches it on from its options (Session).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class DevMenu {
public:
    // The F1 key code (SDL's).
    static constexpr engine::KeyCode KEY_F1 = 1073741882;

    // Switches the menu on: creates the F1 listener, kept across scene loads.
    static void Enable();
    // Whether the menu is on for this run.
    static bool Enabled();
    // The screens the menu opens, by window name.
    static const std::vector<std::string>& Screens();
    // The tables the menu loads: "sign" and "task".
    static const std::vector<std::string>& Tables();
    // Opens one of Screens() (or the menu itself, "DevMenuWindow"); false with `error` set
    // when the menu is off or the name is not one of them.
    static bool Open(std::string_view window, std::string& error);
    // Loads one of Tables() and rebuilds its model (and an open window showing it); false
    // with `error` set when the menu is off or the name is not one of them.
    static bool Load(std::string_view table, std::string& error);
};

// Opens or closes the developer menu window when F1 goes down.
class DevMenuKey : public engine::Component {
protected:
    void Update() override;
};

class DevMenuWindow : public BaseWindowWrapper<DevMenuWindow> {
public:
    engine::Button* btnCheat = nullptr;
    engine::Button* btnMain = nullptr;
    engine::Button* btnShop = nullptr;
    engine::Button* btnSign = nullptr;
    engine::Button* btnLoadSign = nullptr;
    engine::Button* btnLoadTask = nullptr;
    engine::Button* btnClose = nullptr;
    // The outcome of the last request.
    engine::Text* txtStatus = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCheatClick() { OpenScreen("CheatWindow"); }
    void OnMainClick() { OpenScreen("MainWindow"); }
    void OnShopClick() { OpenScreen("ShopWindow"); }
    void OnSignClick() { OpenScreen("SignWindow"); }
    void OnLoadSignClick() { LoadTable("sign"); }
    void OnLoadTaskClick() { LoadTable("task"); }
    void OnCloseClick();

private:
    void OpenScreen(std::string_view window);
    void LoadTable(std::string_view table);
    void ShowStatus(const std::string& text);
};

}  // namespace winery
