// The local analytics sink: design events (one text id), ad events (action, ad type,
// network, placement) and custom events (name and properties), each appended as one JSON
// line to analytics.jsonl beside the save. The most recent events are also kept in memory
// for the automation protocol; the cap keeps a day-long session's memory flat, and the file
// starts afresh at its size limit, keeping the one before.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

class Analytics {
public:
    // Starts writing to `filePath` (appending); an empty path keeps events in memory only.
    static void Open(const std::string& filePath);
    static void DesignEvent(const std::string& eventId);
    static void AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement);
    static void CustomEvent(const std::string& name, const nlohmann::json& properties);
    // How many events memory keeps; older ones are dropped from memory (not from the file).
    static constexpr std::size_t MEMORY_CAP = 4096;
    // The journal file starts afresh past this size, keeping the one before as
    // "analytics.1.jsonl", so it never grows without end.
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

    // The most recent events of this run (at most MEMORY_CAP), oldest first.
    static const std::deque<nlohmann::json>& Events();
    // Events of this run dropped from memory by the cap.
    static std::size_t DroppedCount();
    // Forgets the events and closes the file (tests).
    static void Reset();
};

}  // namespace sdk
