// Hostile input to the real runner: malformed JSON, wrong types, huge numbers, unknown
// commands, deep nesting and oversized lines. Each line gets an error answer of its own and
// the runner goes on to answer the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunWinery.h"

namespace {

// Builds `depth` copies of `open`, then `inner`, then `depth` copies of `close`: Nested(2, "[",
// "]", "1") gives [[1]]. Strings are repeated as they stand, so a two-level `open` such as {"v":[
// needs its `close` already in reverse order, ]}, and nests two levels per step. An empty `close`
// leaves every level open.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(ProtocolAbuseTest, EveryBadLineGetsAnErrorAndTheRunnerCarriesOn) {
    // Answers are matched to these entries by index, so an entry must not contain a newline. The
    // entry with a NUL byte passes its length, 16, because a plain literal would end at the NUL
    // after 10 characters. The last entry puts its error behind 4 << 20 spaces, so the parser has
    // to read about 4 MiB before it can refuse the line.
    const std::vector<std::string> bad = {
        // Malformed JSON.
        "{",
        "}",
        "{\"cmd\":",
        "nonsense",
        "[1,2",
        "{\"cmd\":\"state\",}",
        "{'cmd':'state'}",
        "{\"cmd\":\"state\"} trailing",
        std::string("{\"cmd\":\"st\0ate\"}", 16),
        "{\"cmd\":\"\xff\xfe\"}",
        "{\"cmd\":\"\\ud800\"}",
        "\xef\xbb\xbf{",
        "{\"cmd\":\"state\"",
        std::string(1, '\x01'),
        // Wrong types.
        "42",
        "\"state\"",
        "null",
        "[]",
        "[{\"cmd\":\"state\"}]",
        "{}",
        "{\"cmd\":1}",
        "{\"cmd\":null}",
        "{\"cmd\":[\"state\"]}",
        "{\"cmd\":{\"name\":\"state\"}}",
        "{\"cmd\":\"advance\",\"seconds\":\"1\"}",
        "{\"cmd\":\"advance\",\"seconds\":true}",
        "{\"cmd\":\"advance\"}",
        "{\"cmd\":\"focus\",\"value\":1}",
        "{\"cmd\":\"focus\",\"value\":\"false\"}",
        "{\"cmd\":\"store\",\"key\":5}",
        "{\"cmd\":\"store\"}",
        "{\"cmd\":\"tap\",\"x\":\"a\",\"y\":1}",
        "{\"cmd\":\"tap\",\"x\":1}",
        "{\"cmd\":\"drag\",\"from\":1,\"to\":[1]}",
        "{\"cmd\":\"drag\",\"from\":[0],\"to\":[1,1,1]}",
        "{\"cmd\":\"click\",\"path\":{}}",
        "{\"cmd\":\"click\",\"path\":\"\"}",
        "{\"cmd\":\"inspect\"}",
        "{\"cmd\":\"clock\"}",
        "{\"cmd\":\"clock\",\"shift\":null}",
        "{\"cmd\":\"log\",\"count\":\"all\"}",
        "{\"cmd\":\"pinch\"}",
        // Huge and out-of-range numbers.
        "{\"cmd\":\"advance\",\"seconds\":1e308}",
        "{\"cmd\":\"advance\",\"seconds\":1e999}",
        "{\"cmd\":\"advance\",\"seconds\":-0.5}",
        "{\"cmd\":\"advance\",\"seconds\":-1e999}",
        "{\"cmd\":\"frames\",\"n\":-1}",
        "{\"cmd\":\"frames\",\"n\":1.5}",
        "{\"cmd\":\"frames\",\"n\":18446744073709551616}",
        "{\"cmd\":\"frames\",\"n\":9223372036854775807}",
        "{\"cmd\":\"clock\",\"shift\":-1e300}",
        "{\"cmd\":\"clock\",\"set\":-1}",
        "{\"cmd\":\"clock\",\"set\":1e20}",
        "{\"cmd\":\"tap\",\"x\":1e20,\"y\":0}",
        "{\"cmd\":\"tap\",\"x\":0,\"y\":-1e999}",
        "{\"cmd\":\"drag\",\"from\":[0,0],\"to\":[1,1],\"steps\":1e12}",
        "{\"cmd\":\"log\",\"count\":1e9}",
        "{\"cmd\":\"log\",\"count\":0}",
        // Unknown commands.
        "{\"cmd\":\"\"}",
        "{\"cmd\":\"STATE\"}",
        "{\"cmd\":\"state \"}",
        "{\"cmd\":\"state\\u0000\"}",
        "{\"cmd\":\"rm -rf /\"}",
        "{\"cmd\":\"" + std::string(100000, 'x') + "\"}",
        "{\"command\":\"state\"}",
        // Deep nesting and oversized lines.
        Nested(200000, "[", "]"),
        Nested(200000, "{\"a\":", "}", "1"),
        Nested(200000, "[", ""),
        "{\"cmd\":\"advance\",\"seconds\":" + Nested(100000, "[", "]") + "}",
        "{\"cmd\":\"store\",\"key\":" + Nested(100000, "{\"k\":", "}", "\"Gold\"") + "}",
        "{\"cmd\":\"focus\",\"value\":" + Nested(50000, "{\"v\":[", "]}", "true") + "}",
        "{\"cmd\":\"state\"" + std::string(4 << 20, ' ') + ",",
    };
    // A copy, so that `bad` keeps its size and indexes for the checks below while the valid
    // command goes last.
    std::vector<std::string> lines = bad;
    lines.push_back(R"({"cmd":"state"})");
    // One process takes all the lines, so harm done by an early one can show in any later answer.
    const auto run = winery::test::RunWinery({"--store", ":memory:", "--log-level", "off"}, lines);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
    // Fatal, since the loop indexes `answers` by position and would read past the end of a shorter
    // list.
    ASSERT_EQ(run.answers.size(), lines.size()) << "a line was not answered, or the runner stopped";
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Cut to 60 characters because some entries run to megabytes; the index counts from 0.
        SCOPED_TRACE("line " + std::to_string(i) + ": " + bad[i].substr(0, 60));
        const auto& a = run.answers[i];
        ASSERT_TRUE(a.is_object());
        // The default is true so that an answer without "ok" fails here too.
        EXPECT_EQ(a.value("ok", true), false);
        // Fatal, because reading a missing or non-string "error" below would not be valid.
        ASSERT_TRUE(a.contains("error") && a["error"].is_string());
        EXPECT_FALSE(a["error"].get<std::string>().empty());
        // Leaves room to echo the 100000-character command name once, but not twice, nor the 4 MiB
        // line.
        EXPECT_LT(a.dump().size(), 200000u) << "the answer echoes too much";
    }
    EXPECT_EQ(run.answers.back().value("ok", false), true) << "the runner stopped answering well";
}

}  // namespace
