/*
 * Flies pooled items along a raised curve to a target and checks when they land and what happens
 * to them then. AddFollow puts a flight into a record of the controller's list, and stepping the
 * world moves the item until its time is up. The item then goes back to the pool, unless an
 * arrival action was given, which runs instead. Finished records stay in the list with inUse
 * cleared, ready for later flights.
 */
#include "vineyard/FollowBezierCtrl.h"

#include <gtest/gtest.h>

#include "core/ObjectPool.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::GameObject;
using engine::Vec3;

class FollowBezierCtrlTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The pool is set up before any test calls Item(), which draws from it.
        ObjectPool::Instance().Init();
        target = GameObject::Create("Box");
        target->transform().SetPosition({4, 1, 2});
    }
    GameObject* Item(Vec3 at) {
        GameObject* item = ObjectPool::Instance().Get("Grape", "GrapeItem", false);
        item->transform().SetPosition(at);
        return item;
    }
    FollowBezierCtrl& Ctrl() { return *FollowBezierCtrl::Instance(); }
    GameObject* target = nullptr;
};

TEST_F(FollowBezierCtrlTest, AFlightLandsOnTheTargetOnTheFrameItsTimeIsUpAndGoesBackToThePool) {
    GameObject* item = Item({0, 0, 0});
    Ctrl().AddFollow(item, target, 0.5f, 0.5f);
    Step(1, 0.01f);
    // It starts where the item was, not one sample along the curve.
    EXPECT_LT(engine::Distance(item->transform().Position(), {0, 0, 0}), 0.15f);
    // The steps add up to 0.25 s here, half of the 0.5 s flight, where the arc should lift the
    // item clearly. The next step brings it to 0.49 s, still flying, and the last 0.01 s completes
    // it.
    Step(1, 0.24f);
    const Vec3 middle = item->transform().Position();
    EXPECT_GT(middle.y, 0.5f);  // raised by the arc
    Step(1, 0.24f);
    EXPECT_TRUE(item->ActiveSelf());
    Step(1, 0.01f);
    EXPECT_FALSE(item->ActiveSelf());
    EXPECT_LT(engine::Distance(item->transform().Position(), target->transform().Position()), 1e-4f);
    EXPECT_EQ(ObjectPool::Instance().poolDic["GrapeItem(Clone)"].size(), 1u);
    EXPECT_FALSE(Ctrl().list[0]->inUse);
}

TEST_F(FollowBezierCtrlTest, RecordsAreReusedInListOrder) {
    Ctrl().AddFollow(Item({0, 0, 0}), target, 0.5f, 0.5f);
    Ctrl().AddFollow(Item({1, 0, 0}), target, 0.5f, 0.25f);
    ASSERT_EQ(Ctrl().list.size(), 2u);
    // 0.3 s is past the second flight's 0.25 s but short of the first one's 0.5 s, so only record
    // 1 becomes free and the next flight must take it.
    Step(1, 0.3f);
    EXPECT_TRUE(Ctrl().list[0]->inUse);
    EXPECT_FALSE(Ctrl().list[1]->inUse);
    Ctrl().AddFollow(Item({2, 0, 0}), target, 0.5f, 0.5f);
    EXPECT_EQ(Ctrl().list.size(), 2u);
    EXPECT_TRUE(Ctrl().list[1]->inUse);
    Step(1, 0.3f);
    Step(1, 0.3f);
    // Both records are free by now, and the first in the list wins.
    Ctrl().AddFollow(Item({3, 0, 0}), target, 0.5f, 0.5f);
    EXPECT_EQ(Ctrl().list.size(), 2u);
    EXPECT_TRUE(Ctrl().list[0]->inUse);
}

TEST_F(FollowBezierCtrlTest, AFlightWithoutTimeNeverMovesAndNeverReturns) {
    GameObject* item = Item({1, 2, 3});
    Ctrl().AddFollow(item, target, 0.5f, 0);
    Step(10);
    EXPECT_EQ(item->transform().Position(), Vec3(1, 2, 3));
    EXPECT_TRUE(item->ActiveSelf());
    // With a time of 0 the record is free again, yet the item is neither moved nor recycled, so it
    // stays active where it was.
    EXPECT_FALSE(Ctrl().list[0]->inUse);
}

TEST_F(FollowBezierCtrlTest, AnArrivalActionRunsInsteadOfRecycling) {
    GameObject* item = Item({0, 0, 0});
    int landed = 0;
    Ctrl().AddFollow(item, target, 0.5f, 0.2f, [&] {
        // The callback runs while the controller is handling its flights, so adding one here
        // checks that changing the list at that point is harmless.
        ++landed;
        // A new flight from inside the callback takes a record safely.
        Ctrl().AddFollow(Item({0, 0, 0}), target, 0, 0.2f);
    });
    Step(3, 0.1f);
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(item->ActiveSelf());
    Step(3, 0.1f);
    EXPECT_EQ(landed, 1);
    // The finished record must drop its callback, otherwise a later flight reusing it could run
    // the old action.
    EXPECT_FALSE(Ctrl().list[0]->action);
}

}  // namespace
}  // namespace winery
