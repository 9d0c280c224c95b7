// The facade over the studio's analytics bundle: game-start, game-finish and custom events
// go to the analytics journal, the bundle's counters live in the save store under
// "TarvBundle_" keys, and the attribution SDK takes its app token from the bundle settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/BundleSettings.h"

namespace winery {

class SDKBundle {
public:
    enum class AnalyticsProvider { TarvAnalytics = 0, ExternalAnalytics = 1 };

    static constexpr const char* Version = "1.0.3";
    static inline std::string token;

    // The settings, loaded on first use and asked for again while missing.
    static const sdk::BundleSettings* SDKSettings();
    static void OnGameStarted(const std::string& levelNumber, const nlohmann::json& eventProperties = nullptr);
    static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                               const nlohmann::json& eventProperties);
    static void GameSuccess(const std::string& level) { OnGameFinished(true, 0, level, nullptr); }
    static void GameFailed(const std::string& level) { OnGameFinished(false, 0, level, nullptr); }
    static void GameFinished(bool success, const std::string& level) { OnGameFinished(success, 0, level, nullptr); }
    // A custom event; an empty provider list means the bundle's default providers.
    static void TrackCustomEvent(const std::string& eventName, const nlohmann::json& eventProperties = nullptr,
                                 const std::string& type = "", const std::vector<AnalyticsProvider>& analyticsProviders = {});
    // The attribution app token of the phone platform, with every blank removed.
    static std::string getToken();
    static std::string UpdateAttributionToken(const sdk::BundleSettings& settings);
    static bool IsAnalyticsEnabled();
    static bool IsAttributionEnabled();
    // The bundle's launch counter, counted once per start of the app.
    static void OnAppLaunched();

private:
    static inline std::optional<sdk::BundleSettings> _sdkSettings;
};

}  // namespace winery
