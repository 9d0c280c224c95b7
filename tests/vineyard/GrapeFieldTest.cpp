/*
 * Runs the vineyard through picking, regrowth, restarts and upgrades. A ripe vine is claimed by a
 * worker, becomes Growing when harvested and ripens again 45 seconds later, on a check made by its
 * view. The due second is written to LocalSave under the vine's key, so a restarted game picks up
 * the remaining time. Workers fill their baskets to four, take a queue slot and wait for a truck.
 * Tests that need a prepared store reset the scene and statics, write the store, and only then
 * call Boot().
 */
#include "vineyard/GrapeField.h"

#include <gtest/gtest.h>

#include <set>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/resources/TempResourceRoot.h"
#include "vineyard/GrapeView.h"
#include "vineyard/VineyardWorld.h"

namespace winery {
namespace {

using test::VineyardWorld;

class GrapeFieldTest : public VineyardWorld {};

TEST_F(GrapeFieldTest, FreshStoreBuildsARipeVineyardWithThreeWorkersAtTheFirstSlots) {
    GrapeField* field = Field();
    ASSERT_NE(field, nullptr);
    ASSERT_GE(field->groupList.size(), 2u);
    ASSERT_GE(field->workerQueueList.size(), 4u);
    EXPECT_EQ(CountVines(GrapeState::Harvestable), static_cast<int>(Vines().size()));
    for (const GrapeInfo* v : Vines()) EXPECT_EQ(v->view.Get()->State(), GrapeState::Harvestable);
    ASSERT_EQ(field->workersList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Worker(i)->index, i);
        EXPECT_EQ(Worker(i)->transform().Position(), field->workerQueueList[static_cast<std::size_t>(i)]->pos);
        EXPECT_EQ(Worker(i)->maxGrapeCount, 4);
    }
    EXPECT_EQ(field->GetFirstWorker(), Worker(0));
    // The key text is part of the save format: if it changed, due times already stored would no
    // longer be found.
    EXPECT_EQ(Vines()[5]->saveKey, "0_1_NextHarvestTime_1");
}

TEST_F(GrapeFieldTest, WithinAMinuteEveryWorkerPicksAVineThatRegrowsFor45Seconds) {
    const std::int64_t start = Now();
    ASSERT_TRUE(StepUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                if (Worker(i)->CurWorkerGrapeCount() == 0) return false;
            return true;
        },
        60));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Worker(i)->CurWorkerGrapeCount(), 4) << i;
        // The default of -1 tells a count that was not saved from a real one.
        EXPECT_EQ(LocalSave::GetInt(Format("0_{0}_CurWorkerGrape", i), -1), 4) << i;
    }
    std::vector<GrapeInfo*> picked;
    for (GrapeInfo* v : Vines())
        if (v->state == GrapeState::Growing) picked.push_back(v);
    ASSERT_EQ(picked.size(), 3u);
    for (const GrapeInfo* v : picked) {
        const std::int64_t due = v->NextHarvestTime();
        EXPECT_EQ(LocalSave::GetString(v->saveKey, ""), ToText(due));
        // The picks end some time after the start, so the due time lies beyond start + 45. It
        // cannot exceed Now() + 45, because no pick lies in the future.
        EXPECT_GT(due, start + 45);
        EXPECT_LE(due, Now() + 45);
        EXPECT_GE(due, Now() + 45 - 2);  // the three picks end within a couple of seconds
        EXPECT_EQ(v->view.Get()->State(), GrapeState::Growing);
    }
    // Each ripens on the view's check at its due second: not before, and within the second after.
    std::vector<std::int64_t> dues;
    for (const GrapeInfo* v : picked) dues.push_back(v->NextHarvestTime());
    // These 3000 frames have to outlast the regrowth, since the checks after the loop expect the
    // picked vines to have ripened.
    for (int frame = 0; frame < 60 * 50; ++frame) {
        for (std::size_t k = 0; k < picked.size(); ++k) {
            const bool growing = picked[k]->state == GrapeState::Growing;
            if (Now() < dues[k]) {
                EXPECT_TRUE(growing);
            }
            // Nothing is asserted between the due second and the one after it. With a due time of
            // 100, the vine must grow through 99, may be in either state at 100 and 101, and must
            // have ripened by 102.
            if (Now() > dues[k] + 1) {
                EXPECT_FALSE(growing);
            }
            if (!growing) {
                EXPECT_EQ(picked[k]->NextHarvestTime(), 0);
            }
        }
        Step();
    }
    for (const GrapeInfo* v : picked) {
        // The state is compared with Growing and not with Harvestable, because a ripened vine may
        // already have been claimed again.
        EXPECT_NE(v->state, GrapeState::Growing);
        EXPECT_EQ(LocalSave::GetString(v->saveKey, ""), "0");
    }
}

TEST_F(GrapeFieldTest, FullBasketsTakeTheFirstFreeSlotsAndWaitThere) {
    // GetQueue() returns the first free slot, so getting slot 3 means that slots 0 to 2 are taken.
    // The second wait is still needed for the workers to reach the WaitTruck state.
    ASSERT_TRUE(StepUntil([&] { return Field()->GetQueue() == Field()->workerQueueList[3].get(); }, 90));
    ASSERT_TRUE(StepUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                if (Worker(i)->State() != WorkerState::WaitTruck) return false;
            return true;
        },
        60));
    // No truck comes: they keep waiting, baskets full.
    Advance(20);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Worker(i)->State(), WorkerState::WaitTruck);
        EXPECT_EQ(Worker(i)->CurWorkerGrapeCount(), 4);
        EXPECT_EQ(Field()->workerQueueList[static_cast<std::size_t>(i)]->worker, Worker(i));
    }
}

TEST_F(GrapeFieldTest, AHarvestedVineRipensOnTheCheckAtItsDueSecond) {
    // Claims start from the first group, so the last vine is the least likely to be taken by a
    // worker during the test.
    GrapeInfo* vine = Vines().back();
    vine->Harvest();
    const std::int64_t due = Now() + 45;
    EXPECT_EQ(vine->NextHarvestTime(), due);
    EXPECT_EQ(LocalSave::GetString(vine->saveKey, ""), ToText(due));
    // The view hid the bunches at once.
    for (const GrapeItemView* item : vine->view.Get()->grapeList) EXPECT_FALSE(item->gameObject()->ActiveSelf());
    while (Now() < due) {
        ASSERT_EQ(vine->state, GrapeState::Growing) << Now() - due;
        Step();
    }
    // The check may come up to a second after the due time, and the extra 0.05 s leaves room for a
    // few frames.
    ASSERT_TRUE(StepUntil([&] { return vine->state != GrapeState::Growing; }, 1.05));
    EXPECT_LE(Now(), due + 1);
    EXPECT_EQ(LocalSave::GetString(vine->saveKey, ""), "0");
    EXPECT_EQ(vine->NextHarvestTime(), 0);
}

TEST_F(GrapeFieldTest, RestartTenSecondsAfterAHarvestKeepsTheRemainingTime) {
    Vines()[0]->Harvest();
    const std::int64_t due = Now() + 45;
    Restart(10);
    GrapeInfo* vine = Vines()[0];
    EXPECT_EQ(vine->state, GrapeState::Growing);
    EXPECT_EQ(vine->NextHarvestTime(), due);
    // Of 45 s, 10 have passed during the restart, which leaves 35. The vine must therefore still
    // grow for the next 33 s and ripen within 4 more, at 37 s at the latest.
    EXPECT_NEAR(static_cast<double>(vine->CheckOffsetTime()), 35, 1);
    EXPECT_FALSE(StepUntil([&] { return vine->state != GrapeState::Growing; }, 33));
    EXPECT_TRUE(StepUntil([&] { return vine->state != GrapeState::Growing; }, 4));
}

TEST_F(GrapeFieldTest, StoredDueTimesAreReadSafely) {
    struct Case {
        std::string stored;
        GrapeState expected;
        std::string savedAfter;
    };
    // The expected texts are computed once before the loop, so the cases saved as oneRegrowth
    // match only while Now() gives the same second at every Boot().
    const std::string ahead = ToText(Now() + 20);
    const std::string oneRegrowth = ToText(Now() + 45);
    // 2920-06-01: a due time left by a clock set centuries ahead.
    const std::string year2920 = "29842790400";
    // Text that is not a whole number, is empty or does not fit 64 bits makes the vine ripe and is
    // saved as "0", as does a time already past. A time up to 45 s ahead is kept as it is. From 46
    // s on it is replaced by Now() + 45, and this holds up to 9223372036854775807, the largest
    // signed 64-bit value.
    const std::vector<Case> cases = {
        {"abc", GrapeState::Harvestable, "0"},
        {"12x", GrapeState::Harvestable, "0"},
        {"", GrapeState::Harvestable, "0"},
        {"99999999999999999999", GrapeState::Harvestable, "0"},
        {ToText(Now() - 5), GrapeState::Harvestable, "0"},
        {ahead, GrapeState::Growing, ahead},
        {oneRegrowth, GrapeState::Growing, oneRegrowth},
        // A clock set back (or one that ran ahead) leaves a due time further ahead than one
        // regrowth: the vine regrows once from now.
        {ToText(Now() + 46), GrapeState::Growing, oneRegrowth},
        {ToText(Now() + 86400), GrapeState::Growing, oneRegrowth},
        {year2920, GrapeState::Growing, oneRegrowth},
        {"9223372036854775807", GrapeState::Growing, oneRegrowth},
    };
    for (const Case& c : cases) {
        engine::Scene::ResetActive();
        ResetAllStatics();
        // The stored value must be in place before Boot(), which builds the vines from it.
        LocalSave::SetString("0_0_NextHarvestTime_0", c.stored);
        Boot();
        EXPECT_EQ(Vines()[0]->state, c.expected) << c.stored;
        EXPECT_EQ(LocalSave::GetString("0_0_NextHarvestTime_0", "?"), c.savedAfter) << c.stored;
    }
    Step(60);
}

TEST_F(GrapeFieldTest, AMissingTemplateLogsAndLeavesNoFieldButTheGameRuns) {
    engine::Scene::ResetActive();
    ResetAllStatics();
    test::TempResourceRoot root;
    // The temporary root gets the upgrade table but no vineyard template, so the field is the part
    // that cannot be built.
    root.Write("refdata/grape.txt",
               "Grape\nIndex\tGrapeDataType\tBaseCost\tDefaultLv\tMaxLv\tIconStr\tDesc\n"
               "1\tWorkerCount\t1000\t1\t5\ti\td\n");
    Boot();
    EXPECT_EQ(Field(), nullptr);
    EXPECT_TRUE(Logs().ContainsFragment("Prefab/Grape/Grape"));
    // The messages, the key and the manual update would normally act on the field, so they must
    // all cope with its absence.
    Send::SendMsg(SendType::CanLoadGrape);
    Send::SendMsg(SendType::GrapeUpgradeEffect);
    engine::Input::InjectKeyDown('g');
    GrapeMgr::Instance()->m_Update();
    Step(120);
}

TEST_F(GrapeFieldTest, ClaimingTakesTheFirstRipeVineOfTheFirstGroupWithRoom) {
    GrapeField* field = Field();
    GrapeGroup& first = *field->groupList[0];
    GrapeGroup& second = *field->groupList[1];
    GrapeInfo* grape = nullptr;
    // The state is set directly and not through Harvest(), so neither the store nor the view
    // changes. Claiming must go by the state alone and skip to the second vine.
    first.infoList[0]->state = GrapeState::Growing;
    ASSERT_TRUE(field->CheckCanUseGrape(grape));
    EXPECT_EQ(grape, first.infoList[1].get());
    EXPECT_EQ(grape->state, GrapeState::Harvesting);
    // Claiming neither counts a worker nor hides the grapes.
    EXPECT_EQ(first.curWorkerCount, 0);
    EXPECT_EQ(grape->view.Get()->State(), GrapeState::Harvestable);

    // Five workers fill a group and send the claim to the next one, while four leave room for one
    // more. Back in the first group the answer is vine 2, because vine 0 is growing and vine 1 was
    // claimed above.
    first.curWorkerCount = 5;
    ASSERT_TRUE(field->CheckCanUseGrape(grape));
    EXPECT_EQ(grape, second.infoList[0].get());
    first.curWorkerCount = 4;
    ASSERT_TRUE(field->CheckCanUseGrape(grape));
    EXPECT_EQ(grape, first.infoList[2].get());

    for (auto& g : field->groupList)
        for (auto& v : g->infoList) v->state = GrapeState::Growing;
    // A failed claim must also clear the output pointer, which still holds the vine from the
    // previous claim.
    EXPECT_FALSE(field->CheckCanUseGrape(grape));
    EXPECT_EQ(grape, nullptr);
}

TEST_F(GrapeFieldTest, QueueSlotsAreHandedOutInSlotOrder) {
    GrapeField* field = Field();
    auto& slots = field->workerQueueList;
    EXPECT_EQ(field->GetQueue(), slots[0].get());
    slots[0]->SetQueue(Worker(0));
    slots[2]->SetQueue(Worker(1));
    // Slots 0 and 2 are occupied, so the gap at 1 is chosen before the free slots behind 2.
    EXPECT_EQ(field->GetQueue(), slots[1].get());
    for (auto& s : slots) s->SetQueue(Worker(2));
    EXPECT_EQ(field->GetQueue(), nullptr);
    slots[3]->Clear();
    EXPECT_EQ(field->GetQueue(), slots[3].get());
}

TEST_F(GrapeFieldTest, MoreWorkersTakeTheNextSlotThenARandomOne) {
    GrapeField* field = Field();
    CurrencyMgr::Instance().SetGold(100000);
    GrapeData* count = field->GetData(GrapeDataType::WorkerCount);
    count->LvUp(false);
    ASSERT_EQ(field->workersList.size(), 4u);
    EXPECT_EQ(Worker(3)->transform().Position(), field->workerQueueList[3]->pos);
    count->LvUp(false);
    ASSERT_EQ(field->workersList.size(), 5u);
    // The fifth worker's slot is random, so its position only has to match one of the slots.
    bool atASlot = false;
    for (auto& s : field->workerQueueList) atASlot |= Worker(4)->transform().Position() == s->pos;
    EXPECT_TRUE(atASlot);
    std::set<std::string> names;
    for (const auto& w : field->workersList) names.insert(w->gameObject()->Name());
    for (const std::string& n : names)
        EXPECT_TRUE(n == "Worker_1(Clone)" || n == "Worker_2(Clone)" || n == "Worker_3(Clone)") << n;
}

TEST_F(GrapeFieldTest, InADeveloperRunTheGKeyStartsEveryVineRegrowingAndPickersStillFinish) {
    GrapeMgr::SetCheatKey(true);
    Advance(10);  // the workers are on their way or picking
    engine::Input::InjectKeyDown('g');
    Step();  // the input phase applies the key
    GrapeMgr::Instance()->m_Update();
    // The key also turns vines that a worker has already claimed to Growing, so the count covers
    // the whole field.
    EXPECT_EQ(CountVines(GrapeState::Growing), static_cast<int>(Vines().size()));
    // 30 s is shorter than the 45 s regrowth, so no vine ripens in the meantime. Full baskets can
    // only come from vines claimed before the key was pressed.
    Advance(30);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Worker(i)->CurWorkerGrapeCount(), 4) << i;
}

TEST_F(GrapeFieldTest, InAPlayersRunTheGKeyDoesNothing) {
    ASSERT_FALSE(GrapeMgr::CheatKey());
    for (int i = 0; i < 3; ++i) {
        engine::Input::InjectKeyDown('g');
        Step();
        GrapeMgr::Instance()->m_Update();
    }
    EXPECT_EQ(CountVines(GrapeState::Growing), 0);
    // Workers go on claiming during these frames, so untouched and claimed vines are added up to
    // account for the whole field.
    EXPECT_EQ(CountVines(GrapeState::Harvestable) + CountVines(GrapeState::Harvesting),
              static_cast<int>(Vines().size()));
}

TEST_F(GrapeFieldTest, TheUpgradeEffectMessagePlaysTheFieldEffect) {
    engine::ParticleSystem* ps = Field()->psUpgrade.Get();
    ASSERT_NE(ps, nullptr);
    // The effect must be idle first, otherwise the check after the message would prove nothing.
    EXPECT_FALSE(ps->IsPlaying());
    Send::SendMsg(SendType::GrapeUpgradeEffect);
    EXPECT_TRUE(ps->IsPlaying());
}

}  // namespace
}  // namespace winery
