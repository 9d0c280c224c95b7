// The breakdown tips above the press: the overflow countdown while the machine holds too many
// grapes, then the repair countdown with a button that asks for a FixMachine video. The
// machine group view makes it on the "M_03_Tip" object; MachineCtrl feeds it the countdowns.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace winery {

class MachineGroupView;

class MachineGroupUI : public engine::Component {
public:
    // Binds the tips, labels and the repair button, and hides every tip.
    void Init(MachineGroupView* view);
    // The repair button: a FixMachine video repairs the machine when its reward is granted.
    void OnFixClick();
    // The video's reward: the machine is repaired (if it is still broken).
    void SuccessAD();
    // Shows or hides the overflow countdown and its box.
    void ShowDestoryTip(bool show);
    // Shows or hides the repair countdown and its button.
    void ShowFixTip(bool show);
    // Overflow countdown: `elapsed` of `total` seconds.
    void DestoryTime(float elapsed, float total);
    // Repair countdown: `elapsed` of `total` seconds; waits until the overflow tip has gone.
    void FixTime(float elapsed, float total);
    // "hh:mm:ss" of the whole seconds left (hours include days).
    static std::string RemainText(float elapsed, float total);

    MachineGroupView* groupView = nullptr;
    engine::GameObject* destoryTip = nullptr;
    engine::GameObject* tipModel = nullptr;
    engine::Text* txtDestoryTime = nullptr;
    engine::GameObject* fixTip = nullptr;
    engine::Text* txtFixTime = nullptr;
    engine::Button* btnFix = nullptr;

protected:
    // Hides the overflow tip once its countdown has stopped without a breakdown.
    void Update() override;
};

}  // namespace winery
