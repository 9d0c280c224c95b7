// The engine's log: three levels, written through spdlog to standard error and an optional
// file beside the save, kept in a ring of recent lines for the automation protocol, and
// copied to any active LogCapture so tests can assert exact texts in order. A line longer
// than MAX_LINE is cut there (a damaged save value quoted in a warning must not copy megabytes
// into the file at every start), and the file starts afresh past MAX_FILE_BYTES, keeping the
// one before as "<name>.1.<ext>", so the log never grows without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    static constexpr std::size_t MAX_LINE = 2000;
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sets where lines go: standard error from `stderrLevel` up (Error+1 silences it), and a
    // file when `filePath` is not empty (appended to, rotated at MAX_FILE_BYTES). Called once
    // by the entry points; tests keep the default.
    static void Configure(LogLevel stderrLevel, const std::string& filePath);
    // Up to `count` most recent lines, oldest first.
    static std::vector<LogLine> Recent(std::size_t count);
    // Forgets the recent lines (fresh world in tests).
    static void ClearRecent();
    // `text` cut to at most `max` bytes (not inside a UTF-8 character), with how much was cut.
    static std::string Cut(std::string_view text, std::size_t max = MAX_LINE);
    // The name a rotated file gets: "dir/winery.log" -> "dir/winery.1.log".
    static std::string RotatedName(const std::string& path);
};

// Records every line logged while it is alive (innermost and outer captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_lines; }
    // Texts of the lines at `level`, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    // Number of lines whose text equals `text` exactly.
    std::size_t Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    // Whether some line contains `fragment`.
    bool ContainsFragment(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> m_lines;
};

}  // namespace engine
