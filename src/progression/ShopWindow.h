// The shop screen: a grid of the shop's items, one ShopItemView per item, and the
// ItemInfoView panel that shows a locked item's condition and progress and asks for its
// unlock. Opened from the main menu (and the developer menu); it rebuilds its entries
// whenever an item is unlocked or chosen.
//
// Decisions: an entry shows the item's icon, its text, a lock mark while locked and an
// in-use mark on the chosen item; a tap on a locked entry opens the info panel. Entries
// are laid out from the template's place in rows of ITEM_COLUMNS.
#pragma once

#include <memory>
#include <vector>

#include "core/Payload.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class ShopItemInfo;

class ItemInfoView {
public:
    engine::GameObject* go = nullptr;
    ShopItemInfo* itemInfo = nullptr;
    engine::Text* txtDesc = nullptr;
    engine::Text* txtProgress = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnUnLock = nullptr;

    // Finds the panel's controls, wires its two buttons and hides it.
    explicit ItemInfoView(engine::GameObject* panel);
    ItemInfoView(const ItemInfoView&) = delete;
    ItemInfoView& operator=(const ItemInfoView&) = delete;

    // Shows the panel with the item's text and progress; the unlock button only while locked.
    void OpenInfo(ShopItemInfo* item);
    // Asks for the unlock; the panel closes when the request was sent.
    void OnUnLockClick();
    // Hides the panel.
    void OnCloseClick();
};

class ShopItemView {
public:
    engine::GameObject* itemGo = nullptr;
    ShopItemInfo* shopItemInfo = nullptr;
    engine::Button* btnClick = nullptr;
    // The item's look and its two marks.
    engine::Image* imgIcon = nullptr;
    engine::GameObject* imgLock = nullptr;
    engine::GameObject* imgInUse = nullptr;
    engine::Text* txtDesc = nullptr;
    // Opened by a tap on a locked entry; may be none.
    ItemInfoView* infoView = nullptr;

    // Finds the entry's button and marks and listens for its clicks.
    ShopItemView(engine::GameObject* go, ItemInfoView* info);
    ShopItemView(const ShopItemView&) = delete;
    ShopItemView& operator=(const ShopItemView&) = delete;

    // Shows the entry for `item`.
    void SetData(ShopItemInfo* item);
    // Forgets the item and hides the entry.
    void ClearData();
    // Shows the item's icon, text and marks.
    void Refresh();
    // Chooses an unlocked item; a locked one opens the info panel; the item in use does nothing.
    void OnClick();
};

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
public:
    static constexpr int ITEM_COLUMNS = 3;
    static constexpr float ITEM_STEP_X = 300.0f;
    static constexpr float ITEM_STEP_Y = 380.0f;

    std::vector<std::unique_ptr<ShopItemView>> itemProxyList;
    engine::GameObject* itemPrefab = nullptr;
    engine::Transform* transListParent = nullptr;
    engine::Button* btnClose = nullptr;
    std::unique_ptr<ItemInfoView> itemInfoView;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Shows one entry per shop item, reusing the entries made before and hiding the rest.
    void RefreshList();
    void OnUseItemChange(Payload& payload);
    void OnUnLockItem(Payload& payload);
    void OnCloseClick();
};

}  // namespace winery
