/*
 * Turns each analytics call into a JSON object and passes it to Record, which stamps it, writes it
 * to the open journal and then stores it in a capped queue. Open chooses the journal without
 * touching the queue, so events recorded before it stay in memory but are not written to the file.
 */
#include "sdk/Analytics.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace sdk {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
struct AnalyticsState {
    std::deque<nlohmann::json> events;
    std::size_t dropped = 0;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string path;
    long bytes = 0;  // in the file now
    bool failed = false;
};
AnalyticsState& State() {
    static AnalyticsState s;
    return s;
}

void Record(nlohmann::json event) {
    AnalyticsState& s = State();
    event["time"] = engine::Clock::Current().UtcNow();
    event["frame"] = engine::Time::FrameCount();
    // Serialised before the event is moved into the queue; the replace handler substitutes invalid
    // UTF-8, where the default one would throw.
    const std::string line =
        s.file ? event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n" : std::string();
    if (s.file) {
        // The journal starts afresh at its size limit, keeping the one before it.
        if (s.bytes > 0 && s.bytes + static_cast<long>(line.size()) > static_cast<long>(Analytics::MAX_FILE_BYTES)) {
            // Closed before the rename, since some platforms refuse to rename an open file. With
            // 1,048,500 bytes written, a 100-byte line would pass 1,048,576 and lands here; a
            // single oversized line still goes into an empty file.
            s.file.reset();
            std::error_code ec;
            std::filesystem::rename(s.path, engine::Log::RotatedName(s.path), ec);
            s.file.reset(std::fopen(s.path.c_str(), "a"));
            s.bytes = 0;
        }
    }
    if (s.file) {
        s.bytes += static_cast<long>(line.size());
        // Flushed per event, so a crash loses no line already recorded. A failure is logged once
        // until the next Open.
        if (std::fwrite(line.data(), 1, line.size(), s.file.get()) != line.size() || std::fflush(s.file.get()) != 0) {
            if (!s.failed) engine::Log::Error("Analytics: cannot write " + s.path + "; events are kept in memory");
            s.failed = true;
        }
    }
    s.events.push_back(std::move(event));
    // The 4097th event pushes out the first and makes dropped 1.
    if (s.events.size() > Analytics::MEMORY_CAP) {
        s.events.pop_front();
        ++s.dropped;
    }
}
}  // namespace

void Analytics::Open(const std::string& filePath) {
    AnalyticsState& s = State();
    s.file.reset();
    s.path = filePath;
    s.failed = false;
    if (filePath.empty()) return;
    s.file.reset(std::fopen(filePath.c_str(), "a"));
    if (!s.file) {
        engine::Log::Error("Analytics: cannot open " + filePath + "; events are kept in memory");
        return;
    }
    // Append mode need not report the end as its position before a write, so seek there first; a
    // failed ftell gives -1, counted as 0.
    std::fseek(s.file.get(), 0, SEEK_END);
    s.bytes = std::max(0L, std::ftell(s.file.get()));
}

void Analytics::DesignEvent(const std::string& eventId) { Record({{"kind", "design"}, {"id", eventId}}); }

void Analytics::AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement) {
    Record({{"kind", "ad"}, {"action", action}, {"adType", adType}, {"network", network}, {"placement", placement}});
}

void Analytics::CustomEvent(const std::string& name, const nlohmann::json& properties) {
    // Null properties are stored as an empty object; other values pass unchanged.
    Record({{"kind", "custom"}, {"name", name}, {"properties", properties.is_null() ? nlohmann::json::object() : properties}});
}

const std::deque<nlohmann::json>& Analytics::Events() { return State().events; }

std::size_t Analytics::DroppedCount() { return State().dropped; }

void Analytics::Reset() { State() = AnalyticsState{}; }

}  // namespace sdk
