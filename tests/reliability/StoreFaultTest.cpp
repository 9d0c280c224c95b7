// The save store on a misbehaving disk: writes, syncs and reads that fail, a full disk,
// torn writes, a read-only file. The game keeps running on the values it holds, logs one
// error, never takes a refused write for a saved one, and the file on disk only ever holds
// old or new values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/FaultVfs.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteStore.h"
#include "support/Unprivileged.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int KEYS = 40;

std::string Key(int i) {
    return "key" + std::to_string(i);
}
// Text values long enough that every write touches several pages.
std::string Value(int generation, int i) {
    return std::to_string(generation) + ":" + std::string(300, 'a' + i % 26);
}

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("winery-fault-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.db").string();
        FaultVfs::Install();
    }
    void TearDown() override {
        FaultVfs::Uninstall();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The save as a killed process leaves it: the main file and its journal, no shared memory.
    std::string CrashCopy(const std::string& name) const {
        const fs::path to = dir / name;
        fs::create_directories(to);
        for (const char* suffix : {"", "-wal"})
            if (fs::exists(path + suffix)) fs::copy_file(path + suffix, to / ("save.db" + std::string(suffix)));
        return (to / "save.db").string();
    }
    // Every key holds generation `a` or `b` of its value, never anything else.
    static void ExpectOldOrNew(const KeyValueStore& store, int a, int b) {
        for (int i = 0; i < KEYS; ++i) {
            const std::string v = store.GetString(Key(i), "missing");
            EXPECT_TRUE(v == Value(a, i) || v == Value(b, i)) << Key(i) << " = " << v.substr(0, 20);
        }
    }
    fs::path dir;
    std::string path;
    LogCapture log;
};

struct FaultCase {
    const char* name;
    FaultVfs::Op op;
    FaultVfs::Fault fault;
    int after;
};

TEST_F(StoreFaultTest, AFailingDiskLosesNothingTheGameHolds) {
    const FaultCase cases[] = {
        {"disk full at once", FaultVfs::Op::Write, FaultVfs::Fault::DiskFull, 0},
        {"disk full mid-run", FaultVfs::Op::Write, FaultVfs::Fault::DiskFull, 25},
        {"write I/O error", FaultVfs::Op::Write, FaultVfs::Fault::IoError, 7},
        {"torn write", FaultVfs::Op::Write, FaultVfs::Fault::TornWrite, 12},
        {"fsync fails", FaultVfs::Op::Sync, FaultVfs::Fault::IoError, 0},
        {"read I/O error", FaultVfs::Op::Read, FaultVfs::Fault::IoError, 3},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto opened = SqliteStore::TryOpen(path);
        ASSERT_TRUE(opened.store);
        SqliteStore& store = *opened.store;
        for (int i = 0; i < KEYS; ++i) store.SetString(Key(i), Value(1, i));
        store.Sync();
        log.Clear();

        FaultVfs::FailAfter(c.op, c.after, c.fault);
        for (int i = 0; i < KEYS; ++i) store.SetString(Key(i), Value(2, i));
        store.Sync();
        store.SetInt("frames", 99);
        // The game reads back what it holds, whatever the disk did.
        for (int i = 0; i < KEYS; ++i) ASSERT_EQ(store.GetString(Key(i), ""), Value(2, i));
        EXPECT_EQ(store.GetInt("frames", 0), 99);
        EXPECT_GT(FaultVfs::Failures(), 0) << "the fault never fired";
        EXPECT_LE(log.Texts(LogLevel::Error).size(), 1u);
        if (c.op == FaultVfs::Op::Write) {
            EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
            EXPECT_GT(store.FailedWrites(), 0);
            EXPECT_GT(store.UnsavedKeys(), 0u) << "a refused write was taken as saved";
        }

        // Killed now: the next start, on a working disk, finds old or new values only.
        {
            const std::string copy = CrashCopy("crash");
            FaultVfs::Heal();
            LogCapture reopenLog;
            auto crashed = Storage::Open(copy);
            EXPECT_EQ(crashed->Location(), copy);
            ExpectOldOrNew(*crashed, 1, 2);
            EXPECT_TRUE(reopenLog.Texts(LogLevel::Error).empty());
        }

        // The disk recovers: the next write carries every held value to it.
        store.SetInt("frames", 100);
        EXPECT_EQ(store.UnsavedKeys(), 0u);
        store.Sync();
        opened.store.reset();
        auto reopened = Storage::Open(path);
        ExpectOldOrNew(*reopened, 2, 2);
        EXPECT_EQ(reopened->GetInt("frames", 0), 100);
    }
}

TEST_F(StoreFaultTest, ASyncAfterTheDiskRecoversSavesTheHeldValues) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    opened.store->SetString("Gold", "1");
    FaultVfs::FailAfter(FaultVfs::Op::Write, 0, FaultVfs::Fault::DiskFull);
    opened.store->SetString("Gold", "500");
    opened.store->DeleteAll();
    opened.store->SetString("Diamond", "7");
    FaultVfs::Heal();
    // Focus loss: no further write comes, Sync alone must land the held values.
    opened.store->Sync();
    EXPECT_EQ(opened.store->UnsavedKeys(), 0u);
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->HasKey("Gold")) << "the clearing was lost";
    EXPECT_EQ(copy->GetString("Diamond", ""), "7");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "recovery is noted once";
}

TEST_F(StoreFaultTest, AnUnreadableSaveIsNeitherMovedAsideNorOverwritten) {
    {
        auto s = Storage::Open(path);
        s->SetString("Gold", "42");
        s->Sync();
    }
    log.Clear();
    FaultVfs::FailAfter(FaultVfs::Op::Read, 0);
    {
        auto s = Storage::Open(path);
        EXPECT_EQ(s->Location(), ":memory:") << "the game runs on, in memory";
        s->SetString("Gold", "0");
        EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
    FaultVfs::Heal();
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    EXPECT_EQ(Storage::Open(path)->GetString("Gold", ""), "42");
}

TEST_F(StoreFaultTest, AReadOnlySaveFileRunsInMemoryWithItsValues) {
    {
        auto s = Storage::Open(path);
        s->SetString("Gold", "42");
        s->Sync();
    }
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::all);  // the folder stays writable
    // Permissions do not bind root, so the store is opened by an unprivileged child.
    const std::string report = winery::test::RunUnprivileged([&] {
        LogCapture childLog;
        auto store = Storage::Open(path);
        store->SetString("Gold", "43");
        return store->Location() + "|" + store->GetString("Gold", "") + "|" +
               std::to_string(childLog.Texts(LogLevel::Error).size());
    });
    EXPECT_EQ(report, ":memory:|43|1");
    EXPECT_EQ(SqliteStore::ReadOnlyCopy(path)->GetString("Gold", ""), "42");
}

TEST_F(StoreFaultTest, AfterSyncTheMainFileAloneHoldsEveryValue) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    for (int i = 0; i < KEYS; ++i) opened.store->SetString(Key(i), Value(3, i));
    opened.store->SetFloat("stock", 1.5f);
    opened.store->Sync();
    // Only the main file survives, as after losing the journal with the phone's storage.
    const fs::path alone = dir / "alone";
    fs::create_directories(alone);
    fs::copy_file(path, alone / "save.db");
    auto copy = Storage::Open((alone / "save.db").string());
    ExpectOldOrNew(*copy, 3, 3);
    EXPECT_EQ(copy->GetFloat("stock", 0), 1.5f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace engine
