/*
 * Derives each shop item's state from the local save and carries out unlocks. A request starts in
 * ShopItemInfo::TryUnLockItem, travels as a message to ShopMgr, which checks the condition again
 * and calls UnLock; that stores the flag and announces success. A completed task goes straight to
 * UnLock. The save holds the lasting truth and itemState is a copy of it, so any change to the
 * save must be followed by Refresh. The shop table must be loaded before Init.
 */
#include "progression/ShopMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "core/Util.h"
#include "model/CurrencyMgr.h"
#include "engine/log/Log.h"
#include "progression/TaskMgr.h"

namespace winery {

namespace {
constexpr std::string_view GREEN_PROGRESS = "<color=#00FF00>{0}</color>/{1}";
constexpr std::string_view RED_PROGRESS = "<color=#FF0000>{0}</color>/{1}";

void LogUndefinedType(UnLockType type) {
    engine::Log::Error("not define type:" + std::string(EnumName(type)));
}
}  // namespace

// Runs while Init is still filling the list. That works because Refresh asks ShopMgr only for the
// saved id, not for the list.
ShopItemInfo::ShopItemInfo(const RefShop& row) : refShop(row) {
    Refresh();
}

void ShopItemInfo::Refresh() {
    itemState = LocalSave::GetBool(UnlockKey(), false) ? ShopItemState::CanUse : ShopItemState::Lock;
    // Comes last so that the choice overrides the flag, even for an item with no stored flag. As
    // the saved id defaults to 0, an item with id 0 is in use before any choice is made.
    if (ShopMgr::Instance().UseItemId() == refShop.ItemId) itemState = ShopItemState::InUse;
}

// Checks no condition itself; the callers must. The flag is stored first because Refresh reads it
// back. Calling it for an item already unlocked sends the message again.
void ShopItemInfo::UnLock() {
    LocalSave::SetBool(UnlockKey(), true);
    Refresh();
    Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
}

bool ShopItemInfo::CanUnLock() const {
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return true;
        case UnLockType::Gold:
            // Reaching the threshold exactly is enough: 500 held against a Param of 500 passes.
            return CurrencyMgr::Instance().Gold() >= refShop.Param;
        case UnLockType::Task:
            return TaskMgr::Instance().TaskHasComplete(refShop.Param);
    }
    LogUndefinedType(refShop.UnLockType);
    return false;
}

UnLockItemResult ShopItemInfo::TryUnLockItem() {
    // An item in use also answers Unlocked.
    if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
    if (!CanUnLock()) return UnLockItemResult::Fail;
    // Success means that the request was sent; the state changes only when ShopMgr handles it.
    Send::SendMsg(SendType::TryUnLockItem, {refShop.ItemId});
    return UnLockItemResult::Success;
}

std::string ShopItemInfo::GetDesc() const {
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return refShop.Desc;
        case UnLockType::Gold:
            return FormatPlaceholders(refShop.Desc, {std::to_string(refShop.Param)});
        case UnLockType::Task: {
            const RefTask* task = RefTask::GetRef(refShop.Param);
            // A task id without a row shows a goal of 0.
            return FormatPlaceholders(refShop.Desc, {std::to_string(task ? task->Condition : 0)});
        }
    }
    LogUndefinedType(refShop.UnLockType);
    return {};
}

std::string ShopItemInfo::GetProgress() const {
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return {};
        case UnLockType::Gold:
            // The colour comes from CanUnLock rather than a comparison of its own, so it agrees
            // with what the unlock button will allow.
            return FormatPlaceholders(CanUnLock() ? GREEN_PROGRESS : RED_PROGRESS,
                                      {Util::ArgText(CurrencyMgr::Instance().Gold()), std::to_string(refShop.Param)});
        case UnLockType::Task: {
            const TaskInfo* task = TaskMgr::Instance().GetTaskInfo(refShop.Param);
            if (!task) {
                engine::Log::Error("taskinfo is null:" + std::to_string(refShop.Param));
                return {};
            }
            return FormatPlaceholders(CanUnLock() ? GREEN_PROGRESS : RED_PROGRESS,
                                      {std::to_string(task->CurValue()), std::to_string(task->refTask.Condition)});
        }
    }
    LogUndefinedType(refShop.UnLockType);
    return {};
}

void ShopMgr::Init() {
    // Ends the life of the old entries, so pointers from GetItemInfo or held by views must be
    // fetched again after this.
    itemInfoList.clear();
    itemInfoList.reserve(RefShop::cacheMap.Count());
    for (const auto& [id, row] : RefShop::cacheMap) itemInfoList.emplace_back(*row);
    Send::RegisterMsg(SendType::TryUnLockItem, BroadcastCallBack(this, &ShopMgr::OnUnLockItem));
    Send::RegisterMsg(SendType::TaskComplete, BroadcastCallBack(this, &ShopMgr::OnTaskComplete));
}

void ShopMgr::Clear() {
    Send::UnregisterMsg(SendType::TryUnLockItem, BroadcastCallBack(this, &ShopMgr::OnUnLockItem));
    Send::UnregisterMsg(SendType::TaskComplete, BroadcastCallBack(this, &ShopMgr::OnTaskComplete));
}

int ShopMgr::UseItemId() const {
    return LocalSave::GetInt(USE_ITEM_ID, 0);
}

// The id is saved before the loop because Refresh reads it, and the message goes last so that
// listeners find the new states. Whether the item is unlocked is for the caller to check.
void ShopMgr::SetUseItemId(int value) {
    LocalSave::SetInt(USE_ITEM_ID, value);
    for (ShopItemInfo& item : itemInfoList) item.Refresh();
    Send::SendMsg(SendType::UseItemChange, {value});
}

void ShopMgr::OnUnLockItem(Payload& payload) {
    TryUnLockItem(payload.at(0).As<int>());
}

void ShopMgr::TryUnLockItem(int itemId) {
    ShopItemInfo* item = GetItemInfo(itemId);
    if (!item) {
        engine::Log::Error("iteminfo is null:" + std::to_string(itemId));
        return;
    }
    // Checked again because the request can come from the bus, not just from an item that has
    // tested itself.
    if (!item->CanUnLock()) {
        engine::Log::Error("Condition is Fail:" + std::to_string(itemId));
        return;
    }
    item->UnLock();
}

ShopItemInfo* ShopMgr::GetItemInfo(int itemId) {
    for (ShopItemInfo& item : itemInfoList)
        if (item.refShop.ItemId == itemId) return &item;
    return nullptr;
}

// Skips CanUnLock, since the completion is itself the condition. Several items may share one task.
void ShopMgr::OnTaskComplete(Payload& payload) {
    const int taskId = payload.at(0).As<int>();
    for (ShopItemInfo& item : itemInfoList)
        if (item.refShop.UnLockType == UnLockType::Task && item.refShop.Param == taskId) item.UnLock();
}

}  // namespace winery
