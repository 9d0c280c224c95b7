// What the grape, machine and office upgrade windows share: the close button, the row
// template and the rows built from it, the tutorial finger, the purchase flag, and the
// refresh on every cash change. Each window derives from BaseUpgradeWindow<itself>, names
// its owner, row class, tutorial step and messages, and is opened by the camera's taps.
//
// Decisions: the finger, `hasUpgrade` and the finger operations are alike in the three
// windows, so they live here once; rows are owned by the window and never destroyed. A
// sheet whose stats are all at their maximum shows a "Fully upgraded" banner at its top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Payload.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/UpgradeView.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UIRect.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowMgr.h"

namespace winery {

template <class T>
class BaseUpgradeWindow : public BaseWindowWrapper<T> {
public:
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
    // Listens to the close button and to cash changes while open.
    void InitMsg() override {
        if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &BaseUpgradeWindow::OnCloseClick));
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BaseUpgradeWindow::GoldChange));
    }
    // Removes what InitMsg added.
    void ClearMsg() override {
        if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &BaseUpgradeWindow::OnCloseClick));
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BaseUpgradeWindow::GoldChange));
    }
    // The cash balance changed: every row recolours its button.
    void GoldChange(Payload& payload) {
        (void)payload;
        RefreshList();
    }
    // The close button: the window closes through the window manager.
    virtual void OnCloseClick() { WindowMgr::Instance().template CloseWindow<T>(); }
    // Refreshes every row; the windows first rebind the rows to their owner's stats.
    virtual void RefreshList() {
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
    // Points the finger at the free upgrade, then at the close button, during the window's step.
    virtual void RefreshTutorial() {}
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
    // Row i shows the i-th stat of `dataDic` (in its order); missing rows are copied from the template.
    template <class Row, class Dic>
    void BindRows(const Dic& dataDic) {
        std::size_t i = 0;
        for (const auto& entry : dataDic) {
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
    template <class Row, class Match>
    Row* FindRow(Match match) const {
        for (const auto& view : viewList) {
            auto* row = static_cast<Row*>(view.get());
            if (row->data && match(*row->data)) return row;
        }
        return nullptr;
    }
    // The finger logic shared by the windows, for the row type and tutorial stat check given.
    template <class Row, class Match>
    void PointFinger(Match isTutorialStat) {
        if (hasUpgrade) {
            SetTutorialFinger(btnClose ? btnClose->gameObject() : nullptr);
            return;
        }
        Row* row = FindRow<Row>(isTutorialStat);
        if (!row || !row->data->IsTutorial() || !row->btnUpgrade) return;
        SetTutorialFinger(row->btnUpgrade->gameObject());
    }
};

}  // namespace winery
