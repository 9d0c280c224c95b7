// The resource loader: assets by the game's resource path without extension
// ("refdata/grape", "ui/Win_BattleWindow"), read from one resource root. Paths are
// confined to the root: an absolute path, "..", a backslash or a control character is
// refused as missing and logged as an error. Loaded assets (texts, object templates,
// sprites, audio clips) are cached per path, misses included, until the root changes.
//
// Sprites the first frame draws can be decoded ahead on a worker thread (PrefetchSprites)
// while the game boots; LoadSprite takes them over, waiting for the worker if need be. The
// worker only reads files and decodes them: it logs nothing and touches no shared state,
// and what it could not decode is loaded (and its fault logged) by LoadSprite as ever. The
// browser build has no threads and decodes nothing ahead.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectTemplate;
struct Sprite;
struct AudioClip;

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
    // The same under `root` instead of the current root, and silent (an unsafe path yields
    // nothing): for work on another thread, which must not touch the shared state or the log.
    static std::optional<std::string> ResolveUnder(const std::string& root, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions);
    // Text asset (".txt", ".json", ".csv" or no extension); nothing when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Raw bytes of a file with the given extension (".png", ".wav", ".ttf").
    static std::optional<std::string> LoadBytes(std::string_view path, std::string_view extension);
    // Object template from "<path>.json", parsed and validated once; nullptr when missing
    // or invalid (an invalid one logs why).
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);
    // Sprite decoded once from "<path>.png"; nullptr when missing or not a PNG.
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    // Starts decoding the sprites at `paths` under the present root on a worker thread. The
    // first LoadSprite of any of them takes them all, if the root is still the same.
    static void PrefetchSprites(std::vector<std::string> paths);
    // Audio clip parsed once from "<path>.wav"; nullptr when missing or not a WAV we play.
    static std::shared_ptr<const AudioClip> LoadAudio(std::string_view path);
    // Forgets every cached asset (holders of an asset keep theirs).
    static void ClearCache();
};

}  // namespace engine
