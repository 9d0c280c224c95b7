// The new vintage in the real game, driven through the automation protocol as a player
// would: the bonus in every kind of pay, when the HUD offers it, what the held confirm keeps
// and what it starts again, and that no clock move around it pays anything extra.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/widgets/UIRoot.h"
#include "model/VintageMgr.h"
#include "rewards/ADUpMgr.h"
#include "screens/VintageHud.h"
#include "support/InProcessGame.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

using nlohmann::json;

constexpr const char* HUD_BUTTON = "Win_BattleWindow/Root/Vintage/btnNewVintage";
constexpr const char* HUD_LABEL = "Win_BattleWindow/Root/Vintage/Label/Text";
constexpr const char* HOLD_BUTTON = "Win_VintageWindow/Root/bg/Btn_Hold";

// Past sales whose bonus is `bonus` (0.5 for +50 %).
double PastSalesFor(double bonus) {
    return bonus * bonus * VintageMgr::BONUS_SCALE;
}

void Put(const std::string& key, const engine::StoredValue& value) {
    engine::KeyValueStore& store = engine::Storage::Current();
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

std::string Whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

class NewVintageTest : public test::InProcessGameTest {
protected:
    engine::KeyValueStore& Store() { return engine::Storage::Current(); }
    // Boots a returning player's game whose earlier vintages sold `pastSales` and this one `sales`.
    void BootWith(double pastSales, double sales, int vintage = 1) {
        Boot();
        if (vintage > 1) Store().SetInt("Vintage", vintage);
        if (pastSales > 0) Store().SetString("VintagePastSales", Whole(pastSales));
        if (sales > 0) Store().SetString("VintageSales", Whole(sales));
    }
    void IntoPlay() { ASSERT_TRUE(Do(R"({"cmd":"advance","seconds":3.5})").value("ok", false)); }
    json State() { return Do(R"({"cmd":"state"})"); }
    bool Shown(const std::string& path) {
        const json a = Do(json({{"cmd", "inspect"}, {"path", path}}).dump());
        return a.value("ok", false) && a.value("active", false);
    }
    // Taps the HUD's button and holds the window's confirm for `seconds`, then lifts the finger.
    json TakeVintage(double seconds = 2.0) {
        const json click = Do(json({{"cmd", "click"}, {"path", HUD_BUTTON}}).dump());
        if (!click.value("ok", false)) return click;
        Do(R"({"cmd":"advance","seconds":0.5})");
        const json down = Do(json({{"cmd", "press"}, {"path", HOLD_BUTTON}, {"down", true}}).dump());
        if (!down.value("ok", false)) return down;
        Do(json({{"cmd", "advance"}, {"seconds", seconds}}).dump());
        Do(R"({"cmd":"press","down":false})");
        return {{"ok", true}};
    }
};

// Every kind of pay grows with the bonus by the same factor: a sale, the income figure the
// helicopter and offline earnings pay from, the helicopter's reward and the offline offer.
TEST_F(NewVintageTest, TheBonusCountsInASaleTheHelicopterAndOfflinePay) {
    struct Pay {
        double sale = 0, income = 0, helicopter = 0, offline = 0;
    };
    const auto measure = [&](double bonus) {
        BootWith(PastSalesFor(bonus), 0, bonus > 0 ? 2 : 1);
        IntoPlay();
        Pay p;
        MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
        group->Gain(3, p.sale);
        p.income = group->GetSecondIncome();
        engine::Random::Seed(5);
        p.helicopter = ADUpMgr::Instance().CountFlyReward();
        Do(R"({"cmd":"focus","value":false})");
        Do(R"({"cmd":"clock","shift":120})");
        Do(R"({"cmd":"focus","value":true})");
        const json offer = State()["offline"]["offer"];
        p.offline = offer.is_object() ? offer.value("reward", 0.0) : 0.0;
        runner.reset();
        session.reset();
        test::ResetWorld();
        return p;
    };
    const Pay plain = measure(0);
    const Pay bonus = measure(0.5);
    const struct {
        const char* what;
        double plain, bonus;
    } cases[] = {{"sale of 3 barrels", plain.sale, bonus.sale},
                 {"income figure", plain.income, bonus.income},
                 {"helicopter", plain.helicopter, bonus.helicopter},
                 {"offline offer", plain.offline, bonus.offline}};
    for (const auto& c : cases) {
        ASSERT_GT(c.plain, 0) << c.what;
        EXPECT_NEAR(c.bonus / c.plain, 1.5, 1e-6) << c.what << ": " << c.plain << " against " << c.bonus;
    }
    // A sale of 3 barrels at the first wine price (10) pays 30, and 45 with +50 %.
    EXPECT_DOUBLE_EQ(plain.sale, 30);
    EXPECT_DOUBLE_EQ(bonus.sale, 45);
}

// The offer shows once a new vintage would raise every sale's pay by 10 %, or once every
// stat is at its maximum, never in the tutorial; and what the HUD shows agrees.
TEST_F(NewVintageTest, TheOfferShowsFromATenPercentGainOrWithEveryStatAtItsMaximum) {
    // With +50 % now, the next vintage must reach +65 %: lifetime sales of 0.65^2 x scale.
    const double past = PastSalesFor(0.5);
    const double needed = PastSalesFor(0.65) - past;
    const struct {
        const char* name;
        double past, sales;
        bool allMax, tutorial;
        const char* offer;
    } cases[] = {
        {"a new estate", 0, 0, false, false, "none"},
        {"just short of +10 %", 0, PastSalesFor(0.1) * 0.99, false, false, "none"},
        {"+10 % in the first vintage", 0, PastSalesFor(0.1) * 1.01, false, false, "gain"},
        {"+50 % now, 9 % more", past, needed * 0.9, false, false, "none"},
        {"+50 % now, 10 % more", past, needed * 1.01, false, false, "gain"},
        {"every stat at its maximum", past, 1000, true, false, "allMax"},
        {"every stat at its maximum, nothing sold", past, 0, true, false, "none"},
        {"in the tutorial", 0, PastSalesFor(1.0), false, true, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(!c.tutorial);
        if (c.past > 0) Store().SetString("VintagePastSales", Whole(c.past));
        if (c.sales > 0) Store().SetString("VintageSales", Whole(c.sales));
        if (c.allMax)
            for (const char* key :
                 {"0_GrapeData_WorkerCount", "0_GrapeData_WorkerSpeed", "0_GrapeData_WorkerCapacity",
                  "0_MachineData_MachineLv", "0_MachineData_ProductSpeed", "0_MachineData_ForkliftCount",
                  "0_MachineData_ForkliftSpeed", "0_MachineData_StationCapacity", "0_MachineData_ForkliftCapacity",
                  "0_TruckData_WinePrice", "0_TruckData_TruckCount", "0_TruckData_TruckSpeed",
                  "0_TruckData_TruckCapacity"})
                Store().SetInt(key, 1000);
        IntoPlay();
        Do(R"({"cmd":"advance","seconds":1})");
        EXPECT_EQ(State()["vintage"]["offer"], c.offer);
        EXPECT_EQ(Shown(HUD_BUTTON), std::string(c.offer) != "none");
        runner.reset();
        session.reset();
        test::ResetWorld();
    }
}

// A tap or a short press never starts a new vintage; only a full hold does. The player's
// finger reaches the HUD's button over the estate and opens the window.
TEST_F(NewVintageTest, OnlyAFullHoldStartsTheNewVintage) {
    BootWith(0, PastSalesFor(0.3));
    IntoPlay();
    ASSERT_TRUE(TapWidget(HUD_BUTTON).value("ok", false));
    Do(R"({"cmd":"advance","seconds":0.5})");
    ASSERT_EQ(State()["openWindows"], json::array({"BattleWindow", "VintageWindow"})) << "a tap opens the window";
    ASSERT_TRUE(TapWidget(HOLD_BUTTON).value("ok", false));
    Do(R"({"cmd":"advance","seconds":2})");
    EXPECT_EQ(State()["vintage"]["count"], 1) << "a tap on the confirm started the vintage";
    Do(R"({"cmd":"click","path":"Win_VintageWindow/Root/bg/Btn_closed"})");
    Do(R"({"cmd":"advance","seconds":1})");
    // What the platform installed stays through the new start: here the renderer's
    // projection that places the world-space name plates.
    engine::WorldToScreen::Set([](engine::Vec3) { return engine::Vec2{12, 34}; });
    ASSERT_TRUE(TakeVintage(1.0).value("ok", false));
    Do(R"({"cmd":"advance","seconds":1})");
    json s = State();
    EXPECT_EQ(s["vintage"]["count"], 1) << "a press of a second started the vintage";
    EXPECT_EQ(s["vintage"]["window"]["held"], 0) << "lifting the finger empties the bar";
    Do(R"({"cmd":"press","path":"Win_VintageWindow/Root/bg/Btn_Hold","down":true})");
    Do(R"({"cmd":"advance","seconds":1.6})");
    s = State();
    EXPECT_EQ(s["vintage"]["count"], 2);
    EXPECT_EQ(s["gameState"], "Loading") << "the estate starts again through the loading screen";
    const engine::Vec2 seen = engine::WorldToScreen::Project({1, 2, 3});
    EXPECT_EQ(seen.x, 12);
    EXPECT_EQ(seen.y, 34);
}

// What a new vintage keeps and what it starts again, key by key in the save, then as the
// player sees it once play has begun again.
TEST_F(NewVintageTest, ANewVintageKeepsTheKeptAndStartsTheEstateAgain) {
    const double past = PastSalesFor(0.2), sales = PastSalesFor(0.6) - past;
    BootWith(past, sales, 2);
    struct Key {
        const char* key;
        engine::StoredValue before;
        engine::StoredValue after;  // what the new vintage writes; `before` when kept
    };
    const std::vector<Key> kept = {
        {"Diamond", std::string("77"), std::string("77")},
        {"TutorialID", 2, 2},
        {"OpenMusic", 0, 0},
        {"OpenVirate", 0, 0},
        {"BatterySaver", 1, 1},
        {"SignInDay", 4, 4},
        {"LastSignedTime", std::string("2026/02/28"), std::string("2026/02/28")},
        {"UnLockItemId2", 1, 1},
        {"UseItemID", 2, 2},
        {"TaskComplete1", 1, 1},
        {"Grade", 6, 6},
        {"BestScore", 40, 40},
        // The game starts again, the application was not launched again.
        {"TarvBundle_AppLaunchCount", 3, 3},
    };
    // The reward on offer is written once play has begun (at the start it would open its window).
    const std::vector<Key> pending = {
        {"OfflinePendingReward", std::string("500"), std::string("0")},
        {"OfflinePendingTime", std::string("120"), std::string("0")},
        {"OfflinePendingAway", std::string("120"), std::string("0")},
    };
    const std::vector<Key> reset = {
        {"0_GrapeData_WorkerCount", 5, 1},
        {"0_GrapeData_WorkerSpeed", 9, 1},
        {"0_GrapeData_WorkerCapacity", 4, 1},
        {"0_MachineData_MachineLv", 2, 1},
        {"0_MachineData_ProductSpeed", 7, 1},
        {"0_MachineData_ForkliftCount", 2, 1},
        {"0_MachineData_ForkliftSpeed", 3, 1},
        {"0_MachineData_StationCapacity", 8, 1},
        {"0_MachineData_ForkliftCapacity", 2, 1},
        {"0_TruckData_WinePrice", 20, 1},
        {"0_TruckData_TruckCount", 2, 1},
        {"0_TruckData_TruckSpeed", 6, 1},
        {"0_TruckData_TruckCapacity", 3, 1},
        {"Gold", std::string("98765"), std::string("0")},
        {"0_CurGrapeCount", 6.5f, 0.0f},
        {"0_CurUnloadGrape", 4, 0},
        {"0_1_CurWineCount", 7, 0},
        {"0_1_CurForkliftWine", 3, 0},
        {"0_4_CurWorkerGrape", 3, 0},
        {"0_1_CurTruckGrape", 9, 0},
        {"MachineUp_ADUpEndTime", std::string("99999999999"), std::string("0")},
        {"DoubleRvTime", std::string("99999999999"), std::string("0")},
        {"0_SecondIncome", std::string("250 300"), std::string("0 0")},
    };
    for (const auto& list : {kept, reset})
        for (const Key& k : list) Put(k.key, k.before);
    IntoPlay();
    for (const Key& k : pending) Put(k.key, k.before);
    ASSERT_EQ(State()["vintage"]["offer"], "gain");
    // Vines harvested in this vintage regrow on the clock; the next one finds them ripe.
    Do(R"({"cmd":"advance","seconds":20})");
    std::vector<std::string> vines;
    if (const auto* memory = dynamic_cast<const engine::MemoryStore*>(&Store()))
        for (const auto& [key, value] : memory->Values())
            if (key.find("_NextHarvestTime_") != std::string::npos) vines.push_back(key);
    ASSERT_FALSE(vines.empty());

    ASSERT_TRUE(TakeVintage().value("ok", false));
    // The first frame after the hold: the new vintage is written and the game starts again.
    for (const auto& list : {kept, reset, pending})
        for (const Key& k : list) {
            const auto stored = Store().Get(k.key);
            ASSERT_TRUE(stored.has_value()) << k.key;
            EXPECT_EQ(*stored, k.after) << k.key;
        }
    for (const std::string& vine : vines) EXPECT_EQ(Store().GetString(vine, ""), "0") << vine;
    EXPECT_EQ(Store().GetInt("Vintage", 0), 3);
    // This vintage's sales, those of its last seconds included, join the earlier ones.
    const double lifetime = std::stod(Store().GetString("VintagePastSales", "0"));
    EXPECT_GE(lifetime, past + sales);
    EXPECT_LT(lifetime, past + sales + 1000);
    EXPECT_EQ(Store().GetString("VintageSales", ""), "0");
    EXPECT_EQ(Store().GetString("OfflineDate", "0"), "0") << "no time before the new vintage is ever paid";

    IntoPlay();
    const json s = State();
    ASSERT_EQ(s["gameState"], "Battle");
    EXPECT_EQ(s["openWindows"], json::array({"BattleWindow"})) << "nothing offered at the new start";
    EXPECT_EQ(s["cash"], 0);
    EXPECT_EQ(s["diamonds"], 77);
    EXPECT_EQ(s["field"]["workers"].size(), 3u);
    EXPECT_EQ(s["office"]["trucks"].size(), 1u);
    EXPECT_EQ(s["forklifts"].size(), 1u);
    EXPECT_EQ(s["machine"]["level"], 1);
    EXPECT_FALSE(s["doubleRevenue"]["inUse"].get<bool>());
    for (const json& b : s["boosts"]) EXPECT_NE(b["state"], "InUse");
    EXPECT_EQ(s["vintage"]["count"], 3);
    EXPECT_DOUBLE_EQ(s["vintage"]["bonus"].get<double>(), VintageMgr::BonusFor(lifetime));
    EXPECT_EQ(s["vintage"]["offer"], "none");
    EXPECT_FALSE(Shown(HUD_BUTTON));
    Do(R"({"cmd":"advance","seconds":1})");
    const json label = Do(json({{"cmd", "inspect"}, {"path", HUD_LABEL}}).dump());
    EXPECT_EQ(label["text"], "Vintage 3 \u00B7 +60 %");
    EXPECT_EQ(label["active"], true);
}

// The clock moved while the new vintage starts (between the hold and play) or after it pays
// nothing the new estate has not earned: no offline offer for time the old estate spent, no
// boost or double revenue carried over, and the bonus only ever from sales.
TEST_F(NewVintageTest, AClockMovedDuringOrAfterTheNewVintagePaysNothingExtra) {
    const double past = PastSalesFor(0.4), sales = PastSalesFor(0.8) - past;
    BootWith(past, sales, 2);
    Store().SetInt("0_TruckData_WinePrice", 30);
    Store().SetInt("0_MachineData_MachineLv", 3);
    // The old estate's income figure, as its last five minutes of sales left it.
    Store().SetString("0_SecondIncome", "500 300");
    IntoPlay();
    const double oldIncome = MachineMgr::Instance().GetSecondIncome();
    ASSERT_TRUE(TakeVintage().value("ok", false));
    ASSERT_EQ(State()["gameState"], "Loading");
    for (const double shift : {3.0 * 3600, -7200.0, 86400.0}) {
        Do(json({{"cmd", "clock"}, {"shift", shift}}).dump());
        Do(R"({"cmd":"advance","seconds":0.5})");
    }
    IntoPlay();
    json s = State();
    ASSERT_EQ(s["gameState"], "Battle");
    EXPECT_EQ(s["openWindows"], json::array({"BattleWindow"}));
    EXPECT_EQ(s["cash"], 0);
    EXPECT_FALSE(s["doubleRevenue"]["inUse"].get<bool>());
    const double bonus = s["vintage"]["bonus"].get<double>();
    EXPECT_NEAR(bonus, 0.8, 1e-6);

    // Away for three hours after a minute of play: the offer is the new estate's, at the
    // income its own sales measured.
    Do(R"({"cmd":"advance","seconds":60})");
    const double newIncome = MachineMgr::Instance().GetSecondIncome();
    EXPECT_LT(newIncome, oldIncome / 10);
    Do(R"({"cmd":"focus","value":false})");
    Do(R"({"cmd":"clock","shift":10800})");
    Do(R"({"cmd":"focus","value":true})");
    s = State();
    const double reward = s["offline"]["offer"].is_object() ? s["offline"]["offer"]["reward"].get<double>() : 0.0;
    EXPECT_NEAR(reward, newIncome * 300 * 0.5, 1e-6);
    Do(R"({"cmd":"clock","shift":-90000})");
    Do(R"({"cmd":"advance","seconds":2})");
    EXPECT_NEAR(State()["vintage"]["bonus"].get<double>(), bonus, 1e-12) << "the clock never moves the bonus";
}

TEST(VintageHudText, TheLabelShowsTheVintageAndWholePercents) {
    const struct {
        int vintage;
        double bonus;
        const char* text;
    } cases[] = {{2, 0.0, "Vintage 2 \u00B7 +0 %"},
                 {3, 0.45, "Vintage 3 \u00B7 +45 %"},
                 {4, 0.999, "Vintage 4 \u00B7 +99 %"},
                 {12, 2.5, "Vintage 12 \u00B7 +250 %"}};
    for (const auto& c : cases) EXPECT_EQ(VintageHud::LabelText(c.vintage, c.bonus), c.text);
}

}  // namespace
}  // namespace winery
