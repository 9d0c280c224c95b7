#include "screens/MainWindow.h"

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"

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

}  // namespace winery
