/*
 * Loads named scenes, at once or spread over a few frames. Both ways look the name up among the
 * registered builders, then end in Build, which clears the active scene and runs the builder.
 * Background loads wait in a pending list that one per-frame system counts down.
 */
#include "engine/scene/SceneManager.h"

#include <map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr int ASYNC_FRAMES = 3;

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    // Weak, so the caller's pointer keeps a load alive: once it is dropped, the entry is erased
    // and its scene is not built.
    std::vector<std::weak_ptr<AsyncOperation>> pending;
    std::string active;
    bool systemRegistered = false;
};
SceneState& State() {
    static SceneState s;
    return s;
}

// The name must have a builder, since operator[] would insert an empty one and calling that
// throws. The name is set first, so the builder already sees it as active.
void Build(const std::string& name) {
    Scene::Active().UnloadNonPersistent();
    State().active = name;
    State().builders[name]();
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!State().builders.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded");
        return false;
    }
    Build(name);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    SceneState& s = State();
    if (!s.builders.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_scene = name;
    op->m_frames = op->m_framesLeft = ASYNC_FRAMES;
    s.pending.push_back(op);
    if (!s.systemRegistered) {
        s.systemRegistered = true;
        // Background loads advance at the start of each frame.
        App::RegisterSystem(FramePhase::PlatformEvents, "engine.sceneLoads", [] {
            auto& pending = State().pending;
            for (auto it = pending.begin(); it != pending.end();) {
                auto op = it->lock();
                if (!op) {
                    it = pending.erase(it);
                    continue;
                }
                // With 3 frames the steps leave 2, 1 and 0: progress reads 0.3, then 0.6, and the
                // third step builds the whole scene before setting 1.
                if (--op->m_framesLeft <= 0) {
                    Build(op->m_scene);
                    op->m_progress = 1.0f;
                    it = pending.erase(it);
                } else {
                    op->m_progress = 0.9f * static_cast<float>(op->m_frames - op->m_framesLeft) / op->m_frames;
                    ++it;
                }
            }
        });
    }
    return op;
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }

}  // namespace engine
