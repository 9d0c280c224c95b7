// `winery --help`: it prints the options and exits at once, and every option it names is one
// the parser takes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <map>
#include <regex>
#include <string>

#include "app/Options.h"

namespace winery::app {
namespace {

// Takes the option names from the help text itself and parses them one at a time, so an option
// added to the help but unknown to the parser fails here.
TEST(HelpTest, EveryOptionTheHelpNamesIsTakenByTheParser) {
    const std::string help = HelpText();
    // A valid value for the options that take one.
    const std::map<std::string, std::string> values{
        {"--store", ":memory:"}, {"--resources", "res"},   {"--seed", "3"},           {"--ads", "instant"},
        {"--log-level", "off"},  {"--window", "400x700"},  {"--screenshot", "x.png"}, {"--quit-after", "2"},
        {"--fps", "30"},         {"--clock", "1700000000"}};
    // A name counts only at the start or after whitespace; group 2 leaves that whitespace out.
    const std::regex option(R"((^|\s)(--[a-z-]+))");
    int named = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        std::vector<std::string> args{name};
        // Options missing from the table are parsed as plain flags, so a new option that needs a
        // value needs an entry above.
        if (const auto v = values.find(name); v != values.end()) args.push_back(v->second);
        std::string error;
        EXPECT_TRUE(ParseOptions(args, error).has_value()) << name << ": " << error;
        ++named;
    }
    // Without this count the test would pass if the pattern matched nothing.
    EXPECT_GE(named, 14);
    std::string error;
    const auto o = ParseOptions({"--store", ":memory:", "-h"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->help) << "options may come in any order";
}

TEST(HelpTest, TheProgramPrintsTheHelpAndStartsNothing) {
    // Error output is merged in, so a stray log line would break the comparison below.
    FILE* p = popen((std::string(WINERY_EXE) + " --help 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns a wait status, not the exit code, hence the two macros.
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_EQ(out, HelpText());
}

}  // namespace
}  // namespace winery::app
