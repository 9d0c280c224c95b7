/*
 * Hands out scene objects by template name, reusing a filed instance when one is still alive and
 * instantiating a cached template otherwise. The short Get overloads fill in an empty folder or
 * the pool root and end in the four-argument one. Recycle files an instance under its object name,
 * which Get has set to the same key it searches by, so the name must stay unchanged while the
 * object is out.
 */
#include "core/ObjectPool.h"

#include "core/LocalAssetMgr.h"

namespace winery {

void ObjectPool::Init() {
    poolTrans = engine::GameObject::Create("Pool");
}

engine::Transform* ObjectPool::GetTrans() const {
    engine::GameObject* root = poolTrans.Get();
    return root ? &root->transform() : nullptr;
}

engine::GameObject* ObjectPool::Get(std::string_view folder, std::string_view name, engine::Transform* parent,
                                    bool isResetPos) {
    // The folder takes no part in this key or the template's, so template names need to be unique
    // across folders.
    const std::string key = std::string(name) + "(Clone)";
    engine::GameObject* instance = nullptr;
    if (const auto free = poolDic.find(key); free != poolDic.end()) {
        auto& list = free->second;
        // Destroyed instances come back as null and are dropped on the way; the loop ends at the
        // first live one or an empty list.
        while (!instance && !list.empty()) {
            instance = list.front().Get();
            list.pop_front();
        }
        if (instance) instance->transform().SetParent(parent, true);
    }
    if (!instance) {
        auto found = GODic.find(name);
        if (found == GODic.end()) {
            const std::string path = folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
            auto loaded = LocalAssetMgr::Instance().Load_Prefab(path);
            // Nothing is cached on a failed load, so the next Get of this name tries again.
            if (!loaded) return nullptr;
            found = GODic.emplace(std::string(name), std::move(loaded)).first;
        }
        instance = found->second->Instantiate(parent);
    }
    // Sets the key on new instances too; Recycle relies on it to file them where the next Get
    // looks.
    instance->SetName(key);
    if (isResetPos) {
        instance->transform().SetLocalPosition(engine::Vec3::Zero());
        instance->transform().SetLocalEulerAngles(engine::Vec3::Zero());
    }
    instance->SetActive(true);
    return instance;
}

engine::GameObject* ObjectPool::Get(std::string_view folder, std::string_view name, bool isResetPos) {
    return Get(folder, name, GetTrans(), isResetPos);
}

engine::GameObject* ObjectPool::Get(std::string_view name, engine::Transform* parent, bool isResetPos) {
    return Get(std::string_view{}, name, parent, isResetPos);
}

engine::GameObject* ObjectPool::Get(std::string_view name, bool isResetPos) {
    return Get(std::string_view{}, name, GetTrans(), isResetPos);
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* instance, bool isResetParent) {
    if (!instance || !instance->IsAlive()) return nullptr;
    poolDic[instance->Name()].emplace_back(instance);
    if (isResetParent) instance->transform().SetParent(GetTrans(), true);
    instance->SetActive(false);
    return instance;
}

// Only the records go: the pool root and the filed objects are not destroyed here, but those
// objects can no longer be handed out.
void ObjectPool::Clear() {
    poolDic.clear();
    GODic.clear();
    allPoolDic.clear();
}

}  // namespace winery
