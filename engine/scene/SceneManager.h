#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneContent.h"
#include "engine/scene/SceneSource.h"

namespace engine {

class World;

/// Loads and unloads scene instances from a scene source. Loads run one at
/// a time over several frames: read, build (progress 0.9), then activation
/// once allowed. Activation happens at the start of a frame, so the new
/// scene's awake, enable and first-frame calls run before any routine that
/// waits on the load resumes.
class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    void SetSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
    SceneSource* Source() const { return source_.get(); }

    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads and activates at once; false (logged) when the scene cannot be read.
    bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads that instance at the start of the next frame.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    Scene GetActiveScene() const;
    bool SetActiveScene(Scene scene);
    int SceneCount() const;
    Scene GetSceneAt(int index) const;
    /// The first loaded instance with that name, or an invalid scene.
    Scene GetSceneByName(const std::string& name) const;

    Event<Scene, LoadSceneMode>& OnSceneLoaded() { return sceneLoaded_; }
    Event<Scene>& OnSceneUnloaded() { return sceneUnloaded_; }

    /// Advances pending operations; the world calls it at the start of each frame.
    void Step();
    bool Busy() const { return !loads_.empty() || !unloads_.empty(); }

private:
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        LoadSceneMode mode;
        int stage = 0;  // 0 queued, 1 read, 2 built
        std::unique_ptr<SceneContent> content;
    };
    struct PendingUnload {
        std::shared_ptr<AsyncOperation> op;
        Scene scene;
    };

    bool Read(PendingLoad& load);
    bool Build(PendingLoad& load);
    void Activate(PendingLoad& load);
    void Fail(PendingLoad& load, const std::string& message);
    void Unload(Scene scene);
    static void Finish(AsyncOperation& op);

    World& world_;
    std::unique_ptr<SceneSource> source_;
    std::deque<PendingLoad> loads_;
    std::deque<PendingUnload> unloads_;
    Event<Scene, LoadSceneMode> sceneLoaded_;
    Event<Scene> sceneUnloaded_;
};

}  // namespace engine
