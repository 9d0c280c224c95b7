// Kills writers of the save with SIGKILL at random moments, many times over, and restarts
// them: a child that writes through the store and acknowledges each write, and the real
// game binary during start-up and play. After every kill the save opens cleanly, holds
// every acknowledged value, and the next run carries on from it.
// WINERY_KILLS=N sets the number of kills (default 100; the game binary gets a tenth).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteStore.h"
#include "support/LiveWinery.h"
#include "support/RunWinery.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int Kills() {
    const char* env = std::getenv("WINERY_KILLS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 100;
}

constexpr int SLOTS = 20;

std::string Slot(int n) {
    return "slot" + std::to_string(n % SLOTS);
}

// The writer: continues from the saved counter; each value is acknowledged on `ack` once
// the store has taken it. Slots are written before the counter, so a saved counter vouches
// for the slots below it.
[[noreturn]] void WriterChild(const std::string& path, int ack) {
    auto store = engine::Storage::Open(path);
    for (int n = store->GetInt("counter", 0) + 1;; ++n) {
        store->SetString(Slot(n), std::to_string(n));
        store->SetInt("counter", n);
        if (n % 64 == 0) store->Sync();  // kills also land inside checkpoints
        if (::write(ack, &n, sizeof n) != sizeof n) ::_exit(1);
    }
}

// The highest value the writer acknowledged before it died.
int LastAck(int fd) {
    int last = 0, n = 0;
    while (::read(fd, &n, sizeof n) == sizeof n) last = n;
    return last;
}

TEST(CrashHarnessTest, AStoreWriterKilledAtRandomLosesNothingAcknowledged) {
    const winery::test::TempDir dir;
    const std::string path = dir.File("save.db");
    std::mt19937 random(20261230);
    const int kills = Kills();
    int counter = 0, lost = 0;
    for (int k = 0; k < kills; ++k) {
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            WriterChild(path, ack[1]);
        }
        ::close(ack[1]);
        // From before the store opens to well into the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const int acked = LastAck(ack[0]);
        ::close(ack[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << k << ": the writer stopped on its own";

        engine::LogCapture log;
        auto store = engine::Storage::Open(path);
        ASSERT_EQ(store->Location(), path) << "kill " << k;
        ASSERT_TRUE(log.Texts(engine::LogLevel::Error).empty())
            << "kill " << k << ": " << log.Texts(engine::LogLevel::Error)[0];
        const int saved = store->GetInt("counter", 0);
        if (saved < acked || saved < counter) ++lost;
        EXPECT_GE(saved, acked) << "kill " << k << ": an acknowledged write was lost";
        EXPECT_GE(saved, counter) << "kill " << k << ": the save went back in time";
        for (int n = std::max(1, saved - SLOTS + 1); n <= saved; ++n) {
            const int slot = std::atoi(store->GetString(Slot(n), "0").c_str());
            EXPECT_TRUE(slot >= n && slot <= saved + 1) << "kill " << k << ": " << Slot(n) << " = " << slot;
        }
        counter = saved;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(counter, kills) << "the writers hardly wrote; the kills tested little";
    std::cout << "[ kills ] " << kills << " kills, " << counter << " values written, " << lost << " lost\n";
}

using winery::test::LiveWinery;

int LaunchCount(const json& answer) {
    return answer.value("exists", false) ? answer["value"].get<int>() : 0;
}

TEST(CrashHarnessTest, TheGameKilledDuringStartUpAndPlayResumesFromItsSave) {
    ::signal(SIGPIPE, SIG_IGN);
    const winery::test::TempDir dir;
    const std::string path = dir.File("save.db");
    const std::vector<std::string> args = {"--store", path, "--log-level", "off"};
    const std::string launches = R"({"cmd":"store","key":"TarvBundle_AppLaunchCount"})";
    std::mt19937 random(1230);
    const int kills = std::max(10, Kills() / 10);
    int acked = 0, lost = 0;
    for (int k = 0; k < kills; ++k) {
        LiveWinery game(args);
        // Odd rounds die during start-up, even ones while playing.
        if (k % 2 == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
        } else {
            const auto a = game.Ask(launches);
            ASSERT_TRUE(a && a->value("ok", false)) << "round " << k;
            acked = LaunchCount(*a);
            for (int i = 0; i < 4; ++i) game.Send(R"({"cmd":"advance","seconds":2})");
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
        }
        game.Kill();

        engine::LogCapture log;
        {
            auto store = engine::Storage::Open(path);
            ASSERT_EQ(store->Location(), path) << "round " << k;
            ASSERT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << "round " << k;
            const int saved = store->GetInt("TarvBundle_AppLaunchCount", 0);
            if (saved < acked) ++lost;
            EXPECT_GE(saved, acked) << "round " << k << ": an acknowledged launch was lost";
        }
    }
    EXPECT_EQ(lost, 0);
    // And the game carries on from its save: it starts, plays and counts this launch on top.
    LiveWinery game(args);
    const auto before = game.Ask(launches);
    ASSERT_TRUE(before && before->value("ok", false));
    EXPECT_GT(LaunchCount(*before), acked);
    const auto advanced = game.Ask(R"({"cmd":"advance","seconds":5})");
    ASSERT_TRUE(advanced && advanced->value("ok", false));
    const auto state = game.Ask(R"({"cmd":"state"})");
    ASSERT_TRUE(state && state->value("ok", false));
    EXPECT_EQ(game.Ask(R"({"cmd":"quit"})")->value("ok", false), true);
    EXPECT_EQ(game.Wait(), 0);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    std::cout << "[ kills ] " << kills << " kills of the game, " << lost << " launches lost\n";
}

TEST(CrashHarnessTest, AfterFocusLossTheMainSaveFileAloneHoldsEverything) {
    const winery::test::TempDir dir;
    const std::string path = dir.File("save.db");
    LiveWinery game({"--store", path, "--log-level", "off"});
    ASSERT_TRUE(game.Ask(R"({"cmd":"advance","seconds":6})"));
    const auto focus = game.Ask(R"({"cmd":"focus","value":false})");
    ASSERT_TRUE(focus && focus->value("ok", false));
    // The game is paused waiting for input: copy its files as they are.
    fs::create_directories(dir.File("alone"));
    fs::create_directories(dir.File("both"));
    fs::copy_file(path, dir.File("alone/save.db"));
    fs::copy_file(path, dir.File("both/save.db"));
    if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", dir.File("both/save.db-wal"));
    game.Kill();
    const auto alone = engine::SqliteStore::ReadOnlyCopy(dir.File("alone/save.db"));
    const auto both = engine::SqliteStore::ReadOnlyCopy(dir.File("both/save.db"));
    ASSERT_TRUE(alone && both);
    EXPECT_FALSE(both->Values().empty());
    EXPECT_EQ(alone->Values(), both->Values()) << "values were left in the journal";
}

}  // namespace
