/*
 * Checks the runner's line protocol: options go in as arguments and commands as JSON lines, and
 * back come one JSON answer per line read, an exit code and the standard error text. Answers stand
 * in the order of their commands, so the tests pick them by index after asserting the count. A run
 * that refuses its options or its store path gives no answers, exit code 2 and a reason on
 * standard error. What one run leaves for another passes through a store file; a :memory: store
 * begins with nothing saved.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/CurrencyMgr.h"
#include "engine/storage/KeyValueStore.h"
#include "support/RunWinery.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using nlohmann::json;
using test::RunWinery;

// One frame has already run when the first command is answered, so the first state reports frame 1
// and is still loading. Without --fps a second is 60 frames, which is enough for start-up to
// finish.
TEST(RunnerTest, TheFirstFrameIsLoadingAndStartUpFinishes) {
    const auto run = RunWinery({"--store", ":memory:"}, {R"({"cmd":"state"})", R"({"cmd":"advance","seconds":1})",
                                                         R"({"cmd":"state"})"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.answers.size(), 3u);
    EXPECT_EQ(run.answers[0]["ok"], true);
    EXPECT_EQ(run.answers[0]["gameState"], "Loading");
    EXPECT_EQ(run.answers[0]["frame"], 1);
    EXPECT_EQ(run.answers[1]["frames"], 60);
    EXPECT_EQ(run.answers[2]["init"], true);
    EXPECT_EQ(run.answers[2]["cash"], 0);
    EXPECT_EQ(run.answers[2]["grade"], 1);
}

TEST(RunnerTest, BadLinesGetAnErrorAndTheRunnerCarriesOn) {
    // The order matters, because the clock cases build on each other: at 1000000 the largest shift
    // is 30000000000 - 1000000 = 29999000000, so one more is refused, and after the set to 3e10
    // the allowed range ends at 0. The last set puts the clock back for the final check. In the
    // depth case 65 arrays inside the outer object make 66 levels, while 100 brackets within a
    // text count as none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "malformed JSON line"},
        {"[1,2]", "a command must be a JSON object"},
        {R"({"seconds":1})", "missing \"cmd\""},
        {R"({"cmd":42})", "missing \"cmd\""},
        {R"({"cmd":"fly"})", "unknown command \"fly\""},
        {R"({"cmd":"advance"})", "advance: missing \"seconds\""},
        {R"({"cmd":"advance","seconds":"2"})", "advance: \"seconds\" must be a number"},
        {R"({"cmd":"advance","seconds":-1})", "advance: \"seconds\" must be from 0 to 3600"},
        {R"({"cmd":"advance","seconds":1e300})", "advance: \"seconds\" must be from 0 to 3600"},
        {R"({"cmd":"advance","seconds":3600.5})", "advance: \"seconds\" must be from 0 to 3600"},
        {R"({"cmd":"frames","n":1.5})", "frames: n must be a whole number"},
        // No command runs so many frames that it cannot answer within seconds.
        {R"({"cmd":"frames","n":216001})", "frames: \"n\" must be from 0 to 216000"},
        {R"({"cmd":"frames","n":1e7})", "frames: \"n\" must be from 0 to 216000"},
        // The clock stays where --clock may put it, whichever way it is moved.
        {R"({"cmd":"clock","shift":-2e9})",
         "clock: \"shift\" must keep the clock from 0 to 30000000000 (it is at 1000000, so from -1000000 to "
         "29999000000)"},
        {R"({"cmd":"clock","shift":29999000001})",
         "clock: \"shift\" must keep the clock from 0 to 30000000000 (it is at 1000000, so from -1000000 to "
         "29999000000)"},
        {R"({"cmd":"clock","set":3e10})", ""},
        {R"({"cmd":"clock","shift":1})",
         "clock: \"shift\" must keep the clock from 0 to 30000000000 (it is at 30000000000, so from -30000000000 to "
         "0)"},
        {R"({"cmd":"clock","set":1000000})", ""},
        // Lines too long or too deep are refused before they are parsed.
        {std::string(2 << 20, '['), "a line may be at most 1048576 bytes long"},
        {"{\"cmd\":\"state\",\"x\":" + std::string(65, '[') + std::string(65, ']') + "}",
         "a line may nest arrays and objects at most 64 deep"},
        {"{\"cmd\":\"store\",\"key\":\"" + std::string(100, '[') + "\"}", ""},
        {R"({"cmd":"focus","value":"no"})", "focus: \"value\" must be true or false"},
        {R"({"cmd":"clock"})", "clock: clock needs \"shift\" or \"set\""},
        {R"({"cmd":"store","key":3})", "store: \"key\" must be a text"},
    };
    std::vector<std::string> lines;
    for (const auto& [line, error] : cases) lines.push_back(line);
    // A closing state command shows that the runner still answers after the errors and lets the
    // test see what they changed.
    lines.push_back(R"({"cmd":"state"})");
    const auto run = RunWinery({"--store", ":memory:", "--clock", "1000000"}, lines);
    // Both good and bad lines must be answered exactly once; a missing answer would pair the later
    // cases with the wrong replies, or index past the end.
    ASSERT_EQ(run.answers.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // An empty error marks a good line that sets up the next case.
        const std::string& line = cases[i].first;
        // The line is cut to 80 characters in the failure message because one case is 2097152
        // bytes long.
        EXPECT_EQ(run.answers[i]["ok"], cases[i].second.empty()) << line.substr(0, 80);
        if (!cases[i].second.empty()) EXPECT_EQ(run.answers[i]["error"], cases[i].second) << line.substr(0, 80);
    }
    EXPECT_EQ(run.answers.back()["ok"], true);
    // Still the one frame from before the first command: the refused advance and frames commands
    // ran none, not even part of what they asked for.
    EXPECT_EQ(run.answers.back()["frame"], 1) << "no bad line moved the game";
    EXPECT_EQ(run.answers.back()["clock"], 1000000);
}

// Something other than a regular file at the save's path (SQLite would wait on a FIFO for
// ever) is refused at once, with what is there.
TEST(RunnerTest, AStorePathThatIsNotAFileIsRefusedWithItsReason) {
    test::TempDir dir;
    // A FIFO has no writer here, so an attempt to open it for reading would block; the test
    // finishing at all is part of the check.
    const std::string fifo = dir.File("save.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {fifo, "is a FIFO, not a save file"},
        {dir.Path(), "is a directory, not a save file"},
        {"/dev/null", "is a character device, not a save file"},
    };
    for (const auto& [path, reason] : cases) {
        const auto run = RunWinery({"--store", path}, {R"({"cmd":"state"})"});
        EXPECT_EQ(run.exitCode, 2) << path;
        // The message must name the option, the path and the kind of thing found there, in that
        // order.
        EXPECT_NE(run.stderrText.find("--store " + path + " " + reason), std::string::npos) << run.stderrText;
        EXPECT_TRUE(run.answers.empty());
    }
}

TEST(RunnerTest, BalancesWrittenInOneRunAreReadInTheNext) {
    test::TempDir dir;
    const std::string store = dir.File("save.db");
    {
        // This block plays the earlier run within the test process: it writes the balance through
        // the game's own setter, so the runner below reads what the game really stores.
        test::ResetWorld();
        engine::Storage::Install(engine::Storage::Open(store));
        CurrencyMgr::Instance().SetGold(12345.5);  // rounds to the even neighbour
        // Swapping in a memory store takes the file out of use here before the runner opens the
        // same path, and keeps the reset that follows from touching the saved balance.
        engine::Storage::Install(std::make_unique<engine::MemoryStore>());
        test::ResetWorld();
    }
    const auto run = RunWinery({"--store", store}, {R"({"cmd":"store","key":"Gold"})", R"({"cmd":"advance","seconds":0.5})",
                                                    R"({"cmd":"state"})", R"({"cmd":"store","key":"Nope"})"});
    ASSERT_EQ(run.answers.size(), 4u);
    EXPECT_EQ(run.answers[0]["kind"], "text");
    // The balance is stored as text, already rounded to a whole number: 12345.5 lies midway
    // between 12345 and 12346, and the even one wins.
    EXPECT_EQ(run.answers[0]["value"], "12346");
    // Read after half a second of play, so this is the balance the game loaded, while the answer
    // above comes straight from the store.
    EXPECT_EQ(run.answers[2]["cash"], 12346);
    EXPECT_EQ(run.answers[3]["exists"], false);
}

TEST(RunnerTest, TheClockStartsWhereAskedAndMoves) {
    const auto run = RunWinery({"--store", ":memory:", "--clock", "1000000", "--fps", "30"},
                               {R"({"cmd":"advance","seconds":2})", R"({"cmd":"clock","shift":-500})",
                                R"({"cmd":"state"})", R"({"cmd":"clock","set":5})", R"({"cmd":"quit"})",
                                R"({"cmd":"state"})"});
    // Six lines are sent, but the state after quit gets no answer; quit itself does.
    ASSERT_EQ(run.answers.size(), 5u) << "nothing is read after quit";
    EXPECT_EQ(run.answers[0]["frames"], 60);
    // The first frame also moves the clock, by 1/30 second at this rate, so the sum is 1000000 + 2
    // + 1/30 - 500, about 999502.033.
    EXPECT_NEAR(run.answers[1]["clock"].get<double>(), 1000000 + 2 + 1.0 / 30 - 500, 1e-6);
    // One frame before the first command plus 2 seconds at 30 frames each; shifting the clock runs
    // no frames.
    EXPECT_EQ(run.answers[2]["frame"], 61);
    EXPECT_EQ(run.answers[3]["clock"], 5);
    EXPECT_EQ(run.answers[4]["ok"], true);
}

TEST(RunnerTest, BadOptionsStopBeforeTheGameStarts) {
    // The first list spells out its type because the loop's element type is deduced from it; the
    // bare braces after it could not supply one. The cases cover a number out of range, a value of
    // the wrong kind, an option without its value and an unknown option.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fps", "0"}, {"--seed", "x"}, {"--ads", "maybe"}, {"--store"}, {"--wat"}}) {
        const auto run = RunWinery(args, {R"({"cmd":"state"})"});
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_TRUE(run.answers.empty());
        EXPECT_NE(run.stderrText.find("winery: "), std::string::npos);
    }
}

}  // namespace
}  // namespace winery
