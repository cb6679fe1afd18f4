#pragma once

#include <memory>
#include <string>

#include "engine/scene/SceneContent.h"

namespace engine {

/// Where scenes come from: the data layer reads them from resources/, tests
/// can make them in code. Build indices follow the source's build list.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// The scene's build index, or -1 when it is not in the build list.
    virtual int BuildIndexOf(const std::string& name) const = 0;
    /// The name at a build index, or "" when there is none.
    virtual std::string NameOfBuildIndex(int buildIndex) const = 0;
    /// Reads a scene; null with a message when it is missing or damaged.
    virtual std::unique_ptr<SceneContent> Read(const std::string& name, std::string& error) = 0;
};

}  // namespace engine
