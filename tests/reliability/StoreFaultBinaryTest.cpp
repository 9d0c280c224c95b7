// The game binary started on a save it cannot use as it is: a file of garbage, a truncated
// file, a read-only file, a read-only folder, a full disk. Each time the game starts and
// plays, every protocol answer is an ok, one clear error is logged, a damaged file is kept
// aside byte for byte, and a write the disk refused never shows up as saved in the file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/SqliteStore.h"
#include "support/RunWinery.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using winery::test::RunWinery;
using winery::test::WineryRun;

constexpr const char* LAUNCHES = "TarvBundle_AppLaunchCount";

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Plays a few seconds on the save at `path` and quits; the last answer before "quit" is the
// stored launch count as the running game holds it.
WineryRun Play(const std::string& path) {
    return RunWinery({"--store", path, "--clock", "1772366400", "--log-level", "warning"},
                     {R"({"cmd":"advance","seconds":4.5})", R"({"cmd":"state"})",
                      json({{"cmd", "store"}, {"key", LAUNCHES}}).dump(), R"({"cmd":"quit"})"});
}

// The same, as user nobody (file permissions do not bind root); the run comes back as JSON.
WineryRun PlayUnprivileged(const std::string& path) {
    const std::string text = winery::test::RunUnprivileged([&] {
        const WineryRun run = Play(path);
        return json({{"exit", run.exitCode}, {"answers", run.answers}, {"stderr", run.stderrText}}).dump();
    });
    WineryRun run;
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return run;
    run.exitCode = j["exit"];
    for (const json& a : j["answers"]) run.answers.push_back(a);
    run.stderrText = j["stderr"];
    return run;
}

// The error lines of a run, but for the one the analytics start-up always writes.
std::vector<std::string> ErrorLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const bool error = line.find("error") != std::string::npos || line.find("ERROR") != std::string::npos;
        if (error && line.find("[error] [tarv]") == std::string::npos) out.push_back(line);
    }
    return out;
}

// The launch count in the file itself, read without touching it.
std::optional<int> LaunchesOnDisk(const std::string& path) {
    const auto copy = engine::SqliteStore::ReadOnlyCopy(path);
    if (!copy) return std::nullopt;
    return copy->GetInt(LAUNCHES, 0);
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("save.db.corrupt-") == 0) out.push_back(e.path());
    return out;
}

// Every answer is an ok; the held launch count is `launches`.
void ExpectPlayed(const WineryRun& run, int launches) {
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 4u) << run.stderrText;
    for (const json& a : run.answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    EXPECT_EQ(run.answers[1]["gameState"], "Battle");
    EXPECT_EQ(run.answers[2]["value"], launches);
}

struct Case {
    const char* name;
    // Prepares the folder (a first run may have made a save); returns the bytes of the file
    // the game should keep aside, if any.
    std::function<std::optional<std::string>(const fs::path& dir, const std::string& path)> prepare;
    bool unprivileged;
    const char* error;  // text of the one error line
    int heldLaunches;   // the launch count the game runs with
    int diskLaunches;   // the launch count in the file afterwards (-1: no readable file)
};

TEST(StoreFaultBinaryTest, TheGamePlaysOnABadSaveAndKeepsWhatItCannotRead) {
    std::mt19937 random(7);
    // One save made by a first run (launch count 1), copied for each case that needs one.
    const winery::test::TempDir made;
    const std::string madeSave = made.File("save.db");
    ExpectPlayed(Play(madeSave), 1);
    const auto copySave = [&](const std::string& path) {
        fs::copy_file(madeSave, path);
        ASSERT_EQ(LaunchesOnDisk(path), 1);
    };
    const Case cases[] = {
        {"garbage file",
         [&](const fs::path&, const std::string& path) -> std::optional<std::string> {
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(path, bytes);
             return bytes;
         },
         false, "is damaged", 1, 1},
        {"garbage behind a database header",
         [&](const fs::path&, const std::string& path) -> std::optional<std::string> {
             std::string bytes = std::string("SQLite format 3") + '\0' + std::string(4080, '\x5a');
             WriteBytes(path, bytes);
             return bytes;
         },
         false, "is damaged", 1, 1},
        {"truncated file",
         [&](const fs::path&, const std::string& path) -> std::optional<std::string> {
             copySave(path);
             fs::resize_file(path, fs::file_size(path) / 2);
             return ReadBytes(path);
         },
         false, "is damaged", 1, 1},
        {"read-only file",
         [&](const fs::path& dir, const std::string& path) -> std::optional<std::string> {
             copySave(path);
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             fs::permissions(dir, fs::perms::all);
             return std::nullopt;
         },
         true, "kept in memory", 2, 1},
        {"read-only folder",
         [&](const fs::path& dir, const std::string& path) -> std::optional<std::string> {
             copySave(path);
             fs::permissions(path, fs::perms::all);
             fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
             return std::nullopt;
         },
         true, "kept in memory", 2, 1},
        {"read-only folder, no save yet",
         [](const fs::path& dir, const std::string&) -> std::optional<std::string> {
             fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
             return std::nullopt;
         },
         true, "kept in memory", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const winery::test::TempDir temp;
        const fs::path dir = fs::path(temp.Path()) / "save";
        fs::create_directories(dir);
        fs::permissions(fs::path(temp.Path()), fs::perms::all);
        const std::string path = (dir / "save.db").string();
        const std::optional<std::string> bad = c.prepare(dir, path);

        const WineryRun run = c.unprivileged ? PlayUnprivileged(path) : Play(path);
        ExpectPlayed(run, c.heldLaunches);
        // One error about the save; a read-only folder may also refuse the analytics journal.
        std::vector<std::string> errors = ErrorLines(run.stderrText);
        std::erase_if(errors,
                      [](const std::string& l) { return l.find("Analytics: cannot open") != std::string::npos; });
        ASSERT_EQ(errors.size(), 1u) << run.stderrText;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];

        const std::vector<fs::path> aside = CorruptCopies(dir);
        if (bad) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadBytes(aside[0]), *bad) << "the damaged file was not kept as it was";
        } else {
            EXPECT_TRUE(aside.empty());
        }
        fs::permissions(dir, fs::perms::all);
        const std::optional<int> onDisk = LaunchesOnDisk(path);
        if (c.diskLaunches < 0) {
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_EQ(onDisk, c.diskLaunches) << "a write the disk refused shows up as saved";
        }
    }
}

// A disk that fills up under a running save: a small memory file system, filled to the last
// byte before the second start. Skipped where mounting is not allowed (the in-process store
// tests cover a full disk through an injected fault).
TEST(StoreFaultBinaryTest, AFullDiskKeepsTheGameRunningAndTheFileConsistent) {
    const winery::test::TempDir temp;
    const fs::path mnt = fs::path(temp.Path()) / "disk";
    fs::create_directories(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const std::string path = (mnt / "save.db").string();
    ExpectPlayed(Play(path), 1);

    // Fill every free byte.
    {
        std::ofstream filler(mnt / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    {
        std::ofstream filler(mnt / "filler2", std::ios::binary);
        while (filler.put('x')) {
        }
    }
    const WineryRun full = Play(path);
    ExpectPlayed(full, 2);
    const std::vector<std::string> errors = ErrorLines(full.stderrText);
    ASSERT_EQ(errors.size(), 1u) << full.stderrText;
    EXPECT_NE(errors[0].find("kept in memory"), std::string::npos) << errors[0];
    EXPECT_TRUE(CorruptCopies(mnt).empty());

    // Room again: the file holds the old launch count or the new one, never anything else,
    // and the next start writes normally.
    fs::remove(mnt / "filler");
    fs::remove(mnt / "filler2");
    const std::optional<int> onDisk = LaunchesOnDisk(path);
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(*onDisk == 1 || *onDisk == 2) << *onDisk;
    const WineryRun healed = Play(path);
    ExpectPlayed(healed, *onDisk + 1);
    EXPECT_TRUE(ErrorLines(healed.stderrText).empty()) << healed.stderrText;
}

}  // namespace
