// The new-vintage window the HUD's "New vintage" button opens: the bonus now and after this
// vintage, what is kept and what starts again, and a button to be held for HOLD_TIME seconds
// (its bar fills under the finger; lifting or sliding off empties it), so that no stray tap
// resets an estate. A full hold asks NewVintage for the new vintage, which starts between
// this frame and the next.
#pragma once

#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class VintageWindow : public BaseWindowWrapper<VintageWindow> {
public:
    // Seconds the confirm button must be held (real time, whatever the time scale).
    static constexpr float HOLD_TIME = 1.5f;

    engine::Button* btnClose = nullptr;
    engine::Text* txtNow = nullptr;
    engine::Text* txtAfter = nullptr;
    engine::EventTrigger* btnHold = nullptr;
    engine::Image* imgHoldFill = nullptr;
    engine::Text* txtHold = nullptr;
    // Whether a finger holds the confirm button, and for how long it has.
    bool holding = false;
    float heldTime = 0;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Writes the bonus now and after this vintage.
    void Refresh();

protected:
    void Update() override;

private:
    void OnCloseClick();
    void OnHoldDown(const engine::PointerEventData& eventData);
    void OnHoldUp(const engine::PointerEventData& eventData);
    void SetHeld(float seconds);
};

}  // namespace winery
