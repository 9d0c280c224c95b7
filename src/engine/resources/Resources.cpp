/*
 * Turns a resource path into a file under the current root and, for most loaders, into a cached
 * asset. Those loaders share one ResourceState: they look in their cache, else resolve the path,
 * read and parse the file and store the outcome, failures included; LoadBytes reads the disk on
 * each call. PrefetchSprites gives a worker its own copy of the root and paths, and LoadSprite
 * joins it and moves the results into the sprite cache. Root and caches have no lock, so the
 * worker must stay away from them.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/log/Log.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Sprite.h"

#ifndef WINERY_SOURCE_RESOURCES
#define WINERY_SOURCE_RESOURCES ""
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> ReadFile(const std::string& file);

// Sprites being decoded on a worker thread, until LoadSprite takes them. `root` and `paths`
// are set before the worker starts and never change; the worker fills `sprites` (nullptr
// where it could not decode), which is read only once it has been joined.
struct SpritePrefetch {
    std::string root;
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<const Sprite>> sprites;
#ifndef __EMSCRIPTEN__
    std::thread worker;
#endif
    // Member order matters: `sprites` is sized from the already moved-in `paths`, and the thread
    // starts in the body, once all members exist. Copying is deleted because the worker holds
    // `this`.
    SpritePrefetch(std::string r, std::vector<std::string> p)
        : root(std::move(r)), paths(std::move(p)), sprites(paths.size()) {
#ifndef __EMSCRIPTEN__
        try {
            worker = std::thread([this] { Decode(); });
        } catch (const std::system_error&) {
            // No thread to be had: LoadSprite decodes them itself.
        }
#endif
    }
    ~SpritePrefetch() {
        Finish();
    }
    SpritePrefetch(const SpritePrefetch&) = delete;
    SpritePrefetch& operator=(const SpritePrefetch&) = delete;

    void Decode() {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Resolve would read the shared root and log, so the worker uses its own `root`. An
            // unresolved path leaves its slot nullptr, and LoadSprite tries it again.
            const auto file = Resources::ResolveUnder(root, paths[i], {".png"});
            if (!file) continue;
            std::string error;
            if (const auto bytes = ReadFile(*file)) sprites[i] = Sprite::DecodePng(*bytes, paths[i] + ".png", error);
        }
    }
    void Finish() {
#ifndef __EMSCRIPTEN__
        if (worker.joinable()) worker.join();
#endif
    }
};

struct ResourceState {
    std::string root;
    // The std::less<> maps can be searched by string_view without building a string. A stored
    // nullopt or nullptr records a load that failed.
    std::map<std::string, std::optional<std::string>, std::less<>> textCache;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templateCache;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> spriteCache;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> audioCache;
    std::unique_ptr<SpritePrefetch> prefetch;
};
ResourceState& State() {
    static ResourceState s;
    return s;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Looks `path` up in `cache`, else loads the file with `extension` and builds the asset
// with `make(bytes, fileName)`. Unsafe paths are refused (and logged) and never cached.
template <class T, class Make>
std::shared_ptr<const T> LoadCached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                    std::string_view path, std::string_view extension, Make make) {
    // A cached nullptr is a hit too, so a missing or faulty file is neither read nor logged again
    // until ClearCache.
    if (const auto it = cache.find(path); it != cache.end()) return it->second;
    const auto file = Resources::Resolve(path, {extension});
    if (!file && !Resources::IsSafePath(path)) return nullptr;
    std::shared_ptr<const T> asset;
    if (file)
        if (const auto bytes = ReadFile(*file)) asset = make(*bytes, std::string(path) + std::string(extension));
    cache.emplace(std::string(path), asset);
    return asset;
}
}  // namespace

void Resources::SetRoot(std::string root) {
    State().root = std::move(root);
    ClearCache();
}

const std::string& Resources::Root() { return State().root; }

// For /opt/game/bin/app the candidates are /opt/game/bin/resources, /opt/game/resources and the
// compiled-in folder. One counts only if it holds a `refdata` directory, and a file system error
// there counts as not found.
std::string Resources::FindDefaultRoot(const std::string& executablePath) {
    std::error_code ec;
    std::vector<fs::path> candidates;
    if (!executablePath.empty()) {
        const fs::path exeDir = fs::absolute(executablePath, ec).parent_path();
        candidates.push_back(exeDir / "resources");
        candidates.push_back(exeDir.parent_path() / "resources");
    }
    candidates.emplace_back(WINERY_SOURCE_RESOURCES);
    for (const auto& c : candidates)
        if (!c.empty() && fs::is_directory(c / "refdata", ec)) return c.string();
    return {};
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const char ch : path) {
        // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative
        // and pass for a control character.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7f || ch == '\\' || ch == ':') return false;
    }
    std::size_t start = 0;
    // Compares whole parts between slashes, so "a..b" passes while "a/../b" fails at its second
    // part (start 2, end 4). The last part ends at size(), which puts `start` past it and ends the
    // loop.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == ".." || part == ".") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::Resolve(std::string_view path,
                                              std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) {
        Log::Error("Refused resource path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    return ResolveUnder(Root(), path, extensions);
}

std::optional<std::string> Resources::ResolveUnder(const std::string& root, std::string_view path,
                                                   std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::path(root) / std::string(path);
    for (const std::string_view ext : extensions) {
        fs::path p = base;
        // += appends to the name as it stands: "a.b" becomes "a.b.png", where replace_extension
        // would give "a.png".
        p += std::string(ext);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto& cache = State().textCache;
    if (const auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<std::string> text;
    if (const auto file = Resolve(path, {".txt", ".json", ".csv", ""})) text = ReadFile(*file);
    if (IsSafePath(path)) cache.emplace(std::string(path), text);
    return text;
}

std::optional<std::string> Resources::LoadBytes(std::string_view path, std::string_view extension) {
    if (const auto file = Resolve(path, {extension})) return ReadFile(*file);
    return std::nullopt;
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    return LoadCached(State().templateCache, path, ".json", ObjectTemplate::Parse);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    ResourceState& s = State();
    if (s.prefetch && std::find(s.prefetch->paths.begin(), s.prefetch->paths.end(), path) != s.prefetch->paths.end()) {
        // Taken out of the state first, so the results are handed over once. Finish blocks until
        // the whole list is decoded, not just `path`.
        const std::unique_ptr<SpritePrefetch> done = std::move(s.prefetch);
        done->Finish();
        // Results from a former root are dropped. Failed ones stay out of the cache, so that
        // LoadCached below tries the file again and logs the reason.
        if (done->root == s.root)
            for (std::size_t i = 0; i < done->paths.size(); ++i)
                if (done->sprites[i]) s.spriteCache.emplace(done->paths[i], done->sprites[i]);
    }
    return LoadCached(s.spriteCache, path, ".png",
                      [](std::string_view bytes, std::string_view source) { return Sprite::DecodePng(bytes, source); });
}

void Resources::PrefetchSprites(std::vector<std::string> paths) {
#ifndef __EMSCRIPTEN__
    ResourceState& s = State();
    // Unsafe paths are left for LoadSprite to refuse and log; cached ones, misses included, need
    // no decoding. If nothing remains, an earlier prefetch stays as it is.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const std::string& p) { return !IsSafePath(p) || s.spriteCache.count(p) > 0; }),
                paths.end());
    if (paths.empty()) return;
    // Destroying it joins its worker, so this call can block until that one has finished.
    s.prefetch.reset();  // an earlier one nobody took
    s.prefetch = std::make_unique<SpritePrefetch>(s.root, std::move(paths));
#else
    (void)paths;
#endif
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path) {
    return LoadCached(State().audioCache, path, ".wav", AudioClip::ParseWav);
}

void Resources::ClearCache() {
    ResourceState& s = State();
    s.textCache.clear();
    s.templateCache.clear();
    s.spriteCache.clear();
    s.audioCache.clear();
}

}  // namespace engine
