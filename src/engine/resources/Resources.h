// The resource loader: assets by the game's resource path without extension
// ("refdata/grape", "ui/Win_BattleWindow"), read from one resource root. Paths are
// confined to the root: an absolute path, "..", a backslash or a control character is
// refused as missing and logged as an error. Loaded texts are cached.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // Uses `root` as the resource folder and forgets the cache.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // The first of: next to the executable ("resources/" beside it or one level up), the
    // source tree the build came from. Empty when none holds resources.
    static std::string FindDefaultRoot(const std::string& executablePath);

    // Whether `path` is a safe resource path (relative, no "..", no backslash, no control
    // character, not empty).
    static bool IsSafePath(std::string_view path);
    // File on disk for `path` with one of `extensions` (tried in order), if it exists.
    // Unsafe paths log an error and yield nothing.
    static std::optional<std::string> Resolve(std::string_view path, std::initializer_list<std::string_view> extensions);
    // Text asset (".txt", ".json", ".csv" or no extension); nothing when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Raw bytes of a file with the given extension (".png", ".wav", ".ttf").
    static std::optional<std::string> LoadBytes(std::string_view path, std::string_view extension);
    static void ClearCache();
};

}  // namespace engine
