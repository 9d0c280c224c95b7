// Test helper for kill tests that play the game in a forked copy of the test process: the
// options of a headless game on a save file, and a child run to its end (its own exit or a
// signal) with the wait status, and the status in words for a failure message.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/Options.h"

namespace winery::test {

// A headless game on the save file at `path`, its clock starting at `clock` (Unix seconds).
inline app::Options HeadlessOnSave(const std::string& path, double clock) {
    app::Options o;
    o.headless = true;
    o.store = path;
    o.logLevel = "off";
    o.clock = clock;
    return o;
}

// Runs `child` in a forked copy of this process (it must end the process itself) and waits
// for it; the wait status (0, an ordinary exit, when no copy could be made).
inline int RunForked(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "cannot fork";
        return 0;
    }
    if (pid == 0) {
        child();
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

inline bool KilledBySigkill(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The exit code of a child that exited, -1 otherwise.
inline int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace winery::test
