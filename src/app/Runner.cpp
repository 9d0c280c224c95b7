/*
 * Answers a line-based JSON protocol that drives the game session. Run reads a line, HandleLine
 * limits its size and nesting and parses it, and Handle looks the command up in a shared table and
 * calls it. Commands read their arguments through NumberArg, BoolArg and TextArg, which throw
 * CommandError on bad input; Handle turns exceptions into error answers, so a failed command does
 * not end the loop. Other modules add to the same table through AddCommand, even before main
 * starts.
 */
#include "app/Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include "app/StateReport.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "sdk/Analytics.h"

namespace winery::app {

using nlohmann::json;

namespace {
// What one command may cost. An hour of play at 60 frames a second answers within a few
// seconds; longer runs are several commands. A line of more than 1 MiB or nested deeper
// than 64 is refused before it is parsed (no command needs either), so no line costs
// more memory or time than its own length.
constexpr double MAX_FRAMES = 216000;
constexpr std::size_t MAX_LINE = 1 << 20;
constexpr int MAX_DEPTH = 64;
// The manual clock stays where --clock may put it: from 1970 to about the year 2920.
constexpr double MAX_CLOCK = 3.0e10;

// Deepest nesting of arrays and objects in `line`, counting none inside strings; stops
// counting once past `limit`.
int NestingDepth(const std::string& line, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : line) {
        if (inString) {
            // The character after a backslash is skipped, so in "a\"[" the escaped quote does not
            // close the string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // For [[1],{"a":[2]}] the depth goes 1, 2, 1, 2, 3, so the result is 3.
            deepest = std::max(deepest, ++depth);
            // Gives up at limit + 1, which is enough for the caller to see that the limit is
            // passed.
            if (deepest > limit) return deepest;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

// Reads one line of at most `max` characters into `out`. A longer line is read to its end
// and dropped (`tooLong`), holding no more than `max` of it. False at the end of input.
bool ReadLine(std::istream& in, std::string& out, std::size_t max, bool& tooLong) {
    out.clear();
    tooLong = false;
    // Tells a last line without a newline, which is still delivered, from an end of input with
    // nothing before it.
    bool any = false;
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading from the buffer directly bypasses the stream's own state, so the end has to
            // be recorded by hand.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (tooLong) continue;
        // Tested before the character is added, so a line of exactly `max` characters passes and
        // the next character makes it too long.
        if (out.size() >= max) {
            tooLong = true;
            out.clear();
            out.shrink_to_fit();
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
}

// Other files register commands from static initialisers, whose order across files is not fixed. A
// function-local static is built on first use, so the table exists whichever file comes first.
std::map<std::string, Runner::Command>& Commands() {
    static std::map<std::string, Runner::Command> commands;
    return commands;
}

json Ok() { return json{{"ok", true}}; }

json Advance(Runner& r, const json& cmd) {
    // The limit in seconds follows the frame rate: at 60 fps it is 216000 / 60 = 3600.
    const double seconds = Runner::NumberArg(cmd, "seconds", 0, MAX_FRAMES / r.GetSession().Opts().fps);
    // Rounds to the nearest frame: at 60 fps 0.5 s gives 30 frames, while 0.008 s gives 0.48 and
    // so none, still answered as ok.
    const auto frames = std::llround(seconds * r.GetSession().Opts().fps);
    r.GetSession().StepFrames(frames);
    json a = Ok();
    a["frames"] = frames;
    return a;
}

json Frames(Runner& r, const json& cmd) {
    const double n = Runner::NumberArg(cmd, "n", 0, MAX_FRAMES);
    if (n != std::floor(n)) throw CommandError("n must be a whole number");
    r.GetSession().StepFrames(static_cast<long long>(n));
    return Ok();
}

json ClockCmd(Runner& r, const json& cmd) {
    engine::ManualClock* clock = r.GetSession().Manual();
    // Manual() gives null when the session has no clock that can be moved.
    if (!clock) throw CommandError("the clock can only be moved in headless runs");
    if (cmd.contains("shift")) {
        // Bounded where it lands, as a set is: repeated shifts cannot pass the limits.
        const double now = clock->UtcNow();
        const double shift = Runner::NumberArg(cmd, "shift", -MAX_CLOCK, MAX_CLOCK);
        // With the clock at 1000, a shift of -1000 lands on 0 and is accepted, while -1001 is
        // refused. When a command has both "shift" and "set", only the shift is applied.
        if (now + shift < 0 || now + shift > MAX_CLOCK)
            throw CommandError(fmt::format(
                "\"shift\" must keep the clock from 0 to {:.0f} (it is at {:.0f}, so from {:.0f} to {:.0f})", MAX_CLOCK,
                now, -now, MAX_CLOCK - now));
        clock->Shift(shift);
    } else if (cmd.contains("set")) {
        clock->Set(Runner::NumberArg(cmd, "set", 0, MAX_CLOCK));
    } else {
        throw CommandError("clock needs \"shift\" or \"set\"");
    }
    json a = Ok();
    a["clock"] = clock->UtcNow();
    return a;
}

json Focus(Runner&, const json& cmd) {
    engine::App::SetFocus(Runner::BoolArg(cmd, "value"));
    return Ok();
}

json State(Runner&, const json&) {
    json a = BuildStateReport();
    a["ok"] = true;
    return a;
}

json Store(Runner&, const json& cmd) {
    const std::string key = Runner::TextArg(cmd, "key");
    json a = Ok();
    a["key"] = key;
    // A missing key is not an error: the answer is ok with "exists" false and has no "kind" or
    // "value".
    const auto v = engine::Storage::Current().Get(key);
    a["exists"] = v.has_value();
    if (v) {
        if (const int* i = std::get_if<int>(&*v)) {
            a["kind"] = "int";
            a["value"] = *i;
        } else if (const float* f = std::get_if<float>(&*v)) {
            a["kind"] = "float";
            a["value"] = *f;
        } else {
            a["kind"] = "text";
            // Reached for whatever is neither int nor float. A further value type in the store
            // would need its own branch, since std::get throws on a mismatch.
            a["value"] = std::get<std::string>(*v);
        }
    }
    return a;
}

json LogCmd(Runner&, const json& cmd) {
    // A fraction is cut off by the cast below, so 2.7 asks for 2 lines; the minimum of 1 keeps the
    // result above zero.
    const double count = cmd.contains("count") ? Runner::NumberArg(cmd, "count", 1, 1000) : 200;
    json lines = json::array();
    for (const auto& l : engine::Log::Recent(static_cast<std::size_t>(count)))
        lines.push_back({{"level", engine::LogLevelName(l.level)}, {"text", l.text}});
    json a = Ok();
    a["lines"] = lines;
    return a;
}
json Events(Runner&, const json&) {
    json a = Ok();
    a["events"] = sdk::Analytics::Events();
    a["dropped"] = sdk::Analytics::DroppedCount();
    return a;
}
}  // namespace

// Called from Handle on the first command. AddCommand overwrites, so a core name replaces an entry
// that another module registered earlier under the same name.
void RegisterCoreCommands() {
    Runner::AddCommand("advance", Advance);
    Runner::AddCommand("frames", Frames);
    Runner::AddCommand("clock", ClockCmd);
    Runner::AddCommand("focus", Focus);
    Runner::AddCommand("quit", [](Runner& r, const json&) {
        engine::App::Quit();
        // Only sets the flag; Run still writes this command's answer and then leaves its loop.
        r.m_quit = true;
        return Ok();
    });
    Runner::AddCommand("state", State);
    Runner::AddCommand("store", Store);
    Runner::AddCommand("log", LogCmd);
    Runner::AddCommand("events", Events);
}

json Runner::LineTooLong() {
    return {{"ok", false}, {"error", fmt::format("a line may be at most {} bytes long", MAX_LINE)}};
}

void Runner::AddCommand(const std::string& name, Command command) { Commands()[name] = std::move(command); }

double Runner::NumberArg(const json& cmd, const char* name, double min, double max) {
    if (!cmd.contains(name)) throw CommandError(std::string("missing \"") + name + "\"");
    const json& v = cmd[name];
    if (!v.is_number()) throw CommandError(std::string("\"") + name + "\" must be a number");
    const double d = v.get<double>();
    // Both bounds are inclusive. The finite test is needed because NaN would pass both
    // comparisons.
    if (!std::isfinite(d) || d < min || d > max)
        throw CommandError(fmt::format("\"{}\" must be from {} to {}", name, min, max));
    return d;
}

bool Runner::BoolArg(const json& cmd, const char* name) {
    // The presence test must come first: operator[] on a const json object has undefined behaviour
    // for a missing key.
    if (!cmd.contains(name) || !cmd[name].is_boolean())
        throw CommandError(std::string("\"") + name + "\" must be true or false");
    return cmd[name].get<bool>();
}

std::string Runner::TextArg(const json& cmd, const char* name) {
    if (!cmd.contains(name) || !cmd[name].is_string())
        throw CommandError(std::string("\"") + name + "\" must be a text");
    return cmd[name].get<std::string>();
}

json Runner::Handle(const json& command) {
    // Once, however many commands other modules added before the first line.
    static const bool coreRegistered = (RegisterCoreCommands(), true);
    (void)coreRegistered;
    if (!command.is_object()) return {{"ok", false}, {"error", "a command must be a JSON object"}};
    if (!command.contains("cmd") || !command["cmd"].is_string())
        return {{"ok", false}, {"error", "missing \"cmd\""}};
    const std::string name = command["cmd"].get<std::string>();
    const auto it = Commands().find(name);
    if (it == Commands().end()) return {{"ok", false}, {"error", "unknown command \"" + name + "\""}};
    // Nothing is rolled back when a command throws midway: frames already stepped and input
    // already injected stay in effect.
    try {
        return it->second(*this, command);
    } catch (const CommandError& e) {
        return {{"ok", false}, {"error", name + ": " + e.what()}};
    } catch (const std::exception& e) {
        return {{"ok", false}, {"error", name + " failed: " + e.what()}};
    }
}

json Runner::HandleLine(const std::string& line) {
    // Run has already bounded its lines; this covers callers that pass a line in directly.
    if (line.size() > MAX_LINE) return LineTooLong();
    if (NestingDepth(line, MAX_DEPTH) > MAX_DEPTH)
        return {{"ok", false}, {"error", fmt::format("a line may nest arrays and objects at most {} deep", MAX_DEPTH)}};
    // The last argument turns parser exceptions off, so bad input comes back as a discarded value.
    json command = json::parse(line, nullptr, false);
    if (command.is_discarded()) return {{"ok", false}, {"error", "malformed JSON line"}};
    return Handle(command);
}

int Runner::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    // The quit flag is tested before reading, so after "quit" the loop does not block waiting for
    // another line.
    while (!m_quit && ReadLine(in, line, MAX_LINE, tooLong)) {
        // ReadLine empties a line that is too long, so without the flag test it would pass for a
        // blank one and get no answer.
        if (!tooLong && line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const json answer = tooLong ? LineTooLong() : HandleLine(line);
        // Compact output keeps each answer on one line. Invalid UTF-8, for instance from a stored
        // text, is replaced, because dump would otherwise throw here, outside the try in Handle.
        out << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        // Flushed after each answer, so a client on a pipe can wait for it before sending its next
        // command.
        out.flush();
    }
    if (!m_quit) engine::App::Quit();  // end of input ends the game like a quit
    return 0;
}

}  // namespace winery::app
