/*
 * Runs the game once through the shell, with its input, output and errors in files of a temporary
 * folder, and collects the results after it ends. TempDir also serves tests directly as a scratch
 * folder.
 */
#include "support/RunWinery.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace winery::test {

namespace fs = std::filesystem;

namespace {
std::string Quote(const std::string& s) {
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, given an
    // escaped quote and reopened: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "winery-test-XXXXXX").string();
    // Replaces the X's in place, so the string must be writable.
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing from the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

WineryRun RunWinery(const std::vector<std::string>& args, const std::vector<std::string>& lines) {
    TempDir io;
    {
        // The inner scope closes the stream, so all lines are in the file before the game starts.
        std::ofstream in(io.File("in.jsonl"));
        for (const auto& l : lines) in << l << "\n";
    }
    std::string cmd = Quote(WINERY_EXE) + " --headless";
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " < " + Quote(io.File("in.jsonl")) + " > " + Quote(io.File("out.jsonl")) + " 2> " +
           Quote(io.File("err.txt"));
    const int status = std::system(cmd.c_str());
    WineryRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stderrText = ReadAll(io.File("err.txt"));
    std::istringstream out(ReadAll(io.File("out.jsonl")));
    for (std::string line; std::getline(out, line);) run.answers.push_back(nlohmann::json::parse(line));
    return run;
}

}  // namespace winery::test
