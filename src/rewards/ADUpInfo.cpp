#include "rewards/ADUpInfo.h"

#include "core/Send.h"
#include "engine/time/Time.h"

namespace winery {

void ADUpInfo::m_Update() {
    switch (state) {
        case ADUpState::Ready:
            curTime += engine::Time::DeltaTime();
            if (curTime >= showTime) {
                curTime = 0;
                state = ADUpState::Show;
                Send::SendMsg(SendType::ADUpStateChange, {type});
            }
            break;
        case ADUpState::Show:
            break;
        case ADUpState::InUse:
            curTime += engine::Time::DeltaTime();
            if (curTime >= useTime) {
                curTime = 0;
                state = ADUpState::Ready;
                Send::SendMsg(SendType::ADUpUse, {type, false});
                Send::SendMsg(SendType::ADUpStateChange, {type});
            }
            break;
    }
}

void ADUpInfo::Use(bool use) {
    curTime = 0;
    state = use ? ADUpState::InUse : ADUpState::Ready;
    if (use) Send::SendMsg(SendType::ADUpUse, {type, true});
    Send::SendMsg(SendType::ADUpStateChange, {type});
}

float ADUpInfo::GetTimeProgress() const {
    switch (state) {
        case ADUpState::InUse:
            return curTime / useTime;
        case ADUpState::Ready:
            return curTime / showTime;
        case ADUpState::Show:
            return 0;
    }
    return 0;
}

int ADUpInfo::GetUseTimeSpan() const {
    const float progress = state == ADUpState::Show ? 0.0f : GetTimeProgress();
    return static_cast<int>(useTime * (1.0f - progress));
}

}  // namespace winery
