#include "engine/storage/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "support/Unprivileged.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("winery-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.db").string();
    }
    // Runs `work` on the save in a child process, which then waits to be killed with SIGKILL
    // (no chance to close or flush anything); whether it died of it.
    bool KillAfter(const std::function<void(KeyValueStore&)>& work) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            ::close(ready[0]);
            auto store = Storage::Open(path);
            work(*store);
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            ::pause();  // killed here
            ::_exit(0);
        }
        ::close(ready[1]);
        char done = 0;
        const bool signalled = ::read(ready[0], &done, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        return signalled && WIFSIGNALED(status);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("save.db.corrupt-", 0) == 0 &&
                e.path().extension() != ".db-wal")
                out.push_back(e.path().string());
        return out;
    }
    fs::path dir;
    std::string path;
    LogCapture log;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopenWithTheirKinds) {
    {
        auto store = Storage::Open(path);
        store->SetInt("level", 7);
        store->SetFloat("stock", 2.5f);
        store->SetString("Gold", "123456789012345678");
        store->SetInt("level", 8);  // overwrite
        store->SetString("kind", "text");
        store->SetInt("kind", 3);  // the kind changes with the last write
    }
    auto store = Storage::Open(path);
    EXPECT_EQ(store->Location(), path);
    EXPECT_EQ(store->GetInt("level", 0), 8);
    EXPECT_EQ(store->GetFloat("stock", 0), 2.5f);
    EXPECT_EQ(store->GetString("Gold", ""), "123456789012345678");
    EXPECT_EQ(store->GetInt("kind", 0), 3);
    EXPECT_EQ(store->GetString("kind", "default"), "default");
    EXPECT_EQ(store->GetInt("Gold", -1), -1);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_TRUE(log.Lines().empty());
}

// An edited file may hold integers no int can: they read as the nearer end of the int range
// (which the owners then bound), never as their low 32 bits (2^40 + 3 would read as 3).
TEST_F(SqliteStoreTest, IntegersBeyondAnIntReadAsTheNearerEnd) {
    { Storage::Open(path)->SetInt("seed", 1); }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO kv VALUES('0_TruckData_WinePrice', 0, 1099511627779), "
                               "('low', 0, -1099511627776), ('edge', 0, 2147483647)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = Storage::Open(path);
    EXPECT_EQ(store->GetInt("0_TruckData_WinePrice", 0), INT_MAX);
    EXPECT_EQ(store->GetInt("low", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("edge", 0), INT_MAX);
}

TEST_F(SqliteStoreTest, ADamagedSaveIsKeptAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, 'x'); }},
        {"truncated", [](const std::string& p) {
             {
                 auto s = Storage::Open(p);
                 for (int i = 0; i < 500; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
                 s->Sync();
             }
             fs::resize_file(p, 3000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.damage(path);
        log.Clear();
        auto store = Storage::Open(path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->Location(), path) << "the game keeps saving to its usual file";
        store->SetInt("after", 1);
        EXPECT_EQ(Storage::Open(path)->GetInt("after", 0), 1);
        EXPECT_EQ(CorruptCopies().size(), 1u);
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("kept as"), std::string::npos);
    }
}

// A save in a folder the game may not write: it plays in memory on the values saved, also
// those still in the write-ahead log of a game killed before folding it into the main file.
TEST_F(SqliteStoreTest, AnUnwritableFolderFallsBackToMemoryWithTheSavedValues) {
    struct Case {
        const char* name;
        std::vector<const char*> files;  // what the folder holds besides the main file
        const char* gold;
    };
    const Case cases[] = {
        {"the main file alone", {}, "42"},
        {"with the log of a killed game", {"-wal"}, "43"},
        {"with the log and the shared memory of a killed game", {"-wal", "-shm"}, "43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const fs::path ro = dir / "ro";
        fs::create_directories(ro);
        {
            auto s = Storage::Open(path);
            s->SetString("Gold", "42");
            s->SetString("Diamond", "5");
            s->Sync();
            s->SetString("Gold", "43");
            // The files as the game leaves them when it is killed now.
            fs::copy_file(path, ro / "save.db");
            for (const char* suffix : c.files) fs::copy_file(path + suffix, ro / ("save.db" + std::string(suffix)));
        }
        const std::string saved = (ro / "save.db").string();
        for (const auto& e : fs::directory_iterator(ro))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(dir, fs::perms::all);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
        // Permissions do not bind root, so the store is opened by an unprivileged child.
        const std::string report = winery::test::RunUnprivileged([&] {
            LogCapture childLog;
            auto store = Storage::Open(saved);
            store->SetInt("more", 1);
            return store->Location() + "|" + store->GetString("Gold", "") + "|" + store->GetString("Diamond", "") +
                   "|" + std::to_string(childLog.Texts(LogLevel::Error).size()) + "|" +
                   std::to_string(store->GetInt("more", 0));
        });
        EXPECT_EQ(report, std::string(":memory:|") + c.gold + "|5|1|1");
        fs::permissions(ro, fs::perms::owner_all);
    }
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedFallsBackToMemory) {
    // A folder where the save file should be: it can be neither opened nor moved aside.
    fs::create_directories(path);
    auto store = Storage::Open(path);
    EXPECT_EQ(store->Location(), ":memory:");
    store->SetInt("x", 1);
    EXPECT_EQ(store->GetInt("x", 0), 1);
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SqliteStoreTest, APathThatIsNotAFileRunsInMemoryAndSaysWhy) {
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto store = Storage::Open(fifo);  // opening a FIFO would wait for a writer for ever
    EXPECT_EQ(store->Location(), ":memory:");
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("is a FIFO, not a save file"), std::string::npos) << errors[0];
}

TEST_F(SqliteStoreTest, AWriteIsOnDiskWhenTheProcessIsKilledRightAfterIt) {
    ASSERT_TRUE(KillAfter([](KeyValueStore& store) {
        for (int i = 0; i <= 100; ++i) store.SetString("Gold", std::to_string(i * 1000));
    }));
    auto store = Storage::Open(path);
    EXPECT_EQ(store->GetString("Gold", ""), "100000");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Where a kill lands in one game action of two writes (a price paid and the level bought),
// and what the save then holds: both values or neither, never one alone.
struct KillInActionCase {
    const char* name;
    int commits;  // commits made before the kill: 0, the inner one, or inner and outer
    bool nested;
    bool landed;
};

class TransactionKillTest : public SqliteStoreTest, public ::testing::WithParamInterface<KillInActionCase> {};

TEST_P(TransactionKillTest, APurchaseKilledHalfwayLandsWholeOrNotAtAll) {
    const KillInActionCase c = GetParam();
    {
        auto store = Storage::Open(path);
        store->SetString("Gold", "500");
        store->SetInt("0_GrapeData_WorkerSpeed", 1);
    }
    ASSERT_TRUE(KillAfter([&c](KeyValueStore& store) {
        store.BeginTransaction();
        if (c.nested) store.BeginTransaction();
        store.SetString("Gold", "400");
        // Reads inside the action already see its writes.
        if (store.GetString("Gold", "") != "400") ::_exit(3);
        store.SetInt("0_GrapeData_WorkerSpeed", 2);
        for (int i = 0; i < c.commits; ++i) store.CommitTransaction();
    }));
    auto store = Storage::Open(path);
    EXPECT_EQ(store->GetString("Gold", ""), c.landed ? "400" : "500");
    EXPECT_EQ(store->GetInt("0_GrapeData_WorkerSpeed", 0), c.landed ? 2 : 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Kills, TransactionKillTest,
                         ::testing::Values(KillInActionCase{"BeforeTheCommit", 0, false, false},
                                           KillInActionCase{"AfterTheCommit", 1, false, true},
                                           KillInActionCase{"AfterTheInnerCommitOnly", 1, true, false},
                                           KillInActionCase{"AfterBothCommits", 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, AClearingInsideATransactionLandsWithIt) {
    auto store = Storage::Open(path);
    store->BeginTransaction();
    store->SetString("Gold", "400");
    store->SetInt("level", 2);
    store->DeleteAll();  // a clearing inside the action lands with it
    store->SetInt("level", 3);
    store->CommitTransaction();
    store->CommitTransaction();  // an unmatched commit changes nothing
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->HasKey("Gold"));
    EXPECT_EQ(copy->GetInt("level", 0), 3);
}

TEST_F(SqliteStoreTest, SyncFoldsTheJournalIntoTheSaveFile) {
    auto store = Storage::Open(path);
    for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    store->Sync();
    EXPECT_EQ(fs::file_size(path + "-wal"), 0u);
    EXPECT_EQ(SqliteStore::ReadOnlyCopy(path)->GetInt("k49", 0), 49);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The hook a browser uses to copy the save after each write: it runs after every kind of
// write, after the value is in the store (so a copy made in it holds the value), and only
// for stores installed while it is set.
TEST(StorageAfterWriteTest, RunsAfterEveryWriteOfStoresInstalledWhileSet) {
    std::vector<std::string> seen;
    Storage::SetAfterWrite([&] { seen.push_back(Storage::Current().GetString("k", "-")); });
    Storage::Install(std::make_unique<MemoryStore>());
    Storage::Current().SetString("k", "a");
    Storage::Current().SetInt("n", 1);
    Storage::Current().SetFloat("f", 0.5f);
    Storage::Current().Sync();
    Storage::Current().DeleteAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a", "a", "-"}));
    EXPECT_EQ(Storage::Current().Location(), ":memory:");

    // The writes of a transaction are copied once, whole, after the outermost commit.
    Storage::Current().BeginTransaction();
    Storage::Current().SetString("k", "t1");
    Storage::Current().BeginTransaction();
    Storage::Current().SetString("k", "t2");
    Storage::Current().CommitTransaction();
    EXPECT_EQ(seen.size(), 5u);
    Storage::Current().CommitTransaction();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a", "a", "-", "t2"}));

    Storage::SetAfterWrite({});
    Storage::Install(std::make_unique<MemoryStore>());
    Storage::Current().SetString("k", "b");
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace engine
