// The base tutorial's full-screen window, opened instead of the HUD while the tutorial
// runs: the hint panels (one GuideHintView per child of "Root/Hints"; a tap anywhere
// closes the one on screen), the pointing finger of the upgrade steps, and the
// hold-to-speed-up button. In the steps that let the player act, taps pass through to the
// camera as CtrlUp. TutorialMgr and the upgrade windows move its hints on with NextHint.
//
// Decisions: the finger points at the tap collider of what the camera follows (the part
// to upgrade) and bobs on unscaled time; a hint's graphics take no pointer hits, so the
// full-screen catcher below them receives the closing tap. The finger's "Tap here" label
// hangs below the finger unless that would cover a label of the scene (a station's count,
// a bar, a tip) or the hint on screen: then it moves beside the finger, to the right or the
// left, or as a last resort above the point; it goes back below only after that has stayed
// clear for half a second, so it does not hop about as things pass.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Payload.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/UIRect.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

// The screen rects of what the scene's world canvases draw now (counts, bars, tips, plates).
void SceneLabelRects(std::vector<engine::ScreenRect>& out);

class GuideHintView {
public:
    // Position of the hint in the window's list.
    int Index = 0;
    // The hint's panel.
    engine::GameObject* goTr = nullptr;
    // Runs when the player closes the hint.
    std::function<void()> action;

    // Shows the panel.
    void Show();
    // Hides the panel; a hide by the player's tap (`click`) also runs the action.
    void Hide(bool click);
};

class GuideWindow : public BaseWindowWrapper<GuideWindow> {
public:
    // How far the finger bobs, in canvas units, and how many bobs a second.
    static constexpr float FINGER_BOB = 30.0f;
    static constexpr float FINGER_BOB_RATE = 1.5f;

    engine::EventTrigger* etCtrl = nullptr;
    engine::EventTrigger* btnAddSpeed = nullptr;
    engine::GameObject* clickGuide = nullptr;
    int curHintID = 0;
    GuideHintView* curHint = nullptr;
    std::vector<std::unique_ptr<GuideHintView>> hintList;
    bool speedUp = false;

    void InitCtrl() override;
    // Shows the hint last asked for.
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    // Moves on to the next hint: releases the speed-up, hides the finger and the button.
    void NextHint();
    // The player closed the current hint: what that hint leads to.
    void CloseHint();
    // Index of the hint on screen, or -1.
    int ShownHint() const { return curHint ? curHint->Index : -1; }

protected:
    // While the button is held the tutorial's actor is sped up; the finger follows its target.
    void Update() override;

private:
    // Hides the current hint (without its action) and shows hint `hintID` if there is one.
    void ShowHint(int hintID);
    // Shows the speed-up button and the finger exactly in the steps that offer them.
    void CheckTutorial();
    void OnPointUp(const engine::PointerEventData& eventData);
    void OnBtnDown(const engine::PointerEventData& eventData);
    void OnBtnUp(const engine::PointerEventData& eventData);
    void BaseTutorialStateChange(Payload& payload);
    // Places the finger under the tap collider of the followed object, bobbing.
    void PlaceFinger();
    // Puts the finger's label on the first side of the finger where it covers nothing.
    void PlaceLabel();

    enum class LabelSide { Below, Right, Left, Above };
    engine::GameObject* m_fingerLabel = nullptr;
    LabelSide m_labelSide = LabelSide::Below;
    float m_betterSideFor = 0;
};

}  // namespace winery
