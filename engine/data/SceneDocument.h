#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace engine {

class GameObject;
class World;

/// A scene or template file, parsed and checked, ready to be built any
/// number of times. The file is
///   {"objects": [{"id": 1, "name": "Car", "tag": "Untagged", "layer": 0, "active": true,
///                 "parent": 0, "position": [0, 0, 0], "rotation": [0, 0, 0] (Euler degrees)
///                 or [x, y, z, w] or {"euler": [x, y, z]}, "scale": [1, 1, 1],
///                 "components": [{"id": 2, "type": "Engine", "enabled": true, "fields": {...}}]}]}
/// with every member but "id" and "name" optional (defaults as shown). Ids
/// are positive and unique across objects and components; "parent" names an
/// object listed anywhere in the file; children keep file order.
class SceneDocument {
public:
    struct ComponentEntry {
        std::int64_t id = 0;
        const ClassInfo* type = nullptr;
        bool enabled = true;
        nlohmann::json fields;  ///< checked when built: values need the objects and assets
    };
    struct ObjectEntry {
        std::int64_t id = 0;
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        std::int64_t parent = 0;
        Vector3 position = Vector3::zero();
        Quaternion rotation = Quaternion::identity();
        Vector3 scale = Vector3::one();
        std::vector<ComponentEntry> components;
    };

    /// Checks structure, member types, component classes, ids and parents;
    /// null with every error in `context` (whose file name labels them).
    static std::shared_ptr<const SceneDocument> Parse(const nlohmann::json& root, LoadContext& context);
    /// The same, taking the components' fields out of `root` instead of copying them.
    static std::shared_ptr<const SceneDocument> Parse(nlohmann::json&& root, LoadContext& context);
    /// Reads (bounded) and parses `file`, then Parse.
    static std::shared_ptr<const SceneDocument> Load(const std::filesystem::path& file, LoadContext& context);

    const std::string& FileName() const { return fileName_; }
    const std::vector<ObjectEntry>& Objects() const { return objects_; }
    std::size_t RootCount() const { return roots_.size(); }

    /// Creates the objects asleep in `scene` (World::CreateDormant), adds
    /// their components, reads their fields and resolves references through
    /// `context`. On failure it destroys what it made and leaves the errors
    /// in `context`. `roots` receives the root objects in file order.
    bool Build(World& world, Scene scene, LoadContext& context, std::vector<GameObject*>& roots) const;

private:
    /// `movable` is `root` when its values may be moved out, else null.
    static std::shared_ptr<const SceneDocument> ParseFrom(const nlohmann::json& root, nlohmann::json* movable,
                                                          LoadContext& context);

    std::string fileName_;
    std::vector<ObjectEntry> objects_;
    std::vector<std::size_t> roots_;                  // object indices in file order
    std::vector<std::vector<std::size_t>> children_;  // per object, in file order
};

}  // namespace engine
