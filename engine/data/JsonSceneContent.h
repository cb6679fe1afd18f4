#pragma once

#include <memory>
#include <string>

#include "engine/data/SceneDocument.h"
#include "engine/scene/SceneContent.h"

namespace engine {

/// A scene file read by JsonSceneSource. Every Build makes a new,
/// independent set of objects; asset paths resolve through the world's
/// AssetDatabase (AssetDatabase::Of).
class JsonSceneContent final : public SceneContent {
public:
    explicit JsonSceneContent(std::shared_ptr<const SceneDocument> document) : document_(std::move(document)) {}

    /// Fails (every error on its own line) when a field does not fit or a reference does not resolve.
    bool Build(World& world, Scene scene, std::string& error) override;

private:
    std::shared_ptr<const SceneDocument> document_;
};

}  // namespace engine
