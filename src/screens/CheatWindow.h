// The cheat panel: sets the cash balance to a typed number. Only the developer menu opens
// it; players never reach it.
//
// Decision: the typed text must be a finite decimal number of at most MAX_GOLD in size;
// anything else (letters, nothing, "nan", "1e999", 1e301) changes nothing and logs a
// warning, so the balance can never become a value later sums would overflow.
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class CheatWindow : public BaseWindowWrapper<CheatWindow> {
public:
    // The largest balance the panel sets, either sign.
    static constexpr double MAX_GOLD = 1e300;

    engine::InputField* inputField = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnSet = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Closes the panel.
    void OnCloseClick();
    // Sets the cash balance to the typed number (rounded as every balance is).
    void OnSetClick();
};

}  // namespace winery
