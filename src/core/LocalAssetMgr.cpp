/*
 * Turns a short asset name into a resource path with a fixed prefix per kind, asks the engine's
 * loader for it and logs when nothing comes back. Templates, sprites and audio share one check and
 * return a shared pointer that is empty on a miss, so callers must test it. Text tables are handed
 * to a callback instead.
 */
#include "core/LocalAssetMgr.h"

#include "core/StaticReset.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace winery {

namespace {
// Loaded assets are cached process-wide by the resource loader; a fresh world forgets them.
const bool g_resetAssetCaches = RegisterStaticReset([] { engine::Resources::ClearCache(); });

// Passes the asset through unchanged, empty or not. The message is an argument, so it is built on
// hits as well as misses.
template <class T>
std::shared_ptr<const T> Found(std::shared_ptr<const T> asset, const std::string& missMessage) {
    if (!asset) engine::Log::Error(missMessage);
    return asset;
}
}  // namespace

LocalAssetMgr::LocalAssetMgr() : EditorFilePath(engine::Resources::Root() + "/Editor") {}

// The callback runs once on either path, before this method returns. It must hold a target, since
// calling an empty std::function throws.
void LocalAssetMgr::Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    // This record lives on the stack, so the pointer is valid only during the callback; a callback
    // that needs the text later must copy it.
    const TextAsset asset{path, *text};
    callback(&asset);
}

std::shared_ptr<const engine::ObjectTemplate> LocalAssetMgr::Load_UI(std::string_view winName) {
    const std::string path = std::string(basic_ui) + "Win_" + std::string(winName);
    return Found(engine::Resources::LoadTemplate(path), "Failed UIPrb_Local from " + path);
}

std::shared_ptr<const engine::ObjectTemplate> LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    const std::string path = std::string(basic_ui) + "Prefab/" + std::string(name);
    return Found(engine::Resources::LoadTemplate(path), "Failed Load_UIPrefab from " + path);
}

// The miss text is the same as Load_UIPrefab's; the logged path tells them apart, starting with
// "Prefab/" here and "ui/Prefab/" there.
std::shared_ptr<const engine::ObjectTemplate> LocalAssetMgr::Load_Prefab(std::string_view name) {
    const std::string path = "Prefab/" + std::string(name);
    return Found(engine::Resources::LoadTemplate(path), "Failed Load_UIPrefab from " + path);
}

std::shared_ptr<const engine::Sprite> LocalAssetMgr::Load_UISprite(std::string_view pack, std::string_view name) {
    const std::string path = Format("Atlas/{0}/{1}", pack, name);
    return Found(engine::Resources::LoadSprite(path), "Load_UISprite: sprite = " + path + ", failed!");
}

std::shared_ptr<const engine::AudioClip> LocalAssetMgr::Load_Music(std::string_view name) {
    const std::string path = std::string(basic_music) + std::string(name);
    return Found(engine::Resources::LoadAudio(path), "Failed Load_Music from " + path);
}

}  // namespace winery
