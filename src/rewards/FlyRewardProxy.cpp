/*
 * Flies a tappable bonus across the screen. Show picks the kind and amount and calls Reset, which
 * flies it in; when that tween ends, Drift takes over and repeats itself through the DelayDrift
 * coroutine. The cycle ends either in Update, which sends the bonus out through Recycle after its
 * time is up, or in OnRewardClick, which hides it and opens the offer. Both go through StopAll,
 * since the tweens and the coroutine would otherwise keep moving it. Init must run before Show,
 * which uses the looks it collects.
 */
#include "rewards/FlyRewardProxy.h"

#include "core/CoDelegator.h"
#include "core/EnumNames.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/math/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(FlyRewardProxy);

namespace {
// These have to match the names of the children under "Button/fly", as Show turns on the child
// whose name is equal and turns off the others.
const char* LookName(FlyRewardType type) {
    switch (type) {
        case FlyRewardType::Coin:
            return "Bonus_3";
        case FlyRewardType::AutoCollect:
            return "Bonus_1";
        case FlyRewardType::Boost:
            return "Bonus_2";
    }
    return "";
}
}  // namespace

void FlyRewardProxy::Init() {
    btnReward = Util::GetChildControl<engine::Button>(this, "Button");
    m_button = btnReward;
    if (btnReward) btnReward->AddListener(engine::ClickCallback(this, &FlyRewardProxy::OnRewardClick));
    rewardModelList.clear();
    if (engine::GameObject* fly = Util::GetChildControl<engine::GameObject>(this, "Button/fly"))
        for (engine::Transform* child : fly->transform().Children()) rewardModelList.push_back(child->gameObject());
    gameObject()->SetActive(false);
}

void FlyRewardProxy::OnDestroy() {
    // The tween callbacks and the coroutine hold this component, so they are stopped before it
    // goes away.
    StopAll();
    if (engine::Button* live = m_button.Get())
        live->RemoveListener(engine::ClickCallback(this, &FlyRewardProxy::OnRewardClick));
}

void FlyRewardProxy::Show() {
    const double income = MachineMgr::HasInstance() ? MachineMgr::Instance().GetSecondIncome() : 0.0;
    // With no income there would be nothing to offer, so the bonus does not appear.
    if (income <= 0) return;
    inFly = true;
    // Cash is the only kind of bonus on offer.
    const std::vector<FlyRewardType> offered{FlyRewardType::Coin};
    curRewardType = offered[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(offered.size())))];
    // About five minutes of income: at 10 per second and a draw of 2 this gives 10 * 302 = 3020.
    reward = curRewardType == FlyRewardType::Coin ? income * (300 + ToolMgr::RangeWithMax(-5, 5)) : 0.0;
    for (engine::GameObject* look : rewardModelList) look->SetActive(look->Name() == LookName(curRewardType));
    gameObject()->SetActive(true);
    Reset();
}

void FlyRewardProxy::Reset() {
    PickRepePos();
    isRecycle = false;
    transform().SetPosition(offsetPos + spawnPos);
    startTime = static_cast<float>(engine::Time::GameTime());
    dir = 1;
    // Recycle's exit flight uses the same handle; left running, its completion would hide the
    // bonus that has just been shown.
    moveTW.Kill();
    moveTW = engine::Tweens::Move(transform(), offsetPos + repePos, 2);
    moveTW.SetEase(engine::Ease::InOutQuad).OnComplete([this] { Drift(); });
}

// Picks a point other than the current one, so the bonus always has somewhere new to go. With two
// or more entries, posList must hold a point that differs from repePos, or the loop below does not
// end.
void FlyRewardProxy::PickRepePos() {
    if (posList.size() < 2) {
        if (!posList.empty()) repePos = posList.front();
        return;
    }
    engine::Vec3 next = repePos;
    while (next == repePos)
        next = posList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(posList.size())))];
    repePos = next;
}

void FlyRewardProxy::Drift() {
    PickRepePos();
    // Flipping the side each time gives the left and right drift: from dir 1 with (2, -3) picked
    // and no offset, the target is x = -2, y = -3.
    dir = -dir;
    const engine::Vec3 target{offsetPos.x + repePos.x * static_cast<float>(dir), offsetPos.y + repePos.y,
                              offsetPos.z + repePos.z};
    repeTW.Kill();
    repeTW = engine::Tweens::Path(transform(), GetMovePath(transform().Position(), target, 5), ANIM_TIME);
    repeTW.SetEase(engine::Ease::InOutQuad);
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = CoDelegator::Coroutine(DelayDrift(), "FlyRewardProxy.Drift");
}

engine::Routine FlyRewardProxy::DelayDrift() {
    // The wait covers the 4 s flight and a 3 s rest, so a new drift starts every 7 s.
    co_await engine::WaitSeconds{ANIM_TIME + WAIT_TIME};
    // Cleared first, because Drift stops whatever coDelay refers to, and that would be this very
    // coroutine.
    coDelay = {};
    Drift();
}

std::vector<engine::Vec3> FlyRewardProxy::GetMovePath(engine::Vec3 start, engine::Vec3 end, int number) {
    std::vector<engine::Vec3> path;
    if (number <= 0) return path;
    // The height is based on start.y * 1.2 for all points but the last. From x = 2 to x = -2 with
    // 5 points, x runs 2, 1.2, 0.4, -0.4, and the fifth, computed as -1.2, is replaced by the end
    // point.
    path.push_back({start.x, start.y * 1.2f, start.z});
    for (int i = 1; i < number; ++i) {
        // Odd points rise and even points dip, which makes the wave.
        const float offset = (i % 2 == 1) ? engine::Random::Range(0.05f, 0.15f) : engine::Random::Range(-0.15f, -0.05f);
        path.push_back({path.back().x + (end.x - start.x) / static_cast<float>(number), start.y * 1.2f + offset, 100});
    }
    path.back() = end;
    return path;
}

void FlyRewardProxy::StopAll() {
    moveTW.Kill();
    repeTW.Kill();
    // Asks whether the delegator still exists, as this also runs during destruction.
    if (coDelay && CoDelegator::Existing()) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void FlyRewardProxy::Update() {
    if (!inFly || isRecycle) return;
    if (engine::Time::GameTime() - startTime >= REWARD_DISAPPEAR_TIME) {
        inFly = false;
        isRecycle = true;
        Recycle();
    }
}

void FlyRewardProxy::Recycle() {
    StopAll();
    // Leaves on the side of the last drift: x = 4 for dir 1, x = -4 for dir -1, before the offset.
    const engine::Vec3 exit{offsetPos.x + spawnPos.x * static_cast<float>(dir), offsetPos.y + spawnPos.y,
                            offsetPos.z + spawnPos.z};
    moveTW = engine::Tweens::Path(transform(), GetMovePath(transform().Position(), exit, 5), 2);
    moveTW.SetEase(engine::Ease::InOutQuad).OnComplete([this] { gameObject()->SetActive(false); });
}

void FlyRewardProxy::OnRewardClick() {
    inFly = false;
    // Also cancels an exit flight, so a tap on the way out still opens the offer.
    StopAll();
    gameObject()->SetActive(false);
    if (FlyRewardWindow* window = FlyRewardWindow::Instance()) window->OpenWindow(curRewardType, reward);
}

}  // namespace winery
