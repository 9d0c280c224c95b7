// The tap speed-up shared by workers, trucks and forklifts: a tap doubles the actor's speed
// (its Refresh reads clickSpeedUp and shows its trail; it does not stack with an ad boost),
// and every tap restarts a timer of maxSpeedUpTime seconds; when it runs out the actor
// refreshes back to its normal speed. The actor derives from it and calls StartTap from
// its ClickSpeedUp and TickTap from its per-frame step.
#pragma once

namespace winery {

class TapSpeedUp {
public:
    bool clickSpeedUp = false;
    float curSpeedUpTime = 0;
    float maxSpeedUpTime = 1;

protected:
    ~TapSpeedUp() = default;

    // A tap: restarts the timer; true when it starts the speed-up (the actor refreshes).
    bool StartTap() {
        curSpeedUpTime = 0;
        if (clickSpeedUp) return false;
        clickSpeedUp = true;
        return true;
    }
    // `dt` seconds of the speed-up pass; true when it has just run out (the actor refreshes).
    bool TickTap(float dt) {
        if (!clickSpeedUp) return false;
        curSpeedUpTime += dt;
        if (curSpeedUpTime < maxSpeedUpTime) return false;
        curSpeedUpTime = 0;
        clickSpeedUp = false;
        return true;
    }
};

}  // namespace winery
