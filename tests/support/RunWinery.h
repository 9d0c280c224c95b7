// Runs the built winery executable in headless mode with the given command lines on its
// standard input and returns its answers, one JSON object per line.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace winery::test {

struct WineryRun {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;
    std::string stderrText;
};

// `args` follow "winery --headless"; `lines` are sent as they are, one per line.
WineryRun RunWinery(const std::vector<std::string>& args, const std::vector<std::string>& lines);

// A fresh temporary folder for one test, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace winery::test
