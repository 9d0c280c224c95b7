// One shared modal mask: a full-screen blocker placed directly below a masked window while
// it is open. WindowMgr creates them on demand and hands out free ones; BaseWindow holds
// one while open and frees it when it closes.
#pragma once

#include "engine/scene/GameObject.h"
#include "ui/WindowType.h"

namespace winery {

class MaskItemView {
public:
    explicit MaskItemView(engine::GameObject* itemGO) : m_itemGO(itemGO) {}

    engine::GameObject* ItemGO() const { return m_itemGO.Get(); }
    UIMaskState State() const { return m_state; }

    // Places and shows the mask directly below the window `winTR`, and marks it in use.
    void SetData(engine::GameObject& winTR);
    // Frees and hides the mask; it stays where it is for the next request.
    void ClearData();

private:
    engine::WeakRef<engine::GameObject> m_itemGO;
    UIMaskState m_state = UIMaskState::None;
};

}  // namespace winery
