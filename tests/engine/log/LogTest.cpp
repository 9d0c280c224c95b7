/*
 * Checks the two limits that keep logging bounded: the length of one line and the size of the log
 * file. Lines are written through the static Log, then read back from a capture, from its recent
 * entries or from disk.
 */
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunWinery.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A line of exactly MAX_LINE bytes stays whole. The note on what was cut comes on top of the
// limit, and in the last case it counts 6 bytes: the two of "é" and the four of "tail".
TEST(LogTest, ALongLineIsCutWithHowMuchWasCut) {
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string(Log::MAX_LINE, 'a'), std::string(Log::MAX_LINE, 'a')},
        {std::string(5 << 20, 'x'),
         std::string(Log::MAX_LINE, 'x') + "… (" + std::to_string((5 << 20) - Log::MAX_LINE) + " more bytes)"},
        // Not inside a character: "é" is two bytes, the cut falls between them.
        {std::string(Log::MAX_LINE - 1, 'b') + "\xc3\xa9" + "tail",
         std::string(Log::MAX_LINE - 1, 'b') + "… (6 more bytes)"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case, so that exactly one line is expected in it.
        LogCapture capture;
        Log::Warning(c.text);
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].text, c.kept);
        EXPECT_EQ(Log::Recent(1)[0].text, c.kept);
    }
}

// Days of play: the log file starts afresh at its limit, keeping one file before it.
TEST(LogTest, TheLogFileIsRotatedAtItsSize) {
    const winery::test::TempDir dir;
    const std::string file = dir.File("winery.log");
    Log::Configure(static_cast<LogLevel>(3), file);
    const std::string line(1000, 'w');
    // About 3 MB of text, enough to pass the limit and make the file rotate.
    for (int i = 0; i < 3000; ++i) Log::Info(line + std::to_string(i));
    Log::Error("the last line");
    Log::Configure(LogLevel::Warning, "");
    ASSERT_TRUE(fs::exists(Log::RotatedName(file)));
    EXPECT_EQ(Log::RotatedName(file), dir.File("winery.1.log"));
    EXPECT_LE(fs::file_size(file), Log::MAX_FILE_BYTES);
    EXPECT_LE(fs::file_size(Log::RotatedName(file)), Log::MAX_FILE_BYTES);
    // Just the current file and the one before it remain in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    std::ifstream in(file);
    std::string last, l;
    while (std::getline(in, l)) last = l;
    // The newest line belongs in the current file, not in the rotated one.
    EXPECT_NE(last.find("the last line"), std::string::npos);
}

}  // namespace
}  // namespace engine
