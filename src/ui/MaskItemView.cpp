#include "ui/MaskItemView.h"

namespace winery {

void MaskItemView::SetData(engine::GameObject& winTR) {
    engine::GameObject* item = m_itemGO.Get();
    if (!item) return;
    item->SetLayer(winTR.Layer());
    item->SetName("Mask");
    engine::Transform& mask = item->transform();
    engine::Transform& window = winTR.transform();
    mask.SetParent(window.Parent(), false);
    // Last first, so taking the mask out of the list cannot shift the window's index.
    mask.SetAsLastSibling();
    mask.SetSiblingIndex(window.GetSiblingIndex());
    m_state = UIMaskState::Use;
    item->SetActive(true);
}

void MaskItemView::ClearData() {
    m_state = UIMaskState::None;
    if (engine::GameObject* item = m_itemGO.Get()) item->SetActive(false);
}

}  // namespace winery
