// The game's one facade over the resource loader: fixes the folder layout of every asset
// kind and logs each miss with its own message. Callers get the asset or none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"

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
};

}  // namespace winery
