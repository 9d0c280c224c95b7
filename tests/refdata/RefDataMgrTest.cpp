/*
 * Runs the game's start-up in a test world and uses the log to check when the reference tables
 * load. The shop table comes first, then units, grape, office and machine in steps between the
 * start and end messages of RefDataMgr. One test repeats this on a resource folder that lacks a
 * table, and another starts a single stepped load by hand. The results land in static caches on
 * the record classes, which the tests read once the load is over.
 */
#include "refdata/RefDataMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CoDelegator.h"
#include "app/Launch.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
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

namespace fs = std::filesystem;

class RefDataMgrTest : public test::WorldTest {
protected:
    Launch* Boot() { return engine::GameObject::Create("Launch")->AddComponent<Launch>(); }

    // Runs frames until start-up has initialised every manager (or gives up).
    void RunStartUp(Launch* launch) {
        // The limit of 60 frames turns a start-up that never finishes into a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 60 && !launch->init; ++i) Step();
        ASSERT_TRUE(launch->init);
    }

    // The positions of `wanted` in the log, in log order; fails if one is missing.
    std::vector<std::size_t> Positions(const std::vector<std::string>& wanted) {
        std::vector<std::size_t> at;
        const auto& lines = Logs().Lines();
        for (const std::string& w : wanted) {
            // Each search begins at the top of the log, so this finds the first match and the
            // result follows the order of `wanted`. The caller must compare neighbours to prove
            // the order; a missing line yields the log's size.
            std::size_t i = 0;
            while (i < lines.size() && lines[i].text != w) ++i;
            EXPECT_LT(i, lines.size()) << "missing: " << w;
            at.push_back(i);
        }
        return at;
    }

    // Stays empty unless a test makes a folder, and TearDown deletes only when it is set.
    fs::path m_tempRoot;
    void TearDown() override {
        if (!m_tempRoot.empty()) fs::remove_all(m_tempRoot);
        test::WorldTest::TearDown();
    }
};

TEST_F(RefDataMgrTest, StartUpLoadsTheTablesInOrderBeforeTheManagers) {
    Launch* launch = Boot();
    RunStartUp(launch);
    // The shop and units counts are taken from the caches, so adding rows there does not break the
    // test. The grape, office and machine counts are fixed and must change with their tables.
    const std::vector<std::string> order = {
        "LoadTable:<shop> start ...",
        "LoadTable:<shop> end !!! cnt:" + std::to_string(RefShop::cacheMap.Count()),
        "RefDataMgr Init Start!!!",
        "LoadTable:<units> end !!! cnt:" + std::to_string(RefUnits::cacheMap.Count()),
        "LoadTable:<grape> end !!! cnt:3",
        "LoadTable:<office> end !!! cnt:4",
        "LoadTable:<machine> end !!! cnt:6",
        "RefDataMgr Init End!!!",
    };
    const std::vector<std::size_t> at = Positions(order);
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << order[i];
    // The stepped loads have no start message, and only the four tables are loaded.
    for (const char* name : {"units", "grape", "office", "machine"})
        EXPECT_FALSE(Logs().Contains(std::string("LoadTable:<") + name + "> start ..."));
    EXPECT_FALSE(RefShop::cacheMap.Empty());
    EXPECT_GE(RefUnits::cacheMap.Count(), 103u);
    EXPECT_TRUE(RefSign::cacheMap.Empty());
    EXPECT_TRUE(RefTask::cacheMap.Empty());
    EXPECT_EQ(RefDataMgr::Pendings(), 0);
    // The tables themselves load without a single complaint.
    for (const std::string& error : Logs().Texts(engine::LogLevel::Error))
        for (const char* fragment : {"refdata", "表", "Ref", "ParseTable", "Key"})
            EXPECT_EQ(error.find(fragment), std::string::npos) << error;
}

TEST_F(RefDataMgrTest, MissingTableStillReachesTheManagers) {
    // Seed and fixture address together make it unlikely that two test processes share a folder.
    m_tempRoot = fs::temp_directory_path() /
                 ("winery-refdata-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(m_tempRoot / "refdata");
    // Grape is left out on purpose; the other four are copied so that only one load fails.
    for (const char* name : {"units", "office", "machine", "shop"})
        fs::copy_file(fs::path(WINERY_RESOURCES_DIR) / "refdata" / (std::string(name) + ".txt"),
                      m_tempRoot / "refdata" / (std::string(name) + ".txt"));
    // Has to happen before start-up, which would otherwise read the full set of tables.
    engine::Resources::SetRoot(m_tempRoot.string());

    Launch* launch = Boot();
    RunStartUp(launch);
    EXPECT_TRUE(Logs().Contains("Failed Load_RefData from refdata/grape"));
    EXPECT_TRUE(Logs().Contains("LoadTable:<grape> end !!! cnt:0"));
    EXPECT_TRUE(Logs().Contains("RefDataMgr Init End!!!"));
    EXPECT_TRUE(RefGrape::cacheMap.Empty());
    // Machine and office load after grape, so their full counts show that the failed table did not
    // stop the sequence.
    EXPECT_EQ(RefMachine::cacheMap.Count(), 6u);
    EXPECT_EQ(RefOffice::cacheMap.Count(), 4u);
}

TEST_F(RefDataMgrTest, SteppedLoadParsesInItsFirstStep) {
    auto routine = RefDataMgr::Co_LoadGeneric(RefTask::cacheMap);
    EXPECT_TRUE(RefTask::cacheMap.Empty());  // nothing runs before the routine is started
    // No frame is stepped afterwards: starting the routine must by itself fill the table and leave
    // nothing pending.
    CoDelegator::Coroutine(std::move(routine));
    EXPECT_FALSE(RefTask::cacheMap.Empty());
    EXPECT_EQ(RefDataMgr::Pendings(), 0);
}

}  // namespace
}  // namespace winery
