/*
 * Checks the cash, diamond, experience and score balances through three outlets: the value in
 * memory, the text or number in the local save, and the messages sent on the bus. A test first
 * sets the save or the starting value, then attaches a recorder, then makes the change, so the
 * recorder holds just the messages of that change. Tables of cases reset the world between rows
 * because the managers are shared singletons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/ScoreMgr.h"
#include "refdata/TaskType.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

// Records every message it hears, with its payload.
struct BusRecorder {
    // One list for all types, so the order between different messages can be checked too. The
    // payload is copied while the message is being delivered.
    std::vector<std::pair<SendType, Payload>> heard;
    // The callbacks capture this, so the recorder must stay alive and in place while messages can
    // still reach it.
    void Listen(std::initializer_list<SendType> types) {
        for (SendType t : types)
            Send::RegisterMsg(t, BroadcastCallBack(this, std::string("on") + EnumName(t),
                                                   [this, t](Payload& p) { heard.emplace_back(t, p); }));
    }
};

class BalancesTest : public test::WorldTest {};

TEST_F(BalancesTest, FreshStartHasDefaultBalances) {
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_EQ(GradeMgr::Instance().CurGrade(), 1);
    EXPECT_EQ(GradeMgr::Instance().MaxExp(), 200);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), 0);
    EXPECT_EQ(ScoreMgr::Instance().BestScore(), 0);
}

TEST_F(BalancesTest, CashRoundsHalfToEvenAndAnnouncesTheRequestedDifference) {
    struct Case {
        double start, add, expected;
        const char* saved;
    };
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. A balance may fall below zero,
    // 1e20 is saved in full digits although it exceeds a 64-bit integer, and -0.4 is saved as 0
    // without a minus sign.
    const std::vector<Case> cases = {
        {10, 0.4, 10, "10"}, {0, 2.5, 2, "2"},     {0, 3.5, 4, "4"},         {0, -2.5, -2, "-2"},
        {5, -7, -2, "-2"},   {0, 1e20, 1e20, "100000000000000000000"}, {-0.4, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        test::ResetWorld();
        CurrencyMgr& cash = CurrencyMgr::Instance();
        cash.SetGold(c.start);
        BusRecorder bus;
        bus.Listen({SendType::GoldChange});
        cash.AddCoin(c.add);
        EXPECT_EQ(cash.Gold(), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(LocalSave::GetString("Gold", "?"), c.saved) << c.start << " + " << c.add;
        ASSERT_EQ(bus.heard.size(), 1u);
        // The first value is the amount asked for, not the actual movement: adding 0.4 to 10
        // announces 0.4 although the balance stays at 10. The second is the rounded balance.
        EXPECT_NEAR(bus.heard[0].second.at(0).As<double>(), c.add, 1e-9);
        EXPECT_EQ(bus.heard[0].second.at(1).As<double>(), c.expected);
    }
}

TEST_F(BalancesTest, StoredBalancesReloadAndBadTextReadsAsZero) {
    LocalSave::SetString("Gold", "1234");
    // The whole text has to be a number; the leading 12 is not used, and the balance reads 0 with
    // a warning.
    LocalSave::SetString("Diamond", "12abc");
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1234);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0);
    EXPECT_TRUE(Logs().ContainsFragment("Diamond"));
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(BalancesTest, NonFiniteCashIsRefusedAndTheBalanceKept) {
    CurrencyMgr& cash = CurrencyMgr::Instance();
    cash.SetGold(50);
    BusRecorder bus;
    bus.Listen({SendType::GoldChange});
    cash.AddCoin(std::numeric_limits<double>::quiet_NaN());
    cash.SetGold(std::numeric_limits<double>::infinity());
    EXPECT_EQ(cash.Gold(), 50);
    EXPECT_EQ(LocalSave::GetString("Gold", "?"), "50");
    EXPECT_TRUE(bus.heard.empty());
    // One error for the NaN and one for the infinity; memory, save and bus stay untouched.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error).size(), 2u);
}

TEST_F(BalancesTest, DiamondsSaveAndAnnounceWithAnEmptyPayload) {
    BusRecorder bus;
    // Listening to gold as well shows that a diamond change does not announce itself as a cash
    // change.
    bus.Listen({SendType::DiamondChange, SendType::GoldChange});
    CurrencyMgr::Instance().AddDiamond(7.5);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 8);
    EXPECT_EQ(LocalSave::GetString("Diamond", "?"), "8");
    ASSERT_EQ(bus.heard.size(), 1u);
    EXPECT_EQ(bus.heard[0].first, SendType::DiamondChange);
    EXPECT_TRUE(bus.heard[0].second.empty());
}

TEST_F(BalancesTest, ExperienceGainsAtMostOneGradePerWrite) {
    struct Case {
        int exp, grade, left, maxExp;
    };
    // Grade 1 needs 200. Writing 250 leaves 50 in grade 2. Writing 1000 leaves 800, which stays
    // although it exceeds the next limit of 300, since a write raises one grade at most. Exactly
    // 200 is enough and leaves 0.
    for (const Case c : {Case{250, 2, 50, 300}, Case{1000, 2, 800, 300}, Case{199, 1, 199, 200}, Case{200, 2, 0, 300}}) {
        test::ResetWorld();
        GradeMgr& g = GradeMgr::Instance();
        g.Init();
        BusRecorder bus;
        bus.Listen({SendType::GradeChange, SendType::ExpChange});
        g.SetCurExp(c.exp);
        EXPECT_EQ(g.CurGrade(), c.grade) << c.exp;
        EXPECT_EQ(g.CurExp(), c.left) << c.exp;
        EXPECT_EQ(g.MaxExp(), c.maxExp) << c.exp;
        const bool graded = c.grade == 2;
        ASSERT_EQ(bus.heard.size(), graded ? 2u : 1u);
        if (graded) {
            // The grade message must come before the experience message, which already carries the
            // new limit.
            EXPECT_EQ(bus.heard[0].first, SendType::GradeChange);
            EXPECT_EQ(bus.heard[0].second, (Payload{1, 2}));
            EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
        }
        EXPECT_EQ(bus.heard.back().first, SendType::ExpChange);
        // The first value is the amount before the grade's cost is taken off: for 250 the payload
        // is 250, 50, 300.
        EXPECT_EQ(bus.heard.back().second, (Payload{c.exp, c.left, c.maxExp}));
    }
}

TEST_F(BalancesTest, OnExpAddReadsItsAmountFromThePayload) {
    GradeMgr::Instance().Init();
    Payload p{30};
    GradeMgr::Instance().OnExpAdd(p);
    // The same payload is used twice: the amount adds up, 30 + 30, and reading it does not consume
    // it.
    GradeMgr::Instance().OnExpAdd(p);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), 60);
}

TEST_F(BalancesTest, ANewBestScoreIsSavedAndAnnouncedBeforeTheScore) {
    // Must be stored before Init, which reads the best score that later scores have to beat.
    LocalSave::SetInt("BestScore", 7);
    ScoreMgr& s = ScoreMgr::Instance();
    s.Init();
    BusRecorder bus;
    bus.Listen({SendType::ScoreChange, SendType::TaskValueChange});

    s.SetScore(5);
    ASSERT_EQ(bus.heard.size(), 1u);
    EXPECT_EQ(bus.heard[0].first, SendType::ScoreChange);
    EXPECT_EQ(bus.heard[0].second, (Payload{5, 5}));

    bus.heard.clear();
    // 9 beats the stored 7, so the task message is sent first; the score message then carries the
    // change 9 - 5 = 4 and the new score.
    s.SetScore(9);
    ASSERT_EQ(bus.heard.size(), 2u);
    EXPECT_EQ(bus.heard[0].first, SendType::TaskValueChange);
    EXPECT_EQ(bus.heard[0].second.at(0).As<TaskType>(), TaskType::BestScore);
    EXPECT_EQ(bus.heard[1].second, (Payload{4, 9}));
    EXPECT_EQ(LocalSave::GetInt(TaskType::BestScore, 0), 9);
    EXPECT_EQ(s.BestScore(), 9);
}

}  // namespace
}  // namespace winery
