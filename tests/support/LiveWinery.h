// The built winery executable in headless mode as a live child process: commands go in on
// its standard input one line at a time and answers come back one per line, so a test can
// play a script step by step, kill the game at will or wait for its normal exit. Its
// standard error is discarded.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace winery::test {

class LiveWinery {
public:
    // Starts `winery --headless` followed by `args`.
    explicit LiveWinery(const std::vector<std::string>& args);
    // Kills the game if it still runs.
    ~LiveWinery();
    LiveWinery(const LiveWinery&) = delete;
    LiveWinery& operator=(const LiveWinery&) = delete;

    // Writes one line; false when the game no longer reads.
    bool Send(const std::string& line);
    // The next answer, or nothing when none comes within `ms`.
    std::optional<nlohmann::json> Answer(int ms = 20000);
    // Send, then Answer.
    std::optional<nlohmann::json> Ask(const std::string& line);
    // Ask for a command object; an {"ok":false,"error":...} answer when the game is gone.
    nlohmann::json Do(const nlohmann::json& command);
    // SIGKILL; true when the process was still running.
    bool Kill();
    // Closes the game's input and waits for its normal exit; the exit code (-1 otherwise).
    int Wait();

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
    std::string m_buffer;
};

}  // namespace winery::test
