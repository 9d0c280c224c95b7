// Display settings of one window, set on its template: the UI layer, the open and close
// animations with their duration, tap-outside close, the modal mask, the slide positions
// and the window group. WindowMgr and BaseWindow read it; nothing changes it at run time.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "ui/WindowType.h"

namespace winery {

class WindowInfo : public engine::Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    // Seconds of the open and close animations (unscaled time).
    float animTime = 0.3f;
    // A tap on the empty area around the window closes it.
    bool closeOnEmpty = false;
    // A modal mask lies behind the window while it is open.
    bool mask = false;
    // Local position the Position animation comes from and goes back to.
    engine::Vec3 defaultPos{0, 0, 0};
    // Local position of the open window.
    engine::Vec3 openPos{0, 0, 0};
    // Window group; at most one window of a group other than 0 is open.
    int group = 0;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace winery
