// The one upgrade window form behind the grape, machine and office upgrade windows: the
// close button, one row per stat of the owner's stat family (UpgradeRow), the tutorial
// finger, the purchase flag, the refresh on every cash change and on every upgrade of the
// owner, and what closing does during the family's tutorial step. Each window is a class
// of its own name (its template is "ui/Win_" + that name) deriving from
// BaseUpgradeWindow<itself, family>, and adds only how it finds its owner's stats (BindOwner)
// and what its close does in the tutorial (TUTORIAL_CLOSE). Opened by the camera's taps.
//
// Decisions: rows are owned by the window and never destroyed. A sheet whose stats are all
// at their maximum shows a "Fully upgraded" banner along its foot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/TutorialQueries.h"
#include "core/Util.h"
#include "economy/UpgradeView.h"
#include "model/StatData.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UIRect.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowMgr.h"

namespace winery {

// What closing an upgrade window does while its family's tutorial step runs.
enum class TutorialClose {
    // The guide shows its next hint (the step ends when the guide's hints run out).
    NextHint,
    // The step ends.
    NextStep,
};

template <class Window>
class UpgradeRow;

template <class T, class Family>
class BaseUpgradeWindow : public BaseWindowWrapper<T> {
public:
    using Stat = StatData<Family>;
    using Row = UpgradeRow<T>;

    // Vertical distance between two rows on the reference canvas.
    static constexpr float ROW_SPACING = 210.0f;

    engine::Button* btnClose = nullptr;
    engine::GameObject* viewPrefab = nullptr;
    std::vector<std::unique_ptr<UpgradeView>> viewList;
    // The pointing finger of the tutorial's upgrade steps.
    engine::GameObject* tutorialFinger = nullptr;
    // The player has bought at least one upgrade since the window opened.
    bool hasUpgrade = false;
    // Shown over the rows once every stat of the sheet is at its maximum.
    engine::GameObject* fullyUpgraded = nullptr;

    // Binds the close button, the hidden row template and the hidden finger.
    void InitCtrl() override {
        btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
        viewPrefab = Util::GetChildControl<engine::GameObject>(this, "Root/bg/Box/list/Up01");
        if (viewPrefab) viewPrefab->SetActive(false);
        tutorialFinger = Util::GetChildControl<engine::GameObject>(this, "Tutorial");
        if (tutorialFinger) tutorialFinger->SetActive(false);
        fullyUpgraded = MakeFullyUpgradedBanner(Util::GetChildControl<engine::GameObject>(this, "Root/bg"));
    }
    // Rebuilds the rows, forgets earlier purchases and hides the finger.
    void OnPreOpen() override {
        RefreshList();
        hasUpgrade = false;
        if (tutorialFinger) tutorialFinger->SetActive(false);
    }
    // Points the finger once the window is fully open.
    void OnOpen() override { RefreshTutorial(); }
    // Closed: during the family's tutorial step the guide or the step moves on; after a
    // purchase the owner's upgrade effect plays.
    void OnClose() override {
        BaseWindowWrapper<T>::OnClose();
        if constexpr (T::TUTORIAL_CLOSE == TutorialClose::NextStep) {
            TutorialQueries::NextBaseTutorial(Family::TUTORIAL_STEP);
        } else {
            if (TutorialQueries::baseTutorialState == Family::TUTORIAL_STEP) TutorialQueries::NextHint();
        }
        if (hasUpgrade) Send::SendMsg(Family::UPGRADE_EFFECT_MSG);
    }
    // Listens to the close button, to cash changes and to the owner's upgrades while open.
    void InitMsg() override {
        if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &BaseUpgradeWindow::OnCloseClick));
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BaseUpgradeWindow::GoldChange));
        Send::RegisterMsg(Family::UPGRADE_MSG, BroadcastCallBack(this, &BaseUpgradeWindow::OnOwnerUpgrade));
    }
    // Removes what InitMsg added.
    void ClearMsg() override {
        if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &BaseUpgradeWindow::OnCloseClick));
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BaseUpgradeWindow::GoldChange));
        Send::UnregisterMsg(Family::UPGRADE_MSG, BroadcastCallBack(this, &BaseUpgradeWindow::OnOwnerUpgrade));
    }
    // The cash balance changed: every row recolours its button.
    void GoldChange(Payload& payload) {
        (void)payload;
        RefreshList();
    }
    // The owner's stats changed.
    void OnOwnerUpgrade(Payload& payload) {
        (void)payload;
        RefreshList();
    }
    // The close button: the window closes through the window manager.
    void OnCloseClick() { WindowMgr::Instance().template CloseWindow<T>(); }
    // Binds the rows to the owner's stats, then refreshes them all; the banner shows once
    // every row is at its maximum.
    void RefreshList() {
        if (const typename Stat::Dic* stats = static_cast<T*>(this)->BindOwner()) BindRows(*stats);
        bool allMax = !viewList.empty();
        for (auto& view : viewList) {
            view->Refresh();
            allMax = allMax && view->atMax;
        }
        if (fullyUpgraded && fullyUpgraded->ActiveSelf() != allMax) fullyUpgraded->SetActive(allMax);
    }
    // A row bought an upgrade: remember it and move the finger.
    void Upgrade() {
        hasUpgrade = true;
        RefreshTutorial();
    }
    // During the family's tutorial step: the finger points at the free upgrade, then (after
    // a purchase) at the close button.
    void RefreshTutorial() {
        if (TutorialQueries::baseTutorialState != Family::TUTORIAL_STEP) return;
        if (hasUpgrade) {
            SetTutorialFinger(btnClose ? btnClose->gameObject() : nullptr);
            return;
        }
        Row* row = FindRow([](const Stat& d) { return d.Type() == Family::TUTORIAL_STAT; });
        if (!row || !row->data->IsTutorial() || !row->btnUpgrade) return;
        SetTutorialFinger(row->btnUpgrade->gameObject());
    }
    // Puts the finger under `target`, pointing up at the middle of its lower edge from just
    // below it (so the price it points at stays readable), and shows it.
    void SetTutorialFinger(engine::GameObject* target) {
        if (!tutorialFinger || !target) return;
        tutorialFinger->transform().SetParent(&target->transform(), false);
        engine::Vec2 corner{};
        if (const auto* rect = target->GetComponent<engine::UIRect>()) corner = rect->sizeDelta * 0.5f;
        tutorialFinger->transform().SetLocalPosition({0, -corner.y - FINGER_DROP, 0});
        tutorialFinger->SetActive(true);
    }
    // How far (canvas units) the finger's centre stands below the edge it points at: the
    // fingertip, at the top of the finger's picture, touches the edge.
    static constexpr float FINGER_DROP = 56.0f;

protected:
    // Row i shows the i-th stat of `stats` (in its order); missing rows are copied from the template.
    void BindRows(const typename Stat::Dic& stats) {
        std::size_t i = 0;
        for (const auto& entry : stats) {
            if (i >= viewList.size()) {
                if (!viewPrefab) return;
                engine::GameObject* rowObject = engine::Instantiate(*viewPrefab, viewPrefab->transform().Parent());
                // Rows are named after their stat so that automation can address them.
                rowObject->SetName(std::string(EnumName(entry.first)));
                // Rows stack downwards from the template's place.
                rowObject->transform().SetLocalPosition(viewPrefab->transform().LocalPosition() -
                                                        engine::Vec3{0, ROW_SPACING * static_cast<float>(i), 0});
                auto row = std::make_unique<Row>();
                row->Init(rowObject);
                viewList.push_back(std::move(row));
            }
            static_cast<Row*>(viewList[i].get())->SetData(entry.second.get());
            ++i;
        }
    }
    // The row showing the first stat for which `match` holds; nullptr if none.
    template <class Match>
    Row* FindRow(Match match) const {
        for (const auto& view : viewList) {
            auto* row = static_cast<Row*>(view.get());
            if (row->data && match(*row->data)) return row;
        }
        return nullptr;
    }
};

// One stat's row in an upgrade window of type Window: its level, label, bar, stars and buy button.
template <class Window>
class UpgradeRow : public UpgradeView {
public:
    using Stat = typename Window::Stat;

    // Buys the next level: free during the tutorial's step, otherwise when the cash covers it.
    void OnUpgradeClick() override {
        if (!data) return;
        const bool isFree = data->IsTutorial();
        if (!(isFree || data->CanUpgrade()) || data->IsMax()) return;
        if (auto* window = Window::Instance()) window->Upgrade();
        data->LvUp(isFree);
        Pulse();
    }
    // Shows the stat's level, label, colour, price, bar and stars.
    void Refresh() override {
        if (!data) return;
        const bool canBuy = data->CanUpgrade() || data->IsTutorial();
        const int max = data->ref ? data->ref->MaxLv : 0;
        const std::string desc = data->ref ? data->ref->Desc : std::string();
        ShowStat(data->Lv(), max, canBuy, data->IsMax(), desc, data->DescArg(), data->GetValue(), data->GetCost(),
                 data->IsTutorial() && !data->IsMax());
    }
    // Binds the row to `stat`, shows it and sets its icon.
    void SetData(Stat* stat) {
        data = stat;
        if (go) go->SetActive(true);
        if (data && data->ref) Util::SetSprite(imgIcon, data->ref->IconStr, "UI");
    }

    Stat* data = nullptr;
};

}  // namespace winery
