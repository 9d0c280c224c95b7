// A floating bonus that drifts left and right across the screen on wavy paths and opens the
// flying-reward offer when tapped; it leaves by itself 30 s after it appeared. A caller
// places it, calls Init once and Show for each appearance; the game's own flow does not.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"
#include "rewards/FlyRewardWindow.h"

namespace winery {

class FlyRewardProxy : public engine::Component {
public:
    static constexpr float ANIM_TIME = 4;
    static constexpr float WAIT_TIME = 3;

    int dir = 1;
    float startTime = 0;
    engine::Button* btnReward = nullptr;
    engine::Vec3 spawnPos{4, 0, 100};
    engine::Vec3 repePos{2, 3, 100};
    engine::Vec3 offsetPos{0, 0, 0};
    engine::TweenHandle moveTW;
    engine::TweenHandle repeTW;
    bool isRecycle = false;
    float REWARD_DISAPPEAR_TIME = 30;
    std::vector<engine::Vec3> posList{{2, 3, 100}, {0, 0, 100}, {2, -3, 100}};
    engine::RoutineHandle coDelay;
    double reward = 0;
    FlyRewardType curRewardType = FlyRewardType::Coin;
    std::vector<engine::GameObject*> rewardModelList;
    bool inFly = false;

    // Binds the tap and the looks, and hides the bonus.
    void Init();
    // Shows the bonus with a fresh cash amount, unless nothing is earned per second.
    void Show();
    // Stops drifting and flies out on the side given by dir, then hides.
    void Recycle();
    // The wobbling path of `number` points from `start` to `end`.
    static std::vector<engine::Vec3> GetMovePath(engine::Vec3 start, engine::Vec3 end, int number);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Reset();
    void PickRepePos();
    void Drift();
    engine::Routine DelayDrift();
    void StopAll();
    void OnRewardClick();
    // The button's own lifetime: a child may be destroyed before this component.
    engine::WeakRef<engine::Button> m_button;
};

}  // namespace winery
