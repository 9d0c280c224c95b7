// Gives a window class a static accessor to its one instance: reading Instance() creates
// the window hidden through WindowMgr if needed, and never opens it. Every concrete window
// derives from BaseWindowWrapper<itself>.
#pragma once

#include "core/StaticReset.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace winery {

template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    // The window of class T, created hidden on first read; nullptr if it cannot be created.
    static T* Instance() {
        static const bool registered = RegisterStaticReset([] { instance_.Reset(); });
        (void)registered;
        if (T* live = instance_.Get()) return live;
        T* window = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(WindowMgr::NameOf<T>()));
        instance_ = window;
        return window;
    }

private:
    static inline engine::WeakRef<T> instance_;
};

}  // namespace winery
