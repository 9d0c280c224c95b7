/*
 * Reports game events to analytics and keeps a few counters in the local save. Game start and
 * finish update the save first and then send their event, while custom events touch only
 * analytics. The token and the enabled flags all come from settings that SDKSettings loads lazily,
 * so each of those readers handles missing settings itself.
 */
#include "core/SDKBundle.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/LocalSave.h"
#include "core/StaticReset.h"
#include "sdk/Analytics.h"

namespace winery {

namespace {
// Saturates: a counter a damaged save left at the int maximum stays there.
void Count(const char* key) {
    const int n = LocalSave::GetInt(key, 0);
    LocalSave::SetInt(key, n < INT_MAX ? n + 1 : n);
}

// Replaces anything that is not a JSON object, including the null default, with an empty object,
// so events always carry an object under "properties".
nlohmann::json Properties(const nlohmann::json& p) { return p.is_object() ? p : nlohmann::json::object(); }
}  // namespace

const sdk::BundleSettings* SDKBundle::SDKSettings() {
    // A function-local static registers the reset once, on the first call. After a reset the
    // settings are empty again and the next call reloads them.
    static const bool registered = RegisterStaticReset([] {
        _sdkSettings.reset();
        token.clear();
    });
    (void)registered;
    if (!_sdkSettings) _sdkSettings = sdk::BundleSettings::Load();
    // Points into the static optional, so a reset invalidates it; ask again rather than keep the
    // pointer.
    return _sdkSettings ? &*_sdkSettings : nullptr;
}

void SDKBundle::OnGameStarted(const std::string& levelNumber, const nlohmann::json& eventProperties) {
    Count("TarvBundle_GameCount");
    LocalSave::SetString("TarvBundle_Level", levelNumber);
    sdk::Analytics::CustomEvent("game_started", {{"level", levelNumber}, {"properties", Properties(eventProperties)}});
}

void SDKBundle::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                               const nlohmann::json& eventProperties) {
    // Only successes are counted here; the game itself was already counted by OnGameStarted.
    if (levelComplete) Count("TarvBundle_SuccessfulGameCount");
    const int best = LocalSave::GetInt("TarvBundle_HighScore", 0);
    // The best is kept as a whole number, so 12.7 against a best of 10 stores 12. With no saved
    // best the comparison starts from 0, and a score of 0, as GameSuccess and GameFailed pass,
    // never changes it.
    if (score > static_cast<float>(best)) LocalSave::SetInt("TarvBundle_HighScore", static_cast<int>(score));
    sdk::Analytics::CustomEvent("game_finished", {{"level", levelNumber},
                                                  {"complete", levelComplete},
                                                  {"score", score},
                                                  {"properties", Properties(eventProperties)}});
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const nlohmann::json& eventProperties,
                                 const std::string& type, const std::vector<AnalyticsProvider>& analyticsProviders) {
    nlohmann::json props = Properties(eventProperties);
    nlohmann::json providers = nlohmann::json::array();
    if (analyticsProviders.empty()) {
        providers.push_back("TarvAnalytics");  // the bundle's default channel
    } else {
        // Keeps the caller's order and any repeats.
        for (AnalyticsProvider p : analyticsProviders)
            providers.push_back(p == AnalyticsProvider::TarvAnalytics ? "TarvAnalytics" : "ExternalAnalytics");
    }
    sdk::Analytics::CustomEvent(eventName, {{"type", type}, {"providers", providers}, {"properties", props}});
}

std::string SDKBundle::UpdateAttributionToken(const sdk::BundleSettings& settings) {
    // This build stands for the Android phone platform.
    token = settings.androidAppToken;
    return token;
}

// Refreshes the shared token from the settings on each call, then strips a copy, so `token` keeps
// its blanks while the result has none. Missing settings give an empty string.
std::string SDKBundle::getToken() {
    const sdk::BundleSettings* s = SDKSettings();
    std::string t = s ? UpdateAttributionToken(*s) : std::string();
    // The parameter is unsigned because std::isspace is undefined for negative character values.
    t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }), t.end());
    return t;
}

// Missing settings count as disabled, and so they do for attribution below.
bool SDKBundle::IsAnalyticsEnabled() {
    const sdk::BundleSettings* s = SDKSettings();
    return s && s->analyticsEnabled;
}

bool SDKBundle::IsAttributionEnabled() {
    const sdk::BundleSettings* s = SDKSettings();
    return s && s->attributionEnabled;
}

// Changes only the saved counter; no analytics event is sent.
void SDKBundle::OnAppLaunched() { Count("TarvBundle_AppLaunchCount"); }

}  // namespace winery
