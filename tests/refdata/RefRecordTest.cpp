/*
 * Checks how parsed text rows become typed records, and how those are looked up by key. Most tests
 * pass a small grape text through both stages, parsing and record loading, and then read the
 * static cache and the log. A probe record covers column types that the shipped tables lack. The
 * last suite loads the shipped tables and checks them against the stat enumerations and against
 * each other, so a data edit can fail here without any code change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "refdata/D2TableMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::LogLevel;

const char* const GRAPE_HEAD = "d\nIndex\tGrapeDataType\tBaseCost\tDefaultLv\tMaxLv\tIconStr\tDesc\n";

class RefRecordTest : public test::WorldTest {
protected:
    // Fills the static RefGrape::cacheMap, so a second call within a test meets the records of the
    // first.
    void LoadGrape(const std::string& text) {
        D2TableMgr::LoadByTable(RefGrape::cacheMap, D2TableMgr::LoadTableByText("grape", text, 2, 3));
    }
};

TEST_F(RefRecordTest, EnumerationCellsByNameNumberOrNothing) {
    struct Case {
        std::string cell;
        GrapeDataType expected;
        std::vector<std::string> errors;
    };
    // Names match in any letter case, and a number is accepted when the enumeration has that
    // value, as 1 does. An empty cell silently gives WorkerCount; an unknown name or number gives
    // the same default but logs an error. The row is kept in each case.
    const std::vector<Case> cases = {
        {"WorkerSpeed", GrapeDataType::WorkerSpeed, {}},
        {"workerspeed", GrapeDataType::WorkerSpeed, {}},
        {"WORKERCAPACITY", GrapeDataType::WorkerCapacity, {}},
        {"1", GrapeDataType::WorkerSpeed, {}},
        {"", GrapeDataType::WorkerCount, {}},
        {"Bogus",
         GrapeDataType::WorkerCount,
         {"字段名GrapeDataType:填写错误 GrapeDataType枚举不存在Bogus这个值, 将返回一个默认值"}},
        {"7",
         GrapeDataType::WorkerCount,
         {"字段名GrapeDataType:填写错误 GrapeDataType枚举不存在7这个值, 将返回一个默认值"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Each case reuses key 1, so a record left from the case before could hide a row that
        // failed to load.
        RefGrape::cacheMap.Clear();
        Logs().Clear();
        LoadGrape(std::string(GRAPE_HEAD) + "1\t" + c.cell + "\t100\t1\t20\tIcon\tDesc {0}\n");
        const RefGrape* row = RefGrape::GetRef(1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->DataType, c.expected);
        EXPECT_EQ(Logs().Texts(LogLevel::Error), c.errors);
    }
}

TEST_F(RefRecordTest, IntegerCellsFallBackToZeroSilently) {
    // Row 1 leaves MaxLv empty and row 2 holds a word there. Both read as 0, and BaseCost still
    // being 100 shows that a bad cell does not disturb its neighbours.
    LoadGrape(std::string(GRAPE_HEAD) + "1\tWorkerCount\t100\t1\t\tIcon\tA\n2\tWorkerSpeed\t100\t1\tlots\tIcon\tB\n");
    EXPECT_EQ(RefGrape::GetRef(1)->MaxLv, 0);
    EXPECT_EQ(RefGrape::GetRef(2)->MaxLv, 0);
    EXPECT_EQ(RefGrape::GetRef(2)->BaseCost, 100);
    EXPECT_TRUE(Logs().Texts(LogLevel::Error).empty());
    EXPECT_TRUE(Logs().Contains("LoadTable:<grape> end !!! cnt:2"));
}

TEST_F(RefRecordTest, MissingColumnIsLoggedForEveryRow) {
    // Unlike a bad cell, an absent column is an error, logged with the text line of the row: 3 and
    // 4 here. The rows are still kept, with MaxLv at 0.
    LoadGrape("d\nIndex\tGrapeDataType\tIconStr\tDesc\n1\tWorkerCount\ti\ta\n2\tWorkerSpeed\ti\tb\n");
    ASSERT_EQ(RefGrape::cacheMap.Count(), 2u);
    EXPECT_EQ(RefGrape::GetRef(2)->MaxLv, 0);
    EXPECT_EQ(Logs().Count("表\"RefGrape\"：第3行第MaxLv列数据填写错误: "), 1u);
    EXPECT_EQ(Logs().Count("表\"RefGrape\"：第4行第MaxLv列数据填写错误: "), 1u);
}

TEST_F(RefRecordTest, MissingEnumerationColumnRejectsEveryRow) {
    // A missing enumeration column is stricter than a missing integer column: the row is dropped
    // as a whole and the final count is 0.
    LoadGrape("d\nIndex\tMaxLv\tIconStr\tDesc\n1\t5\ti\ta\n2\t5\ti\tb\n");
    EXPECT_TRUE(RefGrape::cacheMap.Empty());
    EXPECT_TRUE(Logs().Contains("grape表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(Logs().Contains("grape表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(Logs().Contains("LoadTable:<grape> end !!! cnt:0"));
    // The shared row slot is empty again, so a later table reads its own rows.
    LoadGrape(std::string(GRAPE_HEAD) + "1\tWorkerSpeed\t1\t1\t9\ti\ta\n");
    EXPECT_EQ(RefGrape::GetRef(1)->MaxLv, 9);
}

TEST_F(RefRecordTest, EqualIntegerKeysReplaceInPlaceAndBadKeysBecomeZero) {
    // "3" and "03" differ as text, so both pass the parser and only collide once read as integers.
    // The third row then takes over the first one's record and place, and "x" becomes key 0,
    // giving the order 3, 1, 0.
    LoadGrape(std::string(GRAPE_HEAD) +
              "3\tWorkerCount\t1\t1\t10\ti\tfirst\n"
              "1\tWorkerSpeed\t1\t1\t11\ti\tsecond\n"
              "03\tWorkerCapacity\t1\t1\t12\ti\tthird\n"
              "x\tWorkerCount\t1\t1\t13\ti\tfourth\n");
    std::vector<int> keys;
    for (const auto& [key, record] : RefGrape::cacheMap) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(RefGrape::GetRef(3)->Desc, "third");
    EXPECT_EQ(RefGrape::GetRef(0)->Desc, "fourth");
    EXPECT_TRUE(Logs().Texts(LogLevel::Error).empty());
}

TEST_F(RefRecordTest, ReloadKeepsHandedOutRecordsValid) {
    LoadGrape(std::string(GRAPE_HEAD) + "1\tWorkerCount\t1\t1\t10\ti\told\n");
    const RefGrape* held = RefGrape::GetRef(1);
    LoadGrape(std::string(GRAPE_HEAD) + "1\tWorkerSpeed\t1\t1\t20\ti\tnew\n");
    // The address must not change on a reload: the record is overwritten in place, so a pointer
    // kept by a caller shows the new data.
    EXPECT_EQ(RefGrape::GetRef(1), held);
    EXPECT_EQ(held->Desc, "new");
    EXPECT_EQ(held->MaxLv, 20);
}

TEST_F(RefRecordTest, LookupMissLogsTheClassMessage) {
    // The lookups run while this list is built, and a braced list is evaluated left to right, so
    // the errors are logged in the order written. The pointers are stored as const void* because
    // the record types differ.
    const std::vector<std::pair<const void*, std::string>> misses = {
        {RefGrape::GetRef(99), "error RefGrape key:99"},   {RefMachine::GetRef(99), "error RefMachine key:99"},
        {RefOffice::GetRef(99), "error RefOffice key:99"}, {RefShop::GetRef(99), "error RefShop key:99"},
        {RefSign::GetRef(99), "error RefSign key:99"},     {RefTask::GetRef(99), "error RefTask key:99"},
        {RefUnits::GetRef(-1), "error RefUnits key:-1"},
    };
    std::vector<std::string> expected;
    for (const auto& [found, message] : misses) {
        EXPECT_EQ(found, nullptr);
        expected.push_back(message);
    }
    EXPECT_EQ(Logs().Texts(LogLevel::Error), expected);
}

// A record with the float and boolean columns that no shipped table has.
class RefProbe : public RefBase {
public:
    int Id = 0;
    float Rate = 0;
    bool Flag = false;
    // Names the column that supplies the record's key in the table.
    std::string_view GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        // The getters below take only a column name, so the base has to receive the row first.
        RefBase::LoadByLine(_value, _line);
        Id = GetInt("Id");
        Rate = GetFloat("Rate");
        Flag = GetBool("Flag");
    }
};

TEST_F(RefRecordTest, FloatAndBooleanCells) {
    // A local table keeps the probe rows out of any static cache.
    RefTable<int, RefProbe> table;
    D2TableMgr::LoadByTable(table, D2TableMgr::LoadTableByText("probe",
                                                               "d\nId\tRate\tFlag\n"
                                                               "1\t1.5\tTrue\n"
                                                               "2\t-0.25\tfalse\n"
                                                               "3\t1,5\tTRUE\n"
                                                               "4\t\t\n"
                                                               "5\t1e999\tyes\n",
                                                               2, 3));
    const std::vector<std::pair<float, bool>> expected = {
        {1.5f, true}, {-0.25f, false}, {0, true}, {0, false}, {0, false}};
    ASSERT_EQ(table.Count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Exact comparison works because 1.5 and -0.25 have exact float values.
        EXPECT_EQ(table.At(i).second->Rate, expected[i].first) << i;
        EXPECT_EQ(table.At(i).second->Flag, expected[i].second) << i;
    }
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              std::vector<std::string>{"表\"RefProbe\"：第7行第Flag列数据填写错误: yes"});
}

// The shipped tables: every record class reads its own schema, and the data is complete.
class ShippedTablesTest : public test::WorldTest {
protected:
    template <class T>
    void Load(const std::string& name) {
        // The test reads the caches straight after this call without stepping a frame, so it
        // relies on the callback having run by then.
        LocalAssetMgr::Instance().Load_RefData(name, [](const TextAsset* asset) {
            ASSERT_NE(asset, nullptr);
            D2TableMgr::LoadByTable(T::cacheMap, D2TableMgr::LoadTable(asset, 2, 3));
        });
    }

    // The member pointer selects the record's stat field, so one check serves three tables. No
    // stat may repeat and the number seen must equal the enumeration's size, so a new stat needs
    // its own row.
    template <class T, class E>
    void ExpectOneRowPerStat(E T::*type) {
        std::set<int> seen;
        for (const auto& [key, record] : T::cacheMap) {
            SCOPED_TRACE(record->Desc);
            EXPECT_TRUE(seen.insert(static_cast<int>((*record).*type)).second) << "stat listed twice";
            EXPECT_GT(record->MaxLv, 0);
            EXPECT_EQ(record->IconStr, "Icon_" + EnumName((*record).*type));
            // Equal first and last positions rule out a second placeholder, but they are also
            // equal when there is none, hence the next check.
            EXPECT_EQ(record->Desc.find("{0}"), record->Desc.rfind("{0}"));
            EXPECT_NE(record->Desc.find("{0}"), std::string::npos);
        }
        EXPECT_EQ(seen.size(), EnumCount<E>());
    }
};

TEST_F(ShippedTablesTest, AllTablesLoadCleanAndCoverEveryStat) {
    // The tables are loaded together up front because the shop check further down looks up task
    // records.
    Load<RefUnits>("units");
    Load<RefGrape>("grape");
    Load<RefMachine>("machine");
    Load<RefOffice>("office");
    Load<RefShop>("shop");
    Load<RefSign>("sign");
    Load<RefTask>("task");
    EXPECT_TRUE(Logs().Texts(LogLevel::Error).empty());

    // Units: keys 0, 1, 2 ... without gaps, enough for the largest double (step 102).
    ASSERT_GE(RefUnits::cacheMap.Count(), 103u);
    // The post-increment compares each key with its position, so a gap or a swapped pair of rows
    // fails.
    int expectedKey = 0;
    for (const auto& [key, unit] : RefUnits::cacheMap) {
        EXPECT_EQ(key, expectedKey++);
        EXPECT_FALSE(unit->Part.empty());
    }
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(3)->Part, "T");

    ExpectOneRowPerStat(&RefGrape::DataType);
    ExpectOneRowPerStat(&RefMachine::DataType);
    ExpectOneRowPerStat(&RefOffice::DataType);

    ASSERT_FALSE(RefShop::cacheMap.Empty());
    for (const auto& [key, item] : RefShop::cacheMap) {
        // For an item unlocked by a task, Param is a task key and must exist in the task table.
        if (item->UnLockType == UnLockType::Task) {
            EXPECT_NE(RefTask::cacheMap.Find(item->Param), nullptr);
        }
        // An item with an unlock condition needs a "{0}" placeholder in its text; one without a
        // condition may omit it.
        if (item->UnLockType != UnLockType::None) {
            EXPECT_NE(item->Desc.find("{0}"), std::string::npos);
        }
    }
    // Sign rows must be keyed 1, 2, 3 and so on in file order. An empty table would pass this
    // loop.
    int day = 1;
    for (const auto& [key, sign] : RefSign::cacheMap) {
        EXPECT_EQ(key, day++);
        EXPECT_GT(sign->RewardNum, 0);
    }
    EXPECT_FALSE(RefTask::cacheMap.Empty());
}

}  // namespace
}  // namespace winery
