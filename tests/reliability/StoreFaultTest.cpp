// The save store on a misbehaving disk: writes, syncs and reads that fail, a full disk,
// torn writes, a read-only file. The game keeps running on the values it holds, logs one
// error, never takes a refused write for a saved one, and the file on disk only ever holds
// old or new values.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
        // The player is told when the disk is full (and only then), until it takes writes again.
        const bool full = c.op == FaultVfs::Op::Write && c.fault == FaultVfs::Fault::DiskFull;
        EXPECT_EQ(store.Problem(), full ? SaveProblem::StorageFull : SaveProblem::None);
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
        EXPECT_EQ(store.Problem(), SaveProblem::None);
        store.Sync();
        opened.store.reset();
        auto reopened = Storage::Open(path);
        ExpectOldOrNew(*reopened, 2, 2);
        EXPECT_EQ(reopened->GetInt("frames", 0), 100);
    }
}

// A small disk (1 MiB, as a phone's nearly full storage leaves): an hour of play's writes, and
// the save's files never outgrow it, because the log is folded into the main file long
// before SQLite's own 1,000 pages (4 MB) would.
TEST_F(StoreFaultTest, AnHourOfWritesFitsASmallDisk) {
    constexpr std::int64_t DISK = 1 << 20;
    FaultVfs::SetCapacity(DISK);
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    SqliteStore& store = *opened.store;
    std::int64_t peak = 0;
    // Per second of play: cash, a few baskets and loads, a vine's due time, the offline stamp.
    for (int second = 0; second < 3600; ++second) {
        store.SetString("Gold", std::to_string(1000 + second * 317));
        for (int w = 0; w < 4; ++w) store.SetInt("0_" + std::to_string((second + w) % 12) + "_CurWorkerGrape", w);
        store.SetInt("0_" + std::to_string(second % 3) + "_CurTruckGrape", second % 11);
        store.SetString("0_" + std::to_string(second % 4) + "_NextHarvestTime_" + std::to_string(second % 3),
                        std::to_string(1772366400 + second + 45));
        store.SetFloat("0_CurGrapeCount", static_cast<float>(second % 50) * 0.5f);
        if (second % 10 == 0) store.SetString("OfflineDate", std::to_string(1772366400 + second));
        peak = std::max(peak, FaultVfs::UsedBytes());
    }
    EXPECT_EQ(store.FailedWrites(), 0) << "the disk filled up";
    EXPECT_EQ(store.Problem(), SaveProblem::None);
    EXPECT_LT(peak, DISK);
    EXPECT_LE(fs::file_size(path + "-wal"),
              static_cast<std::uintmax_t>(SqliteStore::HARD_CHECKPOINT_PAGES + 8) * 4096 + 4096);
    EXPECT_GT(store.BackgroundCheckpoints(), 0) << "the log was folded on the writing thread";
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetString("Gold", ""), std::to_string(1000 + 3599 * 317));
    EXPECT_EQ(copy->GetInt("0_2_CurTruckGrape", -1), 3599 % 11);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// The writer never folds the log itself at play's pace: past the threshold the store's thread
// folds it while the game goes on, and the next write starts the log over from its beginning.
TEST_F(StoreFaultTest, TheStoresThreadFoldsTheLogAndTheNextWriteStartsItOver) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    SqliteStore& store = *opened.store;
    for (int i = 0; store.JournalPages() < SqliteStore::CHECKPOINT_PAGES; ++i) {
        ASSERT_LT(i, 10000);
        store.SetString(Key(i % KEYS), Value(i, i % KEYS));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store.BackgroundCheckpoints() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(store.BackgroundCheckpoints(), 0) << "the thread folded nothing";
    store.SetString(Key(0), Value(99, 0));
    EXPECT_LE(store.JournalPages(), 4) << "the log did not start over";
    EXPECT_EQ(SqliteStore::ReadOnlyCopy(path)->GetString(Key(0), ""), Value(99, 0));
}

// At play's pace (a few writes a frame) the writer never syncs or trims a file: the store's
// thread folds the log and starts it over itself, so no write waits for the disk. Still every
// write lands, and the log stays small.
TEST_F(StoreFaultTest, AtPlaysPaceTheWriterNeverSyncsOrTrimsAndTheLogStaysSmall) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    SqliteStore& store = *opened.store;
    const int before = FaultVfs::SyncsAndTrimsOnThisThread();
    constexpr int FRAMES = 200;  // three writes a frame: about a dozen folds of the log
    std::uintmax_t peak = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (int w = 0; w < 3; ++w) store.SetString(Key((frame * 3 + w) % KEYS), Value(frame, (frame * 3 + w) % KEYS));
        peak = std::max(peak, fs::file_size(path + "-wal"));
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    EXPECT_EQ(FaultVfs::SyncsAndTrimsOnThisThread() - before, 0) << "a write waited for the disk";
    EXPECT_GT(store.BackgroundRestarts(), 2) << "the thread did not start the log over";
    EXPECT_EQ(store.FailedWrites(), 0);
    EXPECT_LE(peak, static_cast<std::uintmax_t>(SqliteStore::HARD_CHECKPOINT_PAGES) * 4096);
    opened.store.reset();
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    ASSERT_TRUE(copy);
    for (int i = (FRAMES - 1) * 3; i < FRAMES * 3; ++i)
        EXPECT_EQ(copy->GetString(Key(i % KEYS), ""), Value(FRAMES - 1, i % KEYS));
}

// The disk fills up while the log holds pages the main file already has room for: the
// refused write folds the log into the main file, which frees the log's space, and lands.
TEST_F(StoreFaultTest, AWriteRefusedForSpaceEmptiesTheLogAndLands) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    SqliteStore& store = *opened.store;
    for (int i = 0; i < KEYS; ++i) store.SetString(Key(i), Value(1, i));
    store.Sync();  // every page in the main file, the log empty
    for (int i = 0; i < 12; ++i) store.SetString(Key(i), Value(2, i));
    ASSERT_GT(fs::file_size(path + "-wal"), 8u * 4096) << "the log holds the new values";
    FaultVfs::SetCapacity(FaultVfs::UsedBytes());  // not a byte more
    store.SetString(Key(0), Value(3, 0));
    EXPECT_EQ(store.FailedWrites(), 0);
    EXPECT_EQ(store.UnsavedKeys(), 0u);
    EXPECT_EQ(store.Problem(), SaveProblem::None);
    EXPECT_LT(fs::file_size(path + "-wal"), 4u * 4096) << "the log was not emptied";
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetString(Key(0), ""), Value(3, 0));
    EXPECT_EQ(copy->GetString(Key(11), ""), Value(2, 11));
    EXPECT_EQ(copy->GetString(Key(12), ""), Value(1, 12));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// A disk that stays full: nothing frees enough; the values wait in memory, the player is told
// (once: the problem holds until saving works again), and the space that comes back later
// takes all of them with the next write.
TEST_F(StoreFaultTest, ADiskThatStaysFullKeepsTheValuesUntilSpaceReturns) {
    auto opened = SqliteStore::TryOpen(path);
    ASSERT_TRUE(opened.store);
    SqliteStore& store = *opened.store;
    store.SetString("Gold", "1");
    store.Sync();
    FaultVfs::SetCapacity(FaultVfs::UsedBytes());
    for (int i = 0; i < KEYS; ++i) store.SetString(Key(i), Value(4, i));
    store.SetString("Gold", "900");
    store.Sync();
    EXPECT_EQ(store.Problem(), SaveProblem::StorageFull);
    EXPECT_GT(store.UnsavedKeys(), 0u);
    EXPECT_EQ(store.GetString("Gold", ""), "900");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "one error for the whole episode";
    EXPECT_EQ(SqliteStore::ReadOnlyCopy(path)->GetString("Gold", ""), "1");

    FaultVfs::SetCapacity(-1);
    store.SetInt("frames", 1);
    EXPECT_EQ(store.Problem(), SaveProblem::None);
    EXPECT_EQ(store.UnsavedKeys(), 0u);
    const auto copy = SqliteStore::ReadOnlyCopy(path);
    EXPECT_EQ(copy->GetString("Gold", ""), "900");
    EXPECT_EQ(copy->GetString(Key(KEYS - 1), ""), Value(4, KEYS - 1));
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
