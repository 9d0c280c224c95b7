/*
 * Runs the game as a child process joined to the test by two pipes, one for commands and one for
 * answers. Send writes a line, Answer gathers bytes in a buffer until a whole line is there, and
 * Ask and Do chain the two. Kill and Wait both reap the child and clear its id, so whichever comes
 * first ends it and a later Kill does nothing.
 */
#include "support/LiveWinery.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

namespace winery::test {

LiveWinery::LiveWinery(const std::vector<std::string>& args) {
    // A game that dies mid-script must fail the test, not kill it with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        // The child must not keep its own copy of the input's write end, or it would never see the
        // end of its input when Wait closes the test's end.
        for (int fd : {in[0], in[1], out[0], out[1], devnull}) ::close(fd);
        std::vector<std::string> all = {WINERY_EXE, "--headless"};
        all.insert(all.end(), args.begin(), args.end());
        // These pointers lead into the strings of `all`, which must stay unchanged until the exec.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(WINERY_EXE, argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
}

LiveWinery::~LiveWinery() {
    Kill();
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
}

bool LiveWinery::Send(const std::string& line) {
    if (m_in < 0) return false;
    const std::string l = line + "\n";
    return ::write(m_in, l.data(), l.size()) == static_cast<ssize_t>(l.size());
}

std::optional<nlohmann::json> LiveWinery::Answer(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // One read may bring several answers or part of one; what follows the newline stays
        // buffered for the next call.
        if (const auto nl = m_buffer.find('\n'); nl != std::string::npos) {
            const std::string line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            // A line that is not JSON gives a discarded value instead of throwing; Do turns it
            // into an error answer.
            return nlohmann::json::parse(line, nullptr, false);
        }
        // Worked out anew each round, so answers arriving in pieces cannot stretch the wait beyond
        // `ms`.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_out < 0) return std::nullopt;
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char buf[4096];
        const ssize_t n = ::read(m_out, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        m_buffer.append(buf, static_cast<std::size_t>(n));
    }
}

std::optional<nlohmann::json> LiveWinery::Ask(const std::string& line) {
    if (!Send(line)) return std::nullopt;
    return Answer();
}

nlohmann::json LiveWinery::Do(const nlohmann::json& command) {
    const auto answer = Ask(command.dump());
    if (!answer || answer->is_discarded()) return {{"ok", false}, {"error", "no answer"}};
    return *answer;
}

bool LiveWinery::Kill() {
    if (m_pid <= 0) return false;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    // A game that had already exited by itself reports an exit status here, so the result is
    // false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int LiveWinery::Wait() {
    if (m_in >= 0) ::close(m_in);
    m_in = -1;
    if (m_pid <= 0) return -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace winery::test
