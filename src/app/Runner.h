// The headless runner: reads one JSON object per line, answers one JSON object per line
// ({"ok":true,...} or {"ok":false,"error":"..."}), and carries on after any bad line.
// Commands are looked up by their "cmd" text; input, inspection and the later
// subsystems' commands register themselves with AddCommand.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Session.h"

namespace winery::app {

// Thrown by a command for an answer {"ok":false,"error":what}.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Runner {
public:
    using Command = std::function<nlohmann::json(Runner&, const nlohmann::json&)>;

    explicit Runner(Session& session) : m_session(session) {}

    // Reads commands until end of input or "quit"; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    // Answers one line of input.
    nlohmann::json HandleLine(const std::string& line);
    nlohmann::json Handle(const nlohmann::json& command);
    bool QuitRequested() const { return m_quit; }
    Session& GetSession() { return m_session; }

    static void AddCommand(const std::string& name, Command command);

    // Argument readers that throw CommandError naming the problem.
    static double NumberArg(const nlohmann::json& cmd, const char* name, double min, double max);
    static bool BoolArg(const nlohmann::json& cmd, const char* name);
    static std::string TextArg(const nlohmann::json& cmd, const char* name);

private:
    static nlohmann::json LineTooLong();
    Session& m_session;
    bool m_quit = false;
    friend void RegisterCoreCommands();
};

}  // namespace winery::app
