// The shop's model: one item per shop-table row, each locked, unlocked or the one item in
// use. Items unlock freely, at a cash threshold (nothing is paid) or when a task
// completes; the player picks one unlocked item, and the choice is saved. Start-up calls
// ShopMgr::Init before the tasks so that completions during their start-up still unlock.
//
// Decision: choosing the item in use re-derives every item's state, so the previous
// choice goes back to unlocked at once instead of showing as in use until the next start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/Payload.h"
#include "core/Singleton.h"
#include "progression/ShopItemState.h"
#include "refdata/RefShop.h"

namespace winery {

enum class UnLockItemResult { Unlocked = 0, Fail = 1, Success = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::UnLockItemResult, {winery::UnLockItemResult::Unlocked, "Unlocked"},
                  {winery::UnLockItemResult::Fail, "Fail"}, {winery::UnLockItemResult::Success, "Success"});

namespace winery {

class ShopItemInfo {
public:
    static constexpr std::string_view UNLOCK_KEY = "UnLockItemId";

    // A copy of the row: reloading the table replaces its records.
    RefShop refShop;
    ShopItemState itemState = ShopItemState::Lock;

    // Keeps the row and derives the item's state.
    explicit ShopItemInfo(const RefShop& row);

    // Unlocked when its flag is stored, in use when it is the stored choice.
    void Refresh();
    // Stores the unlock flag, re-derives the state and sends UnLockItemSuccess [state].
    void UnLock();
    // Whether the item's condition holds now (cash threshold reached, task complete, or none).
    bool CanUnLock() const;
    // Asks the shop to unlock a locked item whose condition holds.
    UnLockItemResult TryUnLockItem();
    // The item's text with its threshold or task goal filled in.
    std::string GetDesc() const;
    // "current/goal" with the current value green when the condition holds, red otherwise.
    std::string GetProgress() const;

private:
    std::string UnlockKey() const { return std::string(UNLOCK_KEY) + std::to_string(refShop.ItemId); }
};

class ShopMgr : public Singleton<ShopMgr> {
public:
    static constexpr std::string_view USE_ITEM_ID = "UseItemID";

    // One entry per loaded shop row, in table order.
    std::vector<ShopItemInfo> itemInfoList;

    // Builds the list from the loaded shop table; listens for TryUnLockItem and TaskComplete.
    void Init();
    // Stops listening.
    void Clear();
    // The id of the item in use (0 when never chosen).
    int UseItemId() const;
    // Stores the choice, re-derives every item's state and sends UseItemChange [id].
    void SetUseItemId(int value);
    // Bus handler: payload [0] is an item id to unlock.
    void OnUnLockItem(Payload& payload);
    // Unlocks the item if its condition holds; logs why not otherwise.
    void TryUnLockItem(int itemId);
    // The first item with that id, or nullptr.
    ShopItemInfo* GetItemInfo(int itemId);
    // Bus handler: payload [0] is a completed task id; unlocks every item tied to it.
    void OnTaskComplete(Payload& payload);
};

}  // namespace winery
