// The daily sign-in screen: a calendar of the sign-in days, one SignItemView each, with a
// claim button on the claimable day, a lock on the days to come and a mark on the days
// claimed. Opened from the main menu (and the developer menu); it refreshes on every claim.
//
// Decision: entries are laid out from the template's place in rows of DAY_COLUMNS.
#pragma once

#include <memory>
#include <vector>

#include "core/Payload.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class SignInfo;

class SignItemView {
public:
    engine::GameObject* signGo = nullptr;
    SignInfo* signInfo = nullptr;
    engine::Image* imgGet = nullptr;
    engine::Button* btnCanGet = nullptr;
    engine::Button* btnLock = nullptr;
    engine::Text* txtDay = nullptr;
    engine::Text* txtReward = nullptr;

    // Finds the entry's five controls and listens for its two buttons.
    explicit SignItemView(engine::GameObject* go);
    SignItemView(const SignItemView&) = delete;
    SignItemView& operator=(const SignItemView&) = delete;

    // Shows the entry for `info`.
    void SetData(SignInfo* info);
    // Forgets the day and hides the entry.
    void ClearData();
    // Shows the day's number, reward and state.
    void Refresh();
    // Claims the day, then shows its new state.
    void OnGetClick();
    // A locked day cannot be claimed; the tap does nothing.
    void OnLockClick() {}
};

class SignWindow : public BaseWindowWrapper<SignWindow> {
public:
    static constexpr int DAY_COLUMNS = 3;
    static constexpr float DAY_STEP_X = 290.0f;
    static constexpr float DAY_STEP_Y = 340.0f;

    std::vector<std::unique_ptr<SignItemView>> signProxyList;
    engine::GameObject* dayPrefab = nullptr;
    engine::Transform* transListParent = nullptr;
    engine::Button* btnClose = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Shows one entry per sign-in day, reusing the entries made before and hiding the rest.
    void RefreshList();
    void OnSignDayChange(Payload& payload);
    void OnCloseClick();
};

}  // namespace winery
