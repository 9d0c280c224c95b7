// The front screens outside play: the main menu (shop and sign-in buttons), game over,
// pause and settings. They open with the Main and GameOver game states or by whoever
// needs them; only the main menu adds anything to the base window behaviour.
#pragma once

#include "engine/widgets/Button.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class MainWindow : public BaseWindowWrapper<MainWindow> {
public:
    engine::Button* btnShop = nullptr;
    engine::Button* btnSign = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Opens the shop.
    void OnBtnShopClick();
    // Opens the daily sign-in.
    void OnBtnSignClick();
};

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};

class PauseWindow : public BaseWindowWrapper<PauseWindow> {};

class SettingWindow : public BaseWindowWrapper<SettingWindow> {};

}  // namespace winery
