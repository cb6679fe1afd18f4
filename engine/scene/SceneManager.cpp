/*
 * Loads and unloads scenes, either at once or spread over calls to Step. A load passes through
 * reading, building and activation, with its AsyncOperation carrying progress, error and scene to
 * the caller. Queued loads advance one at a time in request order, one stage per Step, while
 * waiting unloads are all handled before them. Failures in reading or building go through Fail,
 * which also finishes the operation.
 */
#include "engine/scene/SceneManager.h"

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back(PendingLoad{op, name, mode, 0, nullptr});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = source_ ? source_->NameOfBuildIndex(buildIndex) : std::string();
    // An index without a name is queued as, say, "#7", so the caller still gets an operation to
    // wait on and the result arrives through it.
    auto op = LoadSceneAsync(name.empty() ? "#" + std::to_string(buildIndex) : name, mode);
    return op;
}

// Runs all three stages in this call, past the queue and without asking AllowSceneActivation.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    PendingLoad load{std::make_shared<AsyncOperation>(), name, mode, 0, nullptr};
    if (!Read(load) || !Build(load)) return false;
    Activate(load);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = scene;
    unloads_.push_back(PendingUnload{op, scene});
    return op;
}

void SceneManager::Finish(AsyncOperation& op) {
    // Set before the callbacks run, so they see the operation as done.
    op.done_ = true;
    op.completed_.Invoke();
}

void SceneManager::Fail(PendingLoad& load, const std::string& message) {
    load.op->error_ = message;
    Log::Error("Scene \"" + load.name + "\" failed to load: " + message);
    // A failure in Build leaves a partly filled scene to remove; one in Read comes before any
    // scene was created.
    if (world_.SceneValid(load.op->scene_)) world_.RemoveScene(load.op->scene_);
    load.op->scene_ = {};
    Finish(*load.op);
}

bool SceneManager::Read(PendingLoad& load) {
    std::string error;
    if (!source_) {
        Fail(load, "no scene source");
        return false;
    }
    load.content = source_->Read(load.name, error);
    if (!load.content) {
        Fail(load, error.empty() ? "not found" : error);
        return false;
    }
    load.op->progress_ = 0.5f;
    load.stage = 1;
    return true;
}

bool SceneManager::Build(PendingLoad& load) {
    const Scene scene = world_.CreateScene(load.name, source_->BuildIndexOf(load.name), SceneRole::Normal);
    // Stored before building, because Fail finds the scene to remove through the operation.
    load.op->scene_ = scene;
    std::string error;
    if (!load.content->Build(world_, scene, error)) {
        Fail(load, error);
        return false;
    }
    load.content.reset();
    load.op->progress_ = 0.9f;
    load.stage = 2;
    return true;
}

void SceneManager::Activate(PendingLoad& load) {
    const Scene scene = load.op->scene_;
    if (load.mode == LoadSceneMode::Single) {
        for (const Scene other : world_.LoadedScenes()) {
            // The new scene is spared; the others go before it is activated.
            if (other != scene) Unload(other);
        }
    }
    world_.ActivateScene(scene);
    // An additive load leaves the active scene as it was.
    if (load.mode == LoadSceneMode::Single) world_.SetActiveScene(scene);
    load.op->progress_ = 1.0f;
    // Listeners to sceneLoaded_ hear of the scene before the operation's own callbacks do.
    sceneLoaded_.Invoke(scene, load.mode);
    Finish(*load.op);
}

void SceneManager::Unload(Scene scene) {
    world_.RemoveScene(scene);
    // Raised after the removal, so listeners get the handle of a scene that is already gone.
    sceneUnloaded_.Invoke(scene);
}

void SceneManager::Step() {
    // Unloads first: they free what a load that activates now might replace.
    while (!unloads_.empty()) {
        PendingUnload unload = std::move(unloads_.front());
        // Taken off the queue before any callback runs; an unload that a callback requests is then
        // handled in this same loop.
        unloads_.pop_front();
        if (!world_.SceneLoaded(unload.scene)) {
            unload.op->error_ = "scene is not loaded";
            Log::Warning("Unload of a scene that is not loaded was ignored");
        } else {
            Unload(unload.scene);
        }
        unload.op->progress_ = 1.0f;
        Finish(*unload.op);
    }
    if (loads_.empty()) return;
    // Only the front load moves, one stage per Step, so a queued load needs at least three:
    // progress goes 0.5, 0.9, 1.0.
    PendingLoad& load = loads_.front();
    bool finished = false;
    switch (load.stage) {
        case 0:
            // False means Fail has already finished the operation, so the entry only has to leave
            // the queue.
            finished = !Read(load);
            break;
        case 1:
            finished = !Build(load);
            break;
        default:
            // While activation is held back the load stays at the front, and the loads behind it
            // wait too.
            if (load.op->AllowSceneActivation()) {
                Activate(load);
                finished = true;
            }
            break;
    }
    if (finished) loads_.pop_front();
}

Scene SceneManager::GetActiveScene() const { return world_.ActiveScene(); }
bool SceneManager::SetActiveScene(Scene scene) { return world_.SetActiveScene(scene); }
int SceneManager::SceneCount() const { return static_cast<int>(world_.LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) const {
    const auto scenes = world_.LoadedScenes();
    // An index out of range gives the default handle, 0, which reads as invalid.
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<std::size_t>(index)] : Scene{};
}

Scene SceneManager::GetSceneByName(const std::string& name) const {
    for (const Scene scene : world_.LoadedScenes()) {
        // Several instances can share a name; the first in the world's order is returned.
        if (world_.SceneName(scene) == name) return scene;
    }
    return {};
}

}  // namespace engine
