#include "core/LocalAssetMgr.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace winery {

LocalAssetMgr::LocalAssetMgr() : EditorFilePath(engine::Resources::Root() + "/Editor") {}

void LocalAssetMgr::Load_RefData(std::string_view name, const std::function<void(const TextAsset*)>& callback) {
    const std::string path = std::string(basic_refdata) + std::string(name);
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("Failed Load_RefData from " + path);
        callback(nullptr);
        return;
    }
    const TextAsset asset{path, *text};
    callback(&asset);
}

}  // namespace winery
