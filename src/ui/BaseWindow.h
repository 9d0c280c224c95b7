// The component base of every window: fixes the order in which a window is built, opened
// and closed, runs the open and close animations chosen in its WindowInfo on unscaled
// time, adds the tap-outside close layer and the modal mask, and gives subclasses their
// hooks. WindowMgr drives it; each window class only fills in the hooks.
//
// Open:  hasOpen, reset, OnPreOpen, InitMsg, show, open animation (then OnOpen), mask.
// Close: hasOpen off, ClearMsg, OnPreClose, close animation (then OnClose: free the mask, hide).
//
// Decision: a closing window stays drawn while its close animation runs but takes no taps;
// they reach what lies beneath, as the player sees it (the game under the fading loading
// screen takes the first tap). The next open gives the window back its template's setting.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class OpacityGroup;
}  // namespace engine

namespace winery {

class MaskItemView;
class WindowInfo;

class BaseWindow : public engine::Component {
public:
    // True from the start of an open to the start of the next close.
    bool hasOpen = false;

    // The window's display settings (a default set is added if the template has none).
    WindowInfo* windowInfo();
    // The window's name: its class name.
    std::string WindowName() const { return TypeName(); }

    // Opens the window (WindowMgr.OpenWindow calls it after its own steps).
    void DoOpen();
    // Closes the window, with its close animation when `needPlay`.
    void DoClose(bool needPlay);
    // Runs the creation steps once (close layer, InitCtrl, opacity group); the creation
    // hook calls it, and WindowMgr for a template that was saved inactive.
    void EnsureCreated();

    // Finds and wires the window's controls; runs once, at creation.
    virtual void InitCtrl() {}
    // Reserved; nothing calls it.
    virtual void DestroyUI() {}
    // Refreshes the content before the window becomes visible.
    virtual void OnPreOpen() {}
    // The window is fully open (after its open animation).
    virtual void OnOpen() {}
    // The close has begun.
    virtual void OnPreClose() {}
    // The window is fully closed: frees the mask and hides the window. Overrides call this last.
    virtual void OnClose();
    // Registers bus handlers and button listeners; runs on every open.
    virtual void InitMsg() {}
    // Removes exactly what InitMsg added; runs on every close.
    virtual void ClearMsg() {}
    // Reserved; nothing calls it.
    virtual void InitBtn() {}
    // The window closes itself through WindowMgr (close buttons and the close layer call it).
    virtual void CloseWindow();

    // The running open or close animation (inactive when idle).
    const engine::TweenHandle& Tweener() const { return tweener; }
    // The tap-outside close layer, once created.
    engine::GameObject* EmptyClose() const { return emptyClose.Get(); }
    // The mask held while open.
    MaskItemView* Mask() const { return mask; }
    engine::OpacityGroup* CanvasGroup() const { return canvasGroup.Get(); }

protected:
    void Awake() final;

private:
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void StopAnim();
    void AddMask();
    void AddClose();
    void OpenDone();
    void CloseDone();

    engine::WeakRef<engine::GameObject> emptyClose;
    MaskItemView* mask = nullptr;
    engine::WeakRef<WindowInfo> m_windowInfo;
    engine::TweenHandle tweener;
    // The fade of ScaleAndAlpha, kept only so that a new animation can stop it.
    engine::TweenHandle fadeTweener;
    engine::WeakRef<engine::OpacityGroup> canvasGroup;
    bool m_created = false;
    bool m_blocksTaps = true;  // the template's own setting, restored on every open
};

}  // namespace winery
