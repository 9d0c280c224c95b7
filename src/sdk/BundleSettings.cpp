/*
 * Reads a JSON resource into a BundleSettings, checking the type of each known key. An absent key
 * keeps its default, while a wrong type rejects the whole result, so a caller gets either checked
 * settings or nothing.
 */
#include "sdk/BundleSettings.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace sdk {

std::optional<BundleSettings> BundleSettings::Load(const std::string& resourcePath) {
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Log::Error("SDKBundle settings missing: " + resourcePath);
        return std::nullopt;
    }
    // Parsing without exceptions yields a discarded value on a syntax error, so the object check
    // below catches both broken JSON and a valid array or number.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Error("SDKBundle settings " + resourcePath + " is not a JSON object");
        return std::nullopt;
    }
    BundleSettings s;
    bool ok = true;
    auto flag = [&](const char* name, bool& out) {
        // This check must stay ahead of the lookups: operator[] on a const object requires the key
        // to exist.
        if (!json.contains(name)) return;
        // No conversion is made: 1 or "true" is refused.
        if (json[name].is_boolean())
            out = json[name].get<bool>();
        else
            ok = false, engine::Log::Error(std::string("SDKBundle settings: \"") + name + "\" must be true or false");
    };
    auto text_ = [&](const char* name, std::string& out) {
        if (!json.contains(name)) return;
        if (json[name].is_string())
            out = json[name].get<std::string>();
        else
            ok = false, engine::Log::Error(std::string("SDKBundle settings: \"") + name + "\" must be a text");
    };
    flag("analyticsEnabled", s.analyticsEnabled);
    text_("androidGameKey", s.androidGameKey);
    text_("androidSecretKey", s.androidSecretKey);
    text_("iosGameKey", s.iosGameKey);
    text_("iosSecretKey", s.iosSecretKey);
    text_("socialAppId", s.socialAppId);
    flag("attributionEnabled", s.attributionEnabled);
    text_("androidAppToken", s.androidAppToken);
    text_("iosAppToken", s.iosAppToken);
    text_("editorAdvertisingId", s.editorAdvertisingId);
    // Tested only after all keys are read, so one load logs every wrong type.
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace sdk
