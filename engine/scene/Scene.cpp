/*
 * Answers questions about a scene handle by asking the current world, since the handle itself
 * stores only a number. Without a current world the queries fall back to false, an empty name, -1
 * or no roots.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"

namespace engine {

namespace {
// Name() returns a reference, so the fallback must outlive the call.
const std::string noName;
}

bool Scene::IsValid() const {
    World* world = World::TryCurrent();
    return world && handle_ != 0 && world->SceneValid(*this);
}

bool Scene::IsLoaded() const {
    World* world = World::TryCurrent();
    return world && world->SceneLoaded(*this);
}

const std::string& Scene::Name() const {
    World* world = World::TryCurrent();
    return world ? world->SceneName(*this) : noName;
}

int Scene::BuildIndex() const {
    World* world = World::TryCurrent();
    return world ? world->SceneBuildIndex(*this) : -1;
}

std::size_t Scene::RootCount() const {
    World* world = World::TryCurrent();
    return world ? world->SceneRoots(*this).size() : 0;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    World* world = World::TryCurrent();
    if (!world) return;
    const auto& roots = world->SceneRoots(*this);
    // Appends, keeping earlier entries.
    out.insert(out.end(), roots.begin(), roots.end());
}

}  // namespace engine
