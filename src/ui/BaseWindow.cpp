/*
 * Carries a window through creation, opening and closing, calling the subclass hooks in a fixed
 * order. DoOpen and DoClose flip hasOpen first and ignore a repeated request, then hand over to an
 * animation whose completion calls OnOpen or OnClose. Both directions share the same tween
 * handles, and each starts by stopping what is running, so a window can be reopened in mid-close
 * or closed in mid-open. Without a tween the final hook runs at once, inside the call.
 */
#include "ui/BaseWindow.h"

#include "core/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/OpacityGroup.h"
#include "ui/MaskItemView.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace winery {

namespace {
const char* const NOT_DONE = "未实现";
}

// The reference is weak, so the component is looked up again, or added, if the cached one is gone.
WindowInfo* BaseWindow::windowInfo() {
    if (WindowInfo* info = m_windowInfo.Get()) return info;
    WindowInfo* info = gameObject()->GetComponent<WindowInfo>();
    if (!info) info = gameObject()->AddComponent<WindowInfo>();
    m_windowInfo = info;
    return info;
}

void BaseWindow::Awake() {
    EnsureCreated();
}

void BaseWindow::EnsureCreated() {
    if (m_created) return;
    // Set before the steps, so a nested call from InitCtrl returns at once.
    m_created = true;
    AddClose();
    InitCtrl();
    engine::OpacityGroup* group = gameObject()->GetComponent<engine::OpacityGroup>();
    if (!group) group = gameObject()->AddComponent<engine::OpacityGroup>();
    canvasGroup = group;
    // Read once here, because DoClose later switches the live value off.
    m_blocksTaps = group->blocksRaycasts;
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    // Comes before OnPreOpen, so the hook's own changes to position, scale or alpha are not
    // overwritten by the reset.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        if (engine::OpacityGroup* group = canvasGroup.Get()) group->blocksRaycasts = false;
        PlayCloseAnim();
    } else {
        // A running open animation would otherwise still call OnOpen on the closed window.
        StopAnim();
        OnClose();
    }
}

void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    gameObject()->SetActive(false);
}

// Goes through WindowMgr by name instead of calling DoClose directly, so the manager takes part in
// the close.
void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(WindowName());
}

// Undoes what a close leaves behind: a Scale close ends at scale 0 and an Alpha close at alpha 0,
// so the next open would otherwise be invisible unless its own animation restored them.
void BaseWindow::ResetWindow() {
    transform().SetLocalPosition(windowInfo()->openPos);
    transform().SetLocalScale({1, 1, 1});
    if (engine::OpacityGroup* group = canvasGroup.Get()) {
        group->alpha = 1.0f;
        group->blocksRaycasts = m_blocksTaps;
    }
}

void BaseWindow::StopAnim() {
    tweener.Kill();
    fadeTweener.Kill();
    tweener = {};
    fadeTweener = {};
}

// The handle is emptied before the hook, so Tweener() already reads idle inside OnOpen.
void BaseWindow::OpenDone() {
    tweener = {};
    OnOpen();
}

void BaseWindow::CloseDone() {
    tweener = {};
    OnClose();
}

void BaseWindow::PlayOpenAnim() {
    // Kills a close still running, whose completion would otherwise hide the reopened window.
    StopAnim();
    const WindowInfo& info = *windowInfo();
    const float time = info.animTime;
    engine::Transform& tr = transform();
    engine::OpacityGroup* group = canvasGroup.Get();
    switch (info.openAnimType) {
        case OpenAnimType::Position:
            // ResetWindow has put the window at openPos, so it is moved back to its starting point
            // first.
            tr.SetLocalPosition(info.defaultPos);
            tweener = engine::Tweens::LocalMove(tr, info.openPos, time);
            break;
        case OpenAnimType::Scale:
            tr.SetLocalScale({0, 0, 0});
            tweener = engine::Tweens::Scale(tr, 1.0f, time);
            break;
        case OpenAnimType::Alpha:
            if (!group) break;
            group->alpha = 0.0f;
            tweener = engine::Tweens::Fade(*group, 1.0f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tr.SetLocalScale({0, 0, 0});
            tweener = engine::Tweens::Scale(tr, 1.0f, time);
            if (group) {
                group->alpha = 0.0f;
                fadeTweener = engine::Tweens::Fade(*group, 1.0f, time).SetUnscaled();
            }
            break;
        case OpenAnimType::Custom:
            // Custom has no animation: the window counts as open at once and an error is logged.
            // Returning here keeps OnOpen from being called again by the check below.
            OnOpen();
            engine::Log::Error(NOT_DONE);
            return;
        case OpenAnimType::None:
            break;
    }
    // Reached by None, and by Alpha without an opacity group.
    if (!tweener) {
        OnOpen();
        return;
    }
    // Unscaled time lets the animation finish even while the game's time scale is 0.
    tweener.SetUnscaled().OnComplete([this] { OpenDone(); });
}

void BaseWindow::PlayCloseAnim() {
    StopAnim();
    const WindowInfo& info = *windowInfo();
    const float time = info.animTime;
    engine::Transform& tr = transform();
    engine::OpacityGroup* group = canvasGroup.Get();
    switch (info.closeAnimType) {
        case OpenAnimType::Position:
            tr.SetLocalPosition(info.openPos);
            tweener = engine::Tweens::LocalMove(tr, info.defaultPos, time);
            break;
        case OpenAnimType::Scale:
            // No start value is set, unlike in the open: a window closed at scale 0.4 shrinks from
            // 0.4 to 0 without a jump.
            tweener = engine::Tweens::Scale(tr, 0.0f, time);
            break;
        case OpenAnimType::Alpha:
            if (group) tweener = engine::Tweens::Fade(*group, 0.0f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = engine::Tweens::Scale(tr, 0.0f, time);
            if (group) fadeTweener = engine::Tweens::Fade(*group, 0.0f, time).SetUnscaled();
            break;
        case OpenAnimType::Custom:
            OnClose();
            engine::Log::Error(NOT_DONE);
            return;
        case OpenAnimType::None:
            break;
    }
    if (!tweener) {
        OnClose();
        return;
    }
    tweener.SetUnscaled().OnComplete([this] { CloseDone(); });
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    if (mask) {
        // A close that was interrupted before its end still holds its mask.
        mask->ClearData();
        mask = nullptr;
    }
    mask = WindowMgr::Instance().GetMaskView(*gameObject());
}

void BaseWindow::AddClose() {
    // The emptyClose test keeps a second layer from being added.
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    const auto prefab = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!prefab) return;
    engine::GameObject* layer = prefab->Instantiate(&transform());
    if (!layer) return;
    layer->SetLayer(gameObject()->Layer());
    layer->SetName("EmptyClose");
    layer->transform().SetAsFirstSibling();
    emptyClose = layer;
    if (engine::Button* button = layer->GetComponent<engine::Button>()) {
        // Drops listeners the copy may have brought along, leaving CloseWindow as the tap's one
        // action. It is virtual, so a subclass override is what runs.
        button->RemoveAllListeners();
        button->AddListener(engine::ClickCallback(this, &BaseWindow::CloseWindow));
    }
}

}  // namespace winery
