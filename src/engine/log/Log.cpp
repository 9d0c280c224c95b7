/*
 * Sends each line to three places that share one process-wide LogState: the spdlog logger, the
 * recent-lines deque and the registered captures. Info, Warning and Error all go through Write,
 * which cuts the text once and hands the same cut line to all three. Configure replaces only the
 * logger, so recent lines and live captures survive it. Nothing here takes a lock and the sinks
 * are spdlog's single-threaded kind, so calls must not overlap between threads.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace engine {

namespace {

constexpr std::size_t RECENT_CAPACITY = 1000;

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::deque<LogLine> recent;
    // Not owned: each LogCapture adds itself on construction and must remove itself before it
    // dies, or Write would follow a dangling pointer.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so logging also works from the static initialisers of other files.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::off;
}

std::shared_ptr<spdlog::logger> MakeLogger(LogLevel stderrLevel, const std::string& filePath) {
    auto err = std::make_shared<spdlog::sinks::stderr_sink_st>();
    // Error is 2, so a level of 3 or more turns this sink off. The file sink gets no level of its
    // own and takes every line from info up.
    err->set_level(static_cast<int>(stderrLevel) > static_cast<int>(LogLevel::Error) ? spdlog::level::off
                                                                                      : ToSpd(stderrLevel));
    std::vector<spdlog::sink_ptr> sinks{err};
    if (!filePath.empty()) {
        try {
            sinks.push_back(
                std::make_shared<spdlog::sinks::rotating_file_sink_st>(filePath, Log::MAX_FILE_BYTES, 1, false));
        } catch (const spdlog::spdlog_ex&) {
            // A log file that cannot be opened is not worth stopping the game for.
        }
    }
    auto logger = std::make_shared<spdlog::logger>("winery", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Info lines may wait in the file buffer until a warning or error flushes them.
    logger->flush_on(spdlog::level::warn);
    return logger;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Configure(LogLevel stderrLevel, const std::string& filePath) {
    State().logger = MakeLogger(stderrLevel, filePath);
}

std::string Log::Cut(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // text[keep] is the first byte dropped. For "aé" (61 C3 A9) and max 2, it is A9, so keep falls
    // to 1 and the result is "a… (2 more bytes)". The suffix comes on top of max.
    std::size_t keep = max;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    return std::string(text.substr(0, keep)) + "… (" + std::to_string(text.size() - keep) + " more bytes)";
}

std::string Log::RotatedName(const std::string& path) {
    // spdlog's own naming: the index goes before the extension.
    const auto [base, ext] = spdlog::details::file_helper::split_by_extension(path);
    return base + ".1" + ext;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Lines logged before Configure still reach standard error, from warning up.
    if (!s.logger) s.logger = MakeLogger(LogLevel::Warning, "");
    const std::string line = Cut(text);
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    s.logger->log(ToSpd(level), "{}", line);
    s.recent.push_back(LogLine{level, line});
    if (s.recent.size() > RECENT_CAPACITY) s.recent.pop_front();
    for (LogCapture* c : s.captures) c->m_lines.push_back(LogLine{level, line});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::vector<LogLine> Log::Recent(std::size_t count) {
    const auto& r = State().recent;
    // Without the minimum, asking for 5 lines when 3 are kept would step before the beginning.
    const std::size_t n = std::min(count, r.size());
    return std::vector<LogLine>(r.end() - static_cast<std::ptrdiff_t>(n), r.end());
}

void Log::ClearRecent() { State().recent.clear(); }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : m_lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Compares with the stored text, which Write has already cut to MAX_LINE.
std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
