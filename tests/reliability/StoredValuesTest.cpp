// Every model that reads the save, booted on values a damaged or hand-edited save could hold:
// levels out of range, balances and timers that are not numbers or do not fit, counts below
// zero or far above any capacity, dates that cannot be, values of the wrong kind. The game
// boots, plays for some seconds without a crash or a sanitizer report, reads each bad value
// in its safe form, keeps every other value and keeps its balances finite.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "app/StateReport.h"
#include "core/GameStateMgr.h"
#include "model/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/SignMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefSign.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "support/WorldTest.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/WorkerView.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"
#include "winery/StationInfo.h"
#include "winery/TruckInfo.h"

namespace winery {
namespace {

using engine::StoredValue;
using nlohmann::json;

// The test clock's start in whole seconds. Dates in the cases are built from it, such as NOW +
// 86400 for one day ahead, and the checks measure the timers against it.
constexpr std::int64_t NOW = static_cast<std::int64_t>(test::TEST_CLOCK_START);
// The int64 ends are kept as text because a StoredValue here holds an int, a float or a string: a
// 64-bit timer fits none of the number kinds, so the cases store it as decimal digits.
const std::string I64_MIN = std::to_string(std::numeric_limits<std::int64_t>::min());
const std::string I64_MAX = std::to_string(std::numeric_limits<std::int64_t>::max());
// NaN and infinity go into the store as real floats, unlike the balances, whose bad values are
// spelled out as text.
const float F_NAN = std::numeric_limits<float>::quiet_NaN();
const float F_INF = std::numeric_limits<float>::infinity();

// Values every case starts from (besides its own): play past the tutorial, some cash and a
// few levels that no case touches, so that a fault spilling into them shows.
const std::map<std::string, StoredValue> BASELINE = {
    {"TutorialID", 2},
    {"GameCount", 3},
    {"Gold", std::string("5000")},
    {"0_TruckData_TruckSpeed", 2},
    {"0_MachineData_ForkliftSpeed", 2},
    {"0_GrapeData_WorkerCapacity", 2},
    {"OpenVirate", 0},
};

// Boots the game on a seeded store and gives short ways to reach the live field, machine and
// office at index 0. The accessors are static so that the captureless lambdas in the case tables
// can call them without holding the fixture.
class StoredValuesTest : public test::WorldTest {
protected:
    // Boots the game on the store as seeded and plays `seconds` past the loading screen.
    void Boot(double seconds) {
        // The store must be seeded before this call, since the stored values are read while the
        // game boots.
        app::BuildGameScene();
        // The first 4 seconds take the game through the loading screen, so Boot(2.0) advances 6
        // seconds and leaves about two of play.
        Advance(4.0 + seconds);
    }

public:
    // Null until the manager exists. The level helpers below dereference the result unchecked, so
    // call them after Boot.
    static GrapeField* Field() { return GrapeMgr::Existing() ? GrapeMgr::Existing()->GetGrapeField(0) : nullptr; }
    static MachineGroup* Machine() { return MachineMgr::Instance().GetMachineGroup(0); }
    static OfficeGroup* Office() { return OfficeMgr::Existing() ? OfficeMgr::Existing()->GetOfficeGroup(0) : nullptr; }
    static int GrapeLv(GrapeDataType t) { return Field()->GetData(t)->Lv(); }
    // The limit comes from the reference data and not from a number in the test, so expectations
    // follow a change of MaxLv.
    static int GrapeMax(GrapeDataType t) { return Field()->GetData(t)->ref->MaxLv; }
    static int MachineLv(MachineDataType t) { return Machine()->GetData(t)->Lv(); }
    static int MachineMax(MachineDataType t) { return Machine()->GetData(t)->ref->MaxLv; }
    static int OfficeLv(OfficeDataType t) { return Office()->GetData(t)->Lv(); }
    static int OfficeMax(OfficeDataType t) { return Office()->GetData(t)->ref->MaxLv; }
};

// One damaged save: `stored` is laid over BASELINE, and `check` gets the state report taken after
// boot. A check may also act on the live managers, but it must leave the untouched BASELINE keys
// as they are, because those are compared after it returns.
struct Case {
    const char* name;
    std::map<std::string, StoredValue> stored;
    std::function<void(const json& state)> check;
};

// Looks at the report it is given, not at the live windows. A check that does something which
// could open the window has to build a new report first.
bool OfflineOpen(const json& state) {
    for (const json& w : state["openWindows"])
        if (w == "OfflineWindow") return true;
    return false;
}

// Seeds sign-in rows for days 1 to `days`, with day 7 paying 700. The sign-in checks index
// signInfoList[0], so they need at least one row to be there.
void AddSignDays(int days) {
    for (int d = 1; d <= days; ++d) {
        auto row = std::make_unique<RefSign>();
        row->Day = d;
        row->RewardNum = 100 * d;
        RefSign::cacheMap.Set(d, std::move(row));
    }
}

TEST_F(StoredValuesTest, BadStoredValuesAreReadSafelyAndPlayGoesOn) {
    using S = StoredValuesTest;
    // The cases share one test body, and the loop below restarts the world between them. Stock and
    // sign-in keys appear once per case because a save holds one value per key, so each further
    // bad value needs another boot.
    const Case cases[] = {
        {"levels below the first",
         {{"0_GrapeData_WorkerCount", -5},
          {"0_MachineData_MachineLv", 0},
          {"0_TruckData_WinePrice", INT_MIN},
          {"Grade", -40}},
         [](const json& s) {
             EXPECT_EQ(S::GrapeLv(GrapeDataType::WorkerCount), 1);
             // The field has two workers more than the level, so level 1 gives 3. The next case
             // uses the same rule with the maximum level.
             EXPECT_EQ(s["field"]["workers"].size(), 3u);
             EXPECT_EQ(S::MachineLv(MachineDataType::MachineLv), 1);
             EXPECT_EQ(s["stations"].size(), 1u);
             EXPECT_EQ(S::OfficeLv(OfficeDataType::WinePrice), 1);
             EXPECT_EQ(s["office"]["winePrice"], 10.0);
             EXPECT_EQ(s["grade"], 1);
             EXPECT_EQ(GradeMgr::Instance().MaxExp(), 200);
         }},
        {"levels far above MaxLv",
         {{"0_GrapeData_WorkerCount", INT_MAX},
          {"0_MachineData_MachineLv", 1 << 30},
          {"0_MachineData_StationCapacity", INT_MAX},
          {"0_MachineData_ForkliftCount", INT_MAX},
          {"0_TruckData_TruckCount", INT_MAX},
          {"Grade", INT_MAX}},
         [](const json& s) {
             // Expected counts are worked out from MaxLv. If INT_MAX came through as a level,
             // adding the 2 extra workers or the base capacity of 10 would overflow an int.
             const int workers = S::GrapeMax(GrapeDataType::WorkerCount);
             EXPECT_EQ(S::GrapeLv(GrapeDataType::WorkerCount), workers);
             EXPECT_EQ(s["field"]["workers"].size(), static_cast<std::size_t>(workers + 2));
             EXPECT_EQ(S::MachineLv(MachineDataType::MachineLv), S::MachineMax(MachineDataType::MachineLv));
             const int capacity = S::MachineMax(MachineDataType::StationCapacity);
             EXPECT_EQ(s["stations"][0]["capacity"], capacity + 10);
             EXPECT_EQ(s["forklifts"].size(), static_cast<std::size_t>(S::MachineMax(MachineDataType::ForkliftCount)));
             EXPECT_EQ(s["office"]["trucks"].size(),
                       static_cast<std::size_t>(S::OfficeMax(OfficeDataType::TruckCount)));
             // The experience goal fits, and one more grade can still be gained.
             EXPECT_GT(GradeMgr::Instance().MaxExp(), 0);
             // Experience equal to the goal completes the grade. The goal is then worked out again
             // for the grade after it, and a product that wrapped around would show here as zero
             // or negative.
             GradeMgr::Instance().SetCurExp(GradeMgr::Instance().MaxExp());
             EXPECT_GT(GradeMgr::Instance().MaxExp(), 0);
         }},
        {"levels of the wrong kind, one just past the maximum",
         {{"0_MachineData_ForkliftCount", std::string("9")},
          {"0_GrapeData_WorkerSpeed", 7.5f},
          {"0_MachineData_ForkliftCapacity", 31}},
         [](const json&) {
             // Wrong kinds are not converted: the text "9" does not become 9 and the float 7.5
             // does not become 7, both read as level 1. The int 31 is of the right kind and is one
             // above a MaxLv of 30.
             EXPECT_EQ(S::MachineLv(MachineDataType::ForkliftCount), 1);
             EXPECT_EQ(S::GrapeLv(GrapeDataType::WorkerSpeed), 1);
             // Just past the maximum is honoured: only levels play could never reach are mended.
             EXPECT_EQ(S::MachineLv(MachineDataType::ForkliftCapacity),
                       S::MachineMax(MachineDataType::ForkliftCapacity) + 1);
         }},
        // ---- balances ----
        {"balances not a number",
         {{"Gold", std::string("nan")}, {"Diamond", std::string("NaN")}},
         [](const json& s) {
             // An upper bound and not an exact value, since play can earn cash. It also catches
             // NaN, for which every ordered comparison is false.
             EXPECT_LT(CurrencyMgr::Instance().Gold(), 1e6);
             EXPECT_EQ(s["diamonds"], 0.0);
         }},
        {"cash infinite",
         {{"Gold", std::string("-inf")}, {"Diamond", std::string("1e999")}},
         [](const json& s) {
             // Minus infinity fails this bound. Plus infinity would pass it, but the loop's own
             // isfinite checks cover both balances. The diamond text 1e999 is beyond the double
             // range and reads as 0, not as infinity.
             EXPECT_GE(CurrencyMgr::Instance().Gold(), 0);
             EXPECT_EQ(s["diamonds"], 0.0);
         }},
        {"cash near the double maximum",
         {{"Gold", std::string("1.7976931348623157e308")}, {"Diamond", std::string("12abc")}},
         [](const json& s) {
             CurrencyMgr::Instance().AddCoin(1.7e308);  // would overflow: refused
             // Cash earned in two seconds of play cannot show at this size: neighbouring doubles
             // are about 2e292 apart, so the balance still equals the stored one.
             EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1.7976931348623157e308);
             // Text that merely starts with a number counts as no number: "12abc" gives 0, not 12.
             EXPECT_EQ(s["diamonds"], 0.0);
         }},
        {"cash of the wrong kind",
         {{"Gold", 777}},
         [](const json&) { EXPECT_LT(CurrencyMgr::Instance().Gold(), 777); }},
        // ---- timers ----
        {"timers at the int64 ends, vines not a number",
         {{"0_0_NextHarvestTime_0", I64_MIN},
          {"0_0_NextHarvestTime_1", I64_MAX},
          {"0_0_NextHarvestTime_2", std::string("1")},
          {"0_1_NextHarvestTime_0", std::string("soon")},
          {"DoubleRvTime", I64_MAX},
          {"OfflineDate", I64_MIN}},
         [](const json& s) {
             // In these keys the second number picks the group and the last one the vine, so
             // 0_0_NextHarvestTime_2 is groupList[0]->infoList[2], and 0_1_NextHarvestTime_0 is
             // the first vine of groupList[1].
             const auto& vines = S::Field()->groupList[0]->infoList;
             // The int64 minimum and 1 are both harvest times long past, so neither vine may still
             // be growing. The text "soon" further down must not leave its vine growing either.
             EXPECT_NE(vines[0]->state, GrapeState::Growing);
             EXPECT_NE(vines[2]->state, GrapeState::Growing);
             EXPECT_GE(vines[1]->CheckOffsetTime(), 0);  // honoured as stored, and no overflow
             EXPECT_NE(S::Field()->groupList[1]->infoList[0]->state, GrapeState::Growing);
             DoubleRVMgr& rv = DoubleRVMgr::Instance();
             // An end time far in the future is cut to at most maxRvTime ahead. Otherwise one bad
             // value would keep double revenue running for good.
             EXPECT_LE(rv.doubleRvTime() - NOW, rv.maxRvTime);
             rv.AddTime();
             // The 60 seconds of slack allow for the time played since NOW. Adding to an end time
             // left at the int64 maximum would have overflowed.
             EXPECT_LE(rv.doubleRvTime() - NOW, rv.maxRvTime + 60);
             EXPECT_TRUE(rv.inUse);
             EXPECT_FALSE(OfflineOpen(s)) << "paid for time before 1970";
             // NOW minus the int64 minimum does not fit in an int64. A plain subtraction would
             // overflow, so the result has to stay at zero or above.
             EXPECT_GE(OfflineMgr::Instance().CountOffTime(), 0);
         }},
        {"timers at the other ends",
         {{"DoubleRvTime", I64_MIN}, {"OfflineDate", std::to_string(NOW + 86400)}},
         [](const json& s) {
             EXPECT_FALSE(s["doubleRevenue"]["inUse"].get<bool>());
             DoubleRVMgr::Instance().AddTime();
             // The boost is counted from the present and not from the stored end: 120 seconds
             // added to the int64 minimum would still lie far in the past.
             EXPECT_NEAR(static_cast<double>(DoubleRVMgr::Instance().doubleRvTime() - NOW), 120, 60);
             EXPECT_FALSE(OfflineOpen(s));
             // Coming back from a pause is a second moment at which offline time could be paid.
             // The saved date is a day ahead, so no time has been spent away, and a new report is
             // needed to see the windows after the call.
             OfflineMgr::Instance().OnPause(false);
             EXPECT_FALSE(OfflineOpen(app::BuildStateReport()));
         }},
        {"timers of the wrong kind",
         {{"DoubleRvTime", 1.0e12f}, {"OfflineDate", 5}},
         [](const json& s) {
             // Read as seconds, 1.0e12 would be over thirty thousand years ahead and switch the
             // boost on, while the int 5 would be a moment in 1970 and pay for decades away. Both
             // are of the wrong kind and count as not stored.
             EXPECT_FALSE(s["doubleRevenue"]["inUse"].get<bool>());
             EXPECT_FALSE(OfflineOpen(s));
         }},
        // ---- saved counts ----
        {"counts below zero and far above capacity",
         {{"0_0_CurWorkerGrape", -7},
          {"0_1_CurWorkerGrape", INT_MAX},
          {"0_0_CurTruckGrape", INT_MIN},
          {"0_1_CurTruckGrape", INT_MAX},
          {"0_TruckData_TruckCount", 2},
          {"0_0_CurWineCount", INT_MAX},
          {"0_1_CurWineCount", -3},
          {"0_MachineData_MachineLv", 2},
          {"0_CurGrapeCount", F_NAN}},
         [](const json& s) {
             // Kept as stored (a full basket is emptied into the next truck), never below zero.
             for (const json& w : s["field"]["workers"]) EXPECT_GE(w["basket"], 0);
             // The case stores a TruckCount of 2 so that the second truck exists and its saved
             // load is used. An ASSERT in this lambda leaves the lambda alone; the loop carries on
             // with its remaining checks.
             ASSERT_EQ(s["office"]["trucks"].size(), 2u);
             for (const json& t : s["office"]["trucks"]) {
                 EXPECT_GE(t["load"], 0);
                 EXPECT_LE(t["load"], t["capacity"]);
             }
             // MachineLv 2 brings a second station, so the negative count saved for it is covered
             // as well as the oversized one.
             ASSERT_GE(s["stations"].size(), 2u);
             for (const json& st : s["stations"]) {
                 EXPECT_GE(st["count"], 0);
                 EXPECT_LE(st["count"], st["capacity"]);
             }
             // A range check alone would give a less clear failure for NaN, so finiteness is asked
             // for directly.
             EXPECT_TRUE(std::isfinite(S::Machine()->CurGrapeCount()));
         }},
        // ---- machine stock and sign-in, one of each per start ----
        {"stock hugely negative, sign-in count below zero",
         {{"0_CurGrapeCount", -1e30f}, {"SignInDay", -4}},
         [](const json&) {
             // Leaves room for half a grape per station below zero, -0.5 with one station, which
             // is nowhere near the stored -1e30.
             EXPECT_GE(S::Machine()->CurGrapeCount(), -0.5f * static_cast<float>(S::Machine()->stationList.size()));
             EXPECT_EQ(SignMgr::Instance().SignDay(), 0);
             EXPECT_EQ(SignMgr::Instance().signInfoList[0].signState, SignState::CanSign);
         }},
        {"stock infinite, sign-in count at INT_MAX, date that cannot be",
         {{"0_CurGrapeCount", F_INF},
          {"SignInDay", INT_MAX},
          {"LastSignedTime", std::string("13/45/2026 99:61:00 XM")}},
         [](const json&) {
             EXPECT_TRUE(std::isfinite(S::Machine()->CurGrapeCount()));
             // The list is rebuilt from the stored count before it is read. With INT_MAX days
             // signed, none of the seven rows may be offered again, and counting one day on from
             // there must not wrap to a negative.
             SignMgr::Instance().RefreshList();
             for (const SignInfo& d : SignMgr::Instance().signInfoList) EXPECT_NE(d.signState, SignState::CanSign);
         }},
        {"stock as text, sign-in date as int",
         {{"0_CurGrapeCount", std::string("12")}, {"LastSignedTime", 20260301}},
         [](const json&) {
             EXPECT_GE(S::Machine()->CurGrapeCount(), 0.0f);
             // The int date is ignored and no SignInDay is stored, so the first day is open as in
             // a new save.
             EXPECT_EQ(SignMgr::Instance().signInfoList[0].signState, SignState::CanSign);
         }},
        {"sign-in date far ahead, counters and flags out of range",
         {{"LastSignedTime", std::string("12/31/9999 12:00:00 AM")},
          {"TarvBundle_AppLaunchCount", INT_MAX},
          {"TarvBundle_GameCount", INT_MAX},
          {"GameCount", INT_MAX},
          {"BestScore", INT_MIN},
          {"UseItemID", -1},
          {"OpenMusic", 7},
          {"CHEAT_SHOW_AD", -1},
          {"TutorialID", INT_MIN}},
         [](const json& s) {
             // The last sign-in lies in the year 9999, so no new day has begun since, and the
             // attempt must leave the count at 0.
             SignMgr::Instance().TrySign(1);
             EXPECT_EQ(SignMgr::Instance().SignDay(), 0);
             // A flag of 7 reads as off; being nonzero is not enough to turn it on.
             EXPECT_EQ(s["settings"]["OpenMusic"], false);
             // The count stays at INT_MAX; one more start added to it would have wrapped to a
             // negative.
             EXPECT_EQ(s["tutorial"]["gameCount"], INT_MAX);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once before the test body and TearDown once after it. Tearing
        // down first and then setting up keeps the pairs matched: the first pass ends the
        // framework's world, and the framework ends the last one.
        TearDown();
        SetUp();
        AddSignDays(7);
        engine::KeyValueStore& store = engine::Storage::Current();
        std::map<std::string, StoredValue> stored = BASELINE;
        // The case's value wins over the baseline one, kind included: the int 777 replaces the
        // text "5000" under Gold.
        for (const auto& [key, value] : c.stored) stored[key] = value;
        // The key is captured by an initialiser because a structured binding cannot be captured
        // directly in C++17.
        for (const auto& [key, value] : stored)
            std::visit(
                [&, &key = key](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    // Each value is stored under its own kind. That is what makes the wrong-kind
                    // cases work, as the game then asks for a kind the store does not hold.
                    if constexpr (std::is_same_v<V, int>)
                        store.SetInt(key, v);
                    else if constexpr (std::is_same_v<V, float>)
                        store.SetFloat(key, v);
                    else
                        store.SetString(key, v);
                },
                value);

        Boot(2.0);
        const json state = app::BuildStateReport();
        EXPECT_EQ(state["gameState"], "Battle");
        EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
        EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Diamond()));
        c.check(state);
        // Nothing spilled into the values the case left alone.
        for (const auto& [key, value] : BASELINE) {
            // Gold and GameCount are left out because booting and playing change them, and a key
            // the case stored itself has no baseline value to keep.
            if (!c.stored.count(key) && key != "Gold" && key != "GameCount") {
                // Compares the kind as well as the value: an int 2 written back as a float or as
                // text would fail.
                EXPECT_EQ(store.Get(key), std::optional<StoredValue>(value)) << key;
            }
        }
        // Another second of play after the check, which may have added cash, boost time or
        // experience, to see that the balance stays finite.
        Advance(1.0);
        EXPECT_TRUE(std::isfinite(CurrencyMgr::Instance().Gold()));
    }
}

// Stored counts the game could never hold, all in one save: each reads as the nearest count
// the game can hold (its capacity, 0 for a negative one, cash of 0 below zero, the maximum
// level), each with one warning naming its key, and three minutes of play pay no cash for
// barrels or grapes that were never made.
TEST_F(StoredValuesTest, StoredCountsAreBoundedByWhatTheGameHoldsWithOneWarningEach) {
    using S = StoredValuesTest;
    // `expected` is a function because the capacities depend on levels that are known only after
    // the boot.
    struct CountCase {
        const char* key;
        StoredValue stored;
        std::function<double(const json& state)> read;
        std::function<double()> expected;
    };
    const auto forklift = [](const json& s) { return s["forklifts"][0]["load"].get<double>(); };
    // Capacity is 5 plus the level. The table also stores a ForkliftCapacity level of 0, which
    // reads as 1, so the INT_MAX load must come back as 6.
    const auto forkliftCapacity = [] { return 5.0 + S::Machine()->GetData(MachineDataType::ForkliftCapacity)->Lv(); };
    const auto basket = [](int i) {
        return [i](const json& s) { return s["field"]["workers"][i]["basket"].get<double>(); };
    };
    // Capacity is 3 plus the level, and BASELINE stores level 2, so a full basket holds 5.
    const auto basketCapacity = [] { return 3.0 + S::Field()->GetData(GrapeDataType::WorkerCapacity)->Lv(); };
    // These values go into a single save, unlike the cases above, so one mended value must not
    // disturb another. Gold is reduced to a sign, -1 or 0, as its exact amount is not the point.
    const CountCase cases[] = {
        {"0_0_CurForkliftWine", INT_MAX, forklift, forkliftCapacity},
        {"0_1_CurWorkerGrape", INT_MAX, basket(1), basketCapacity},
        {"0_2_CurWorkerGrape", -7, basket(2), [] { return 0.0; }},
        {"0_0_CurTruckGrape", INT_MAX, [](const json& s) { return s["office"]["trucks"][0]["load"].get<double>(); },
         [] { return 10.0 + S::Office()->GetData(OfficeDataType::TruckCapacity)->Lv(); }},
        {"0_0_CurWineCount", INT_MAX, [](const json& s) { return s["stations"][0]["count"].get<double>(); },
         [] { return 10.0 + S::Machine()->GetData(MachineDataType::StationCapacity)->Lv(); }},
        {"Gold", std::string("-1e18"), [](const json&) { return CurrencyMgr::Instance().Gold() < 0 ? -1.0 : 0.0; },
         [] { return 0.0; }},
        {"0_TruckData_WinePrice", 1 << 20, [](const json&) { return S::OfficeLv(OfficeDataType::WinePrice); },
         [] { return S::OfficeMax(OfficeDataType::WinePrice); }},
        {"0_MachineData_ForkliftCapacity", 0,
         [](const json&) { return S::MachineLv(MachineDataType::ForkliftCapacity); }, [] { return 1.0; }},
    };
    engine::KeyValueStore& store = engine::Storage::Current();
    // Copies the ints and leaves out the text value, Gold, for which the table has its own entry.
    for (const auto& [key, value] : BASELINE)
        if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    for (const CountCase& c : cases) {
        if (const int* i = std::get_if<int>(&c.stored))
            store.SetInt(c.key, *i);
        else
            store.SetString(c.key, std::get<std::string>(c.stored));
    }
    app::BuildGameScene();
    Advance(4.0);  // through the loading screen, before anything moves
    const json state = app::BuildStateReport();
    const std::vector<std::string> warnings = Logs().Texts(engine::LogLevel::Warning);
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(state), c.expected());
        int naming = 0;
        // The space after the key keeps a longer key with the same beginning from being counted.
        // The total must be exactly 1: 0 means the value was changed silently, 2 that it was
        // reported twice.
        for (const std::string& w : warnings) naming += w.find(std::string(c.key) + " ") != std::string::npos;
        EXPECT_EQ(naming, 1) << "warnings naming the key";
    }
    // A fork loaded with two billion barrels sold them within three minutes.
    Advance(180.0);
    EXPECT_GE(CurrencyMgr::Instance().Gold(), 0);
    // At the level 1 price of 10, INT_MAX barrels would bring more than 2e10, far beyond what
    // three minutes of honest play earn.
    EXPECT_LT(CurrencyMgr::Instance().Gold(), 1e6);
}

}  // namespace
}  // namespace winery
