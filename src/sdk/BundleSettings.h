// Settings of the analytics bundle, read from the resource "SDKBundle/Settings" (JSON):
// enable flags, the analytics SDK's keys per phone platform, the social app id, the
// attribution app tokens per platform and the editor's advertising id. The packaged file
// holds placeholders; real keys are supplied by a build's own settings file, never by code.
#pragma once

#include <optional>
#include <string>

namespace sdk {

struct BundleSettings {
    bool analyticsEnabled = false;
    std::string androidGameKey, androidSecretKey, iosGameKey, iosSecretKey;
    std::string socialAppId;
    bool attributionEnabled = false;
    std::string androidAppToken, iosAppToken;
    std::string editorAdvertisingId;

    // Loads and checks the settings resource; nothing (logged) when missing or malformed.
    static std::optional<BundleSettings> Load(const std::string& resourcePath = "SDKBundle/Settings");
};

}  // namespace sdk
