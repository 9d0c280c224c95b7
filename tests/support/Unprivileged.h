// Runs a piece of a test in a forked child that has given up root (file permissions do not
// bind root, and CI runs as root) and returns the text the child reported.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace winery::test {

// The child runs `body` as user nobody and sends back what it returns; "" when it failed.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    int result[2];
    if (::pipe(result) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(result[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const std::string report = body();
        (void)!::write(result[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(result[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return out;
}

}  // namespace winery::test
