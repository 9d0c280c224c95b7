// Scene loading by name. Loading destroys every root object not kept on load and then
// builds the named scene with the builder registered for it (the game registers its
// scenes at start). The background form spreads the work over frames and reports progress.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A scene load in progress; progress runs from 0 to 1, and 1 means the scene is loaded.
class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_progress >= 1.0f; }

private:
    friend class SceneManager;
    float m_progress = 0.0f;
    int m_framesLeft = 0;
    int m_frames = 0;
    std::string m_scene;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    static void RegisterScene(const std::string& name, Builder builder);
    // Loads at once; false (logged) for an unknown scene, which leaves the scene as it was.
    static bool LoadScene(const std::string& name);
    // Starts a background load that completes over a few frames; nullptr for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
};

}  // namespace engine
