// The game's one facade over the resource loader: fixes the folder layout of every asset
// kind and logs each miss with its own message. Callers get the asset or none.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/resources/Sprite.h"

namespace winery {

// A text resource (design tables): its path and its whole text.
struct TextAsset {
    std::string path;
    std::string text;
};

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr std::string_view basic_ui = "ui/";
    static constexpr std::string_view basic_refdata = "refdata/";
    static constexpr std::string_view basic_music = "Sound/";
    // The streaming-assets folder plus "/Editor"; only editor-time helpers would use it.
    std::string EditorFilePath;

    LocalAssetMgr();

    // Loads the design table "refdata/" + name and calls `callback` at once, with the text
    // or with none (after logging "Failed Load_RefData from " + path).
    void Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback);

    // The window template "ui/Win_" + name; logs "Failed UIPrb_Local from " + path when missing.
    std::shared_ptr<const engine::ObjectTemplate> Load_UI(std::string_view winName);
    // The UI template "ui/Prefab/" + name; logs "Failed Load_UIPrefab from " + path when missing.
    std::shared_ptr<const engine::ObjectTemplate> Load_UIPrefab(std::string_view name);
    // The scene template "Prefab/" + name (name may hold a sub-folder); logs
    // "Failed Load_UIPrefab from " + path when missing.
    std::shared_ptr<const engine::ObjectTemplate> Load_Prefab(std::string_view name);
    // The sprite "Atlas/{pack}/{name}"; logs "Load_UISprite: sprite = " + path + ", failed!" when missing.
    std::shared_ptr<const engine::Sprite> Load_UISprite(std::string_view pack, std::string_view name);
    // The audio clip "Sound/" + name; logs "Failed Load_Music from " + path when missing.
    std::shared_ptr<const engine::AudioClip> Load_Music(std::string_view name);
};

}  // namespace winery
