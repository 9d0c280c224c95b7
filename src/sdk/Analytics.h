// The local analytics sink: design events (one text id), ad events (action, ad type,
// network, placement) and custom events (name and properties), each appended as one JSON
// line to analytics.jsonl beside the save and kept in memory for the automation protocol.
#pragma once

#include <string>
#include <vector>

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
    // Every event of this run, oldest first.
    static const std::vector<nlohmann::json>& Events();
    // Forgets the events and closes the file (tests).
    static void Reset();
};

}  // namespace sdk
