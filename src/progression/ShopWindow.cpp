/*
 * Draws the shop's items as a grid and opens a detail panel for locked ones. RefreshList passes
 * ShopMgr's items to ShowGrid along with a factory for ShopItemView cells. A click on an unlocked
 * item changes the choice in ShopMgr, and a click on a locked one opens ItemInfoView, whose button
 * requests the unlock. Neither click redraws the grid itself: ShopMgr's messages come back to the
 * window, which refreshes the whole list. The views only borrow the items, which belong to
 * ShopMgr.
 */
#include "progression/ShopWindow.h"

#include <array>
#include <string>
#include <string_view>

#include "core/Send.h"
#include "core/Util.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/ShopMgr.h"
#include "ui/EntryGrid.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ShopWindow);

namespace {
// The table has no art column, so each item id picks one of the atlas icons.
constexpr std::array<std::string_view, 6> ITEM_ICONS = {"Icon_barrel",  "Icon_grape", "Icon_gold",
                                                        "Icon_diamond", "Icon_star",  "Icon_coin"};
}  // namespace

// The click callbacks hold this object's address, so it must not be moved or copied once built;
// the window keeps it behind a unique_ptr.
ItemInfoView::ItemInfoView(engine::GameObject* panel) : go(panel) {
    txtDesc = Util::GetChildControl<engine::Text>(go, "Message/info");
    txtProgress = Util::GetChildControl<engine::Text>(go, "Message/process");
    btnClose = Util::GetChildControl<engine::Button>(go, "Button/btnOK");
    btnUnLock = Util::GetChildControl<engine::Button>(go, "Button/btnUnlock");
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &ItemInfoView::OnCloseClick));
    if (btnUnLock) btnUnLock->AddListener(engine::ClickCallback(this, &ItemInfoView::OnUnLockClick));
    SetShown(go, false);
}

void ItemInfoView::OpenInfo(ShopItemInfo* item) {
    itemInfo = item;
    // A null item is still remembered, which makes the unlock button do nothing, but the panel is
    // left as it was.
    if (!item) return;
    SetShown(go, true);
    if (txtDesc) txtDesc->SetText(item->GetDesc());
    // The texts are filled at opening, so the progress shown is the value at that moment.
    if (txtProgress) txtProgress->SetText(item->GetProgress());
    if (btnUnLock) SetShown(btnUnLock->gameObject(), item->itemState == ShopItemState::Lock);
}

void ItemInfoView::OnUnLockClick() {
    // The panel closes only once the request has gone out. When the condition does not hold it
    // stays open with the progress in view.
    if (itemInfo && itemInfo->TryUnLockItem() == UnLockItemResult::Success) SetShown(go, false);
}

void ItemInfoView::OnCloseClick() {
    SetShown(go, false);
}

// The info panel is borrowed and may be null; OnClick checks for that. As in ItemInfoView, the
// callback ties the view to its address.
ShopItemView::ShopItemView(engine::GameObject* go, ItemInfoView* info) : itemGo(go), infoView(info) {
    btnClick = go ? go->GetComponent<engine::Button>() : nullptr;
    imgIcon = Util::GetChildControl<engine::Image>(go, "imgIcon");
    imgLock = Util::GetChildControl<engine::GameObject>(go, "imgLock");
    imgInUse = Util::GetChildControl<engine::GameObject>(go, "imgInUse");
    txtDesc = Util::GetChildControl<engine::Text>(go, "txtDesc");
    if (btnClick) btnClick->AddListener(engine::ClickCallback(this, &ShopItemView::OnClick));
}

void ShopItemView::SetData(ShopItemInfo* item) {
    shopItemInfo = item;
    SetShown(itemGo, true);
    Refresh();
}

// With the pointer cleared, Refresh and OnClick return early, so an emptied cell cannot act on an
// item it no longer shows.
void ShopItemView::ClearData() {
    shopItemInfo = nullptr;
    SetShown(itemGo, false);
}

void ShopItemView::Refresh() {
    if (!shopItemInfo) return;
    const int id = shopItemInfo->refShop.ItemId;
    // Maps any id to an icon. Id 7 gives 7 % 6 = 1, the grape; id -1 becomes 0, the barrel. Adding
    // 1 before negating keeps the lowest int from overflowing.
    const std::size_t icon = static_cast<std::size_t>(id < 0 ? -(id + 1) : id) % ITEM_ICONS.size();
    // By resource path: Util::SetSprite stores the file name (".png"), which the renderer
    // does not find.
    if (imgIcon) imgIcon->SetSprite("Atlas/UI/" + std::string(ITEM_ICONS[icon]));
    SetShown(imgLock, shopItemInfo->itemState == ShopItemState::Lock);
    SetShown(imgInUse, shopItemInfo->itemState == ShopItemState::InUse);
    if (txtDesc) txtDesc->SetText(shopItemInfo->GetDesc());
}

// A click on the item in use matches neither branch and does nothing.
void ShopItemView::OnClick() {
    if (!shopItemInfo) return;
    if (shopItemInfo->itemState == ShopItemState::CanUse)
        ShopMgr::Instance().SetUseItemId(shopItemInfo->refShop.ItemId);
    else if (shopItemInfo->itemState == ShopItemState::Lock && infoView)
        infoView->OpenInfo(shopItemInfo);
}

void ShopWindow::InitCtrl() {
    itemPrefab = Util::GetChildControl<engine::GameObject>(this, "Panel/items/item");
    transListParent = Util::GetChildControl<engine::Transform>(this, "Panel/items");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
    // Built before OnPreOpen fills the grid, because the cells receive this panel's pointer when
    // they are made.
    if (engine::GameObject* panel = Util::GetChildControl<engine::GameObject>(this, "ItemInfo"))
        itemInfoView = std::make_unique<ItemInfoView>(panel);
    // The item object serves as the template for the cells and is not a cell itself, so it stays
    // hidden.
    SetShown(itemPrefab, false);
}

void ShopWindow::OnPreOpen() {
    RefreshList();
}

void ShopWindow::InitMsg() {
    Send::RegisterMsg(SendType::UseItemChange, BroadcastCallBack(this, &ShopWindow::OnUseItemChange));
    Send::RegisterMsg(SendType::UnLockItemSuccess, BroadcastCallBack(this, &ShopWindow::OnUnLockItem));
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &ShopWindow::OnCloseClick));
}

// Has to undo each registration in InitMsg, using the same callbacks.
void ShopWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::UseItemChange, BroadcastCallBack(this, &ShopWindow::OnUseItemChange));
    Send::UnregisterMsg(SendType::UnLockItemSuccess, BroadcastCallBack(this, &ShopWindow::OnUnLockItem));
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &ShopWindow::OnCloseClick));
}

void ShopWindow::RefreshList() {
    ItemInfoView* info = itemInfoView.get();
    ShowGrid(itemProxyList, ShopMgr::Instance().itemInfoList, itemPrefab, transListParent,
             {ITEM_COLUMNS, ITEM_STEP_X, ITEM_STEP_Y},
             [info](engine::GameObject* go) { return std::make_unique<ShopItemView>(go, info); });
}

// A new choice changes two cells, the old one and the new one, so the whole list is refreshed and
// the id in the payload is not needed.
void ShopWindow::OnUseItemChange(Payload&) {
    RefreshList();
}

// The message carries a state and no item id, so it cannot say which cell to redraw.
void ShopWindow::OnUnLockItem(Payload&) {
    RefreshList();
}

void ShopWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<ShopWindow>();
}

}  // namespace winery
