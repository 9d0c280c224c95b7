/*
 * Lets a typed number replace the cash balance. InitCtrl looks up the controls by child name,
 * InitMsg ties the buttons to their handlers and ClearMsg unties them. A set request goes from the
 * text field through the parser and the range check to CurrencyMgr, and the panel stays open
 * afterwards.
 */
#include "screens/CheatWindow.h"

#include <cmath>

#include "core/StringFormat.h"
#include "core/Util.h"
#include "model/CurrencyMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(CheatWindow);

void CheatWindow::InitCtrl() {
    inputField = Util::GetChildControl<engine::InputField>(this, "InputField");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
    btnSet = Util::GetChildControl<engine::Button>(this, "btnSet");
}

void CheatWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &CheatWindow::OnCloseClick));
    if (btnSet) btnSet->AddListener(engine::ClickCallback(this, &CheatWindow::OnSetClick));
}

void CheatWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &CheatWindow::OnCloseClick));
    if (btnSet) btnSet->RemoveListener(engine::ClickCallback(this, &CheatWindow::OnSetClick));
}

void CheatWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<CheatWindow>();
}

void CheatWindow::OnSetClick() {
    if (!inputField || inputField->GetText().empty()) return;
    const auto value = ParseDouble(inputField->GetText());
    // The limit holds for either sign: 1e301 and -1e301 are both refused, while -5 passes and sets
    // a negative balance.
    if (!value || std::fabs(*value) > MAX_GOLD) {
        engine::Log::Warning("Cheat: \"" + inputField->GetText() + "\" is not a cash amount; balance unchanged");
        return;
    }
    CurrencyMgr::Instance().SetGold(*value);
}

}  // namespace winery
