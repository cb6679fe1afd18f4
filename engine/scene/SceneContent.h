#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {

class World;

/// A scene read from its file, ready to be built into a scene instance.
class SceneContent {
public:
    virtual ~SceneContent() = default;
    /// Creates the scene's objects, asleep, into `scene`. False with a
    /// message on failure (the scene is then removed again).
    virtual bool Build(World& world, Scene scene, std::string& error) = 0;
};

}  // namespace engine
