/*
 * Wires the buttons of the main menu and the settings window, and registers the game over and
 * pause windows, which add no behaviour of their own. InitCtrl looks up the controls, InitMsg
 * attaches the click handlers and ClearMsg detaches them, so the lookup has to come first. Main
 * menu clicks open another window by name. Settings clicks change a value in SettingsMgr and
 * redraw the labels from it.
 */
#include "screens/MainWindow.h"

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/SettingsMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MainWindow);
ENGINE_REGISTER_COMPONENT(GameOverWindow);
ENGINE_REGISTER_COMPONENT(PauseWindow);
ENGINE_REGISTER_COMPONENT(SettingWindow);

void MainWindow::InitCtrl() {
    btnShop = Util::GetChildControl<engine::Button>(this, "btnShop");
    btnSign = Util::GetChildControl<engine::Button>(this, "btnSign");
}

void MainWindow::InitMsg() {
    if (btnShop) btnShop->AddListener(engine::ClickCallback(this, &MainWindow::OnBtnShopClick));
    if (btnSign) btnSign->AddListener(engine::ClickCallback(this, &MainWindow::OnBtnSignClick));
}

// Each removal names the same object and method as its AddListener in InitMsg, so a button added
// there needs its counterpart here.
void MainWindow::ClearMsg() {
    if (btnShop) btnShop->RemoveListener(engine::ClickCallback(this, &MainWindow::OnBtnShopClick));
    if (btnSign) btnSign->RemoveListener(engine::ClickCallback(this, &MainWindow::OnBtnSignClick));
}

// The shop and sign-in windows are opened by name so the menu works before their classes
// exist; a missing template logs its miss like any other window.
void MainWindow::OnBtnShopClick() {
    WindowMgr::Instance().OpenWindow("ShopWindow");
}

void MainWindow::OnBtnSignClick() {
    WindowMgr::Instance().OpenWindow("SignWindow");
}

// The paths follow the window template's hierarchy. Each label is looked up as a child of its
// button, so renaming or moving a button affects both lookups, and the null checks elsewhere then
// skip that control.
void SettingWindow::InitCtrl() {
    btnBatterySaver = Util::GetChildControl<engine::Button>(this, "Root/imgBG/btnBatterySaver");
    txtBatterySaver = Util::GetChildControl<engine::Text>(this, "Root/imgBG/btnBatterySaver/Text");
    btnMusic = Util::GetChildControl<engine::Button>(this, "Root/imgBG/btnMusic");
    txtMusicState = Util::GetChildControl<engine::Text>(this, "Root/imgBG/btnMusic/Text");
}

void SettingWindow::InitMsg() {
    if (btnBatterySaver) btnBatterySaver->AddListener(engine::ClickCallback(this, &SettingWindow::OnBatterySaverClick));
    if (btnMusic) btnMusic->AddListener(engine::ClickCallback(this, &SettingWindow::OnMusicClick));
}

void SettingWindow::ClearMsg() {
    if (btnBatterySaver)
        btnBatterySaver->RemoveListener(engine::ClickCallback(this, &SettingWindow::OnBatterySaverClick));
    if (btnMusic) btnMusic->RemoveListener(engine::ClickCallback(this, &SettingWindow::OnMusicClick));
}

// The labels are read from SettingsMgr and hold no state of their own, so what is shown cannot
// drift from the setting after a click or a reopening.
void SettingWindow::Refresh() {
    if (txtBatterySaver) txtBatterySaver->SetText(SettingsMgr::Instance().BatterySaver() ? "On" : "Off");
    if (txtMusicState) txtMusicState->SetText(SettingsMgr::Instance().OpenMusic() ? "On" : "Off");
}

void SettingWindow::OnBatterySaverClick() {
    SettingsMgr::Instance().SetBatterySaver(!SettingsMgr::Instance().BatterySaver());
    Refresh();
}

void SettingWindow::OnMusicClick() {
    SettingsMgr::Instance().SetOpenMusic(!SettingsMgr::Instance().OpenMusic());
    Refresh();
}

}  // namespace winery
