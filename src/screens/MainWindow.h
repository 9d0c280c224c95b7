// The front screens outside play: the main menu (shop and sign-in buttons), game over,
// pause and settings. They open with the Main and GameOver game states or by whoever
// needs them. The main menu wires its two buttons; the settings window its sound and battery
// saver switches, each showing "On" or "Off" and flipping its stored setting when clicked
// (the sound is the stored music switch; the vibration row has no switch, since nothing in
// the game vibrates).
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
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

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    engine::Button* btnBatterySaver = nullptr;  // "Root/imgBG/btnBatterySaver"
    engine::Text* txtBatterySaver = nullptr;    // its label, "On" or "Off"
    engine::Button* btnMusic = nullptr;         // "Root/imgBG/btnMusic": the game's sound
    engine::Text* txtMusicState = nullptr;      // its label, "On" or "Off"

    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override;
    void ClearMsg() override;
    // Shows the battery saver's and the sound's states.
    void Refresh();
    // Turns the battery saver on or off (stored and applied at once).
    void OnBatterySaverClick();
    // Turns the game's sound (the music switch) on or off, stored at once.
    void OnMusicClick();
};

}  // namespace winery
