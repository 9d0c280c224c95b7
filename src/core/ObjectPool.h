// Pooled scene objects by name: each object template is loaded once on demand (through
// LocalAssetMgr) and instantiated under a parent; returned instances wait, inactive, under
// their name for the next Get. Workers, trucks, forklifts, machines, grape items, barrels
// and coin effects come from here; start-up calls Init first.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"

namespace winery {

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Free instances by instance name, oldest first. Held weakly: an instance destroyed
    // while filed (a scene change takes the pool root with it) is skipped, never handed out.
    std::map<std::string, std::deque<engine::WeakRef<engine::GameObject>>, std::less<>> poolDic;
    // Templates loaded so far, by template name (the folder is not part of the key).
    std::map<std::string, std::shared_ptr<const engine::ObjectTemplate>, std::less<>> GODic;
    // A second pool with the same rules; nothing uses it yet.
    std::map<std::string, std::deque<engine::WeakRef<engine::GameObject>>, std::less<>> allPoolDic;

    // Creates the pool root "Pool" at the scene root.
    void Init();

    // An active instance of the template `folder`/`name` under `parent` (the pool root when
    // none is given): a free one re-parented keeping its world placement, else a new one
    // with the template's local placement. Named `name` + "(Clone)"; with `isResetPos` its
    // local position and rotation become zero. nullptr when the template cannot be loaded.
    engine::GameObject* Get(std::string_view folder, std::string_view name, engine::Transform* parent, bool isResetPos);
    // Get under the pool root.
    engine::GameObject* Get(std::string_view folder, std::string_view name, bool isResetPos);
    // Get of a template without folder.
    engine::GameObject* Get(std::string_view name, engine::Transform* parent, bool isResetPos);
    // Get of a template without folder, under the pool root.
    engine::GameObject* Get(std::string_view name, bool isResetPos);

    // Files `instance` as free under its current name; with `isResetParent` moves it under
    // the pool root keeping its world placement; deactivates it and returns it.
    engine::GameObject* Recycle(engine::GameObject* instance, bool isResetParent);

    // The pool root's transform (nullptr before Init or after the root was destroyed).
    engine::Transform* GetTrans() const;
    // Forgets the free instances and the loaded templates.
    void Clear();

private:
    engine::WeakRef<engine::GameObject> poolTrans;
};

}  // namespace winery
