// libFuzzer target for the analytics bundle settings loader (built with -DWINERY_FUZZ=ON and
// clang): any text as "SDKBundle/Settings.json" is either refused with nothing or gives
// settings that hold exactly the values of the text's fields.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/BundleSettings.h"

namespace {

std::string g_file;

void ExpectText(const nlohmann::json& j, const char* name, const std::string& got) {
    if (j.contains(name) ? got != j[name].get<std::string>() : !got.empty()) std::abort();
}
void ExpectFlag(const nlohmann::json& j, const char* name, bool got) {
    if (j.contains(name) ? got != j[name].get<bool>() : got) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Configure(static_cast<engine::LogLevel>(3), "");
    // In memory where the system has it: rewriting a file on ext4 waits for the disk at close.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto root = base / ("winery-bundle-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "SDKBundle");
    engine::Resources::SetRoot(root.string());
    g_file = (root / "SDKBundle" / "Settings.json").string();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(g_file).parent_path().parent_path(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const auto settings = sdk::BundleSettings::Load();
    // Nothing is kept from one input to the next (kept memory would look like a leak).
    engine::Resources::ClearCache();
    engine::Log::ClearRecent();
    if (!settings) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) std::abort();  // accepted something that is not a settings object
    ExpectFlag(j, "analyticsEnabled", settings->analyticsEnabled);
    ExpectFlag(j, "attributionEnabled", settings->attributionEnabled);
    ExpectText(j, "androidGameKey", settings->androidGameKey);
    ExpectText(j, "androidSecretKey", settings->androidSecretKey);
    ExpectText(j, "iosGameKey", settings->iosGameKey);
    ExpectText(j, "iosSecretKey", settings->iosSecretKey);
    ExpectText(j, "socialAppId", settings->socialAppId);
    ExpectText(j, "androidAppToken", settings->androidAppToken);
    ExpectText(j, "iosAppToken", settings->iosAppToken);
    ExpectText(j, "editorAdvertisingId", settings->editorAdvertisingId);
    return 0;
}
