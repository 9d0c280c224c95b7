// Shop items unlock at a cash threshold without paying, when their task completes, or
// freely; unlocked items can be chosen, and the window reuses its entries.
#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "model/CurrencyMgr.h"
#include "progression/ProgressionWorld.h"
#include "progression/ShopMgr.h"
#include "progression/ShopWindow.h"
#include "progression/TaskMgr.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

// Leaves the managers unstarted after SetUp, because each test first writes its own rows and saved
// values. Start must come after those, as the managers build their items and tasks from them.
class ShopTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
    }
    // The start-up order: balances, shop, tasks.
    void Start() {
        CurrencyMgr::Instance().Init();
        ShopMgr::Instance().Init();
        TaskMgr::Instance().Init();
    }
    ShopItemInfo& Item(int id) {
        ShopItemInfo* item = ShopMgr::Instance().GetItemInfo(id);
        EXPECT_NE(item, nullptr);
        return *item;
    }
    ShopWindow* OpenShop() {
        // Lets half a second of game time pass after opening, so tests read the window once it has
        // settled.
        WindowMgr::Instance().OpenWindow<ShopWindow>();
        Advance(0.5);
        return ShopWindow::Instance();
    }
};

TEST_F(ShopTest, GoldItemUnlocksAtItsThresholdWithoutPaying) {
    AddShopRow(2, UnLockType::Gold, 1000, "Reach {0} cash");
    Start();
    // One short of the threshold, to pin the boundary together with the exact 1000 further down.
    CurrencyMgr::Instance().SetGold(999);
    ShopItemInfo& item = Item(2);
    EXPECT_FALSE(item.CanUnLock());
    // Only the current amount is coloured: red while it falls short, green once it reaches the
    // threshold.
    EXPECT_EQ(item.GetProgress(), "<color=#FF0000>999</color>/1000");
    EXPECT_EQ(item.GetDesc(), "Reach 1000 cash");
    EXPECT_EQ(item.TryUnLockItem(), UnLockItemResult::Fail);
    // The manager logs a refusal with the item's id, while the direct call on the item just
    // returns Fail. That is why the message is counted once after two attempts.
    ShopMgr::Instance().TryUnLockItem(2);
    EXPECT_EQ(Logs().Count("Condition is Fail:2"), 1u);
    EXPECT_EQ(item.itemState, ShopItemState::Lock);
    EXPECT_FALSE(LocalSave::HasKey("UnLockItemId2"));

    // Reaching the threshold exactly is enough. The balance is still 1000 after the unlock, since
    // the gold is a condition and not a price.
    CurrencyMgr::Instance().SetGold(1000);
    EXPECT_EQ(item.GetProgress(), "<color=#00FF00>1000</color>/1000");
    MsgRecorder bus({SendType::UnLockItemSuccess});
    EXPECT_EQ(item.TryUnLockItem(), UnLockItemResult::Success);
    EXPECT_EQ(item.itemState, ShopItemState::CanUse);
    EXPECT_EQ(LocalSave::GetInt("UnLockItemId2", 0), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1000);
    EXPECT_EQ(bus.heard, (std::vector<BusMsg>{{SendType::UnLockItemSuccess, "CanUse"}}));
    EXPECT_EQ(item.TryUnLockItem(), UnLockItemResult::Unlocked);

    // The unlock is kept across a restart even when the cash is gone.
    CurrencyMgr::Instance().SetGold(0);
    // Running Init again reads the items back from the store. With 0 gold the condition no longer
    // holds, so CanUse can come only from the saved UnLockItemId2.
    ShopMgr::Instance().Init();
    EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);
}

TEST_F(ShopTest, TaskItemUnlocksWhenItsTaskCompletesAndAgainOnARepeat) {
    // For a Task item the parameter is a task id, not an amount: item 4 waits for task 1. Its
    // description and progress use that task's condition, so "{0}" becomes 3 rather than 1.
    AddShopRow(4, UnLockType::Task, 1, "Sign in on {0} days");
    AddShopRow(5, UnLockType::Task, 2);
    AddTaskRow(1, TaskType::SignInDay, 3);
    AddTaskRow(2, TaskType::BestScore, 100);
    Start();
    EXPECT_EQ(Item(4).GetDesc(), "Sign in on 3 days");
    TaskMgr::Instance().TaskValueChange(TaskType::SignInDay, 2);
    EXPECT_EQ(Item(4).GetProgress(), "<color=#FF0000>2</color>/3");
    EXPECT_EQ(Item(4).TryUnLockItem(), UnLockItemResult::Fail);

    MsgRecorder bus({SendType::UnLockItemSuccess});
    // Nobody asks the shop to unlock anything here: reaching 3 completes task 1, and that
    // completion unlocks item 4. Item 5 waits for task 2 and stays locked.
    TaskMgr::Instance().TaskValueChange(TaskType::SignInDay, 3);
    EXPECT_EQ(Item(4).itemState, ShopItemState::CanUse);
    EXPECT_EQ(LocalSave::GetInt("UnLockItemId4", 0), 1);
    EXPECT_EQ(Item(5).itemState, ShopItemState::Lock);
    EXPECT_EQ(Item(4).GetProgress(), "<color=#00FF00>3</color>/3");

    // Repeats the completion message by hand, with the task id as payload. The item that is
    // already unlocked announces itself a second time, but its state does not change.
    Send::SendMsg(SendType::TaskComplete, {1});
    EXPECT_EQ(bus.heard,
              (std::vector<BusMsg>{{SendType::UnLockItemSuccess, "CanUse"}, {SendType::UnLockItemSuccess, "CanUse"}}));
    EXPECT_EQ(Item(4).itemState, ShopItemState::CanUse);
}

TEST_F(ShopTest, TaskCompletedBeforeTheShopsStartIsStillUnlocked) {
    AddShopRow(4, UnLockType::Task, 1);
    AddTaskRow(1, TaskType::SignInDay, 3);
    // The count is in the store before any manager starts, and no value change follows, so
    // start-up alone has to notice the finished task and unlock the item.
    LocalSave::SetInt("SignInDay", 3);
    Start();
    EXPECT_EQ(Item(4).itemState, ShopItemState::CanUse);
}

TEST_F(ShopTest, MissingItemsAndTasksAreReportedAndChangeNothing) {
    // Task 9 has no row, so the item exists but its condition can never be looked up.
    AddShopRow(4, UnLockType::Task, 9);
    Start();
    ShopMgr::Instance().TryUnLockItem(99);
    EXPECT_EQ(Item(4).GetProgress(), "");
    EXPECT_FALSE(Item(4).CanUnLock());
    // The errors follow the calls: one for the unknown item 99, then one each from GetProgress and
    // CanUnLock. A missing task gives empty progress and a refusal instead of a crash.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"iteminfo is null:99", "taskinfo is null:9", "taskinfo is null:9"}));
    EXPECT_EQ(Item(4).itemState, ShopItemState::Lock);
}

TEST_F(ShopTest, ChoosingAnUnlockedEntryStoresItAndMovesTheInUseMark) {
    AddShopRow(0, UnLockType::None, 0, "The family cask");
    AddShopRow(1, UnLockType::None, 0);
    AddShopRow(2, UnLockType::Gold, 1000);
    Start();
    // An item of type None still starts locked. Unlocking it before the window opens gives the
    // test one entry that can be chosen, next to the default item 0 and the locked item 2.
    Item(1).UnLock();
    EXPECT_EQ(Item(0).itemState, ShopItemState::InUse) << "nothing chosen yet: item 0 is in use";
    ShopWindow* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->itemProxyList.size(), 3u);
    ShopItemView& first = *shop->itemProxyList[0];
    ShopItemView& second = *shop->itemProxyList[1];
    ShopItemView& locked = *shop->itemProxyList[2];
    ASSERT_NE(first.imgInUse, nullptr);
    EXPECT_TRUE(first.imgInUse->ActiveSelf());
    EXPECT_FALSE(second.imgLock->ActiveSelf());
    EXPECT_TRUE(locked.imgLock->ActiveSelf());
    EXPECT_EQ(first.txtDesc->GetText(), "The family cask");
    ASSERT_NE(second.imgIcon, nullptr);
    EXPECT_NE(first.imgIcon->sprite, second.imgIcon->sprite) << "each item has its own look";
    EXPECT_EQ(first.imgIcon->sprite, "Atlas/UI/Icon_barrel");

    MsgRecorder bus({SendType::UseItemChange});
    // One click has to do four things: store the id, send UseItemChange with it, change the states
    // of both items, and move the mark in the open window.
    ASSERT_TRUE(second.btnClick->Click());
    EXPECT_EQ(LocalSave::GetInt("UseItemID", -1), 1);
    EXPECT_EQ(bus.heard, (std::vector<BusMsg>{{SendType::UseItemChange, "1"}}));
    EXPECT_EQ(Item(1).itemState, ShopItemState::InUse);
    // Item 0 was in use only as the default choice. Once the choice moves away, it falls back to
    // its own unlock state, and no unlock was ever saved for it.
    EXPECT_EQ(Item(0).itemState, ShopItemState::Lock) << "item 0 was never unlocked";
    EXPECT_TRUE(second.imgInUse->ActiveSelf());
    EXPECT_FALSE(first.imgInUse->ActiveSelf());

    // The item in use and a locked item do not change the choice; the locked one shows its
    // condition.
    ASSERT_TRUE(second.btnClick->Click());
    ASSERT_TRUE(locked.btnClick->Click());
    // Still the single message from the first choice, so neither of these two clicks sent another.
    EXPECT_EQ(bus.heard.size(), 1u);
    EXPECT_EQ(LocalSave::GetInt("UseItemID", -1), 1);
    ItemInfoView* info = shop->itemInfoView.get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->go->ActiveSelf());
    EXPECT_EQ(info->txtProgress->GetText(), "<color=#FF0000>0</color>/1000");
    EXPECT_TRUE(info->btnUnLock->gameObject()->ActiveSelf());

    // Unlocking from the panel closes it and the entry loses its lock mark.
    CurrencyMgr::Instance().SetGold(1000);
    ASSERT_TRUE(info->btnUnLock->Click());
    EXPECT_FALSE(info->go->ActiveSelf());
    EXPECT_FALSE(locked.imgLock->ActiveSelf());
    // CanUse rather than InUse: unlocking an item does not choose it.
    EXPECT_EQ(Item(2).itemState, ShopItemState::CanUse);
}

TEST_F(ShopTest, AShorterListHidesTheSpareEntriesAndKeepsThem) {
    for (int id = 1; id <= 8; ++id) AddShopRow(id, UnLockType::None, 0);
    Start();
    ShopWindow* shop = OpenShop();
    ASSERT_EQ(shop->itemProxyList.size(), 8u);
    std::vector<engine::GameObject*> entries;
    // Keeps the object behind each entry, so the second opening can be compared by identity and
    // not just by count.
    for (const auto& view : shop->itemProxyList) entries.push_back(view->itemGo);
    WindowMgr::Instance().CloseWindow<ShopWindow>();
    Advance(0.5);

    RefShop::cacheMap.Clear();
    for (int id = 1; id <= 5; ++id) AddShopRow(id, UnLockType::None, 0);
    // Rebuilds the shop from five rows while the window is closed, so the next opening has fewer
    // items than entries.
    ShopMgr::Instance().Init();
    OpenShop();
    // The pointer from the first opening still serves: closing keeps the window and its entries,
    // and the list does not shrink to five.
    ASSERT_EQ(shop->itemProxyList.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(shop->itemProxyList[i]->itemGo, entries[i]) << "entry " << i << " was rebuilt";
        EXPECT_EQ(entries[i]->ActiveSelf(), i < 5) << "entry " << i;
        // A spare entry must also let go of its item, otherwise it would still refer to one from
        // the earlier list of eight.
        EXPECT_EQ(shop->itemProxyList[i]->shopItemInfo != nullptr, i < 5);
    }
    // New entries created on reopening would push this count above nine, even if the list itself
    // still held eight.
    EXPECT_EQ(shop->transListParent->Children().size(), 9u) << "the hidden template and eight entries";
}

}  // namespace
}  // namespace winery::test
