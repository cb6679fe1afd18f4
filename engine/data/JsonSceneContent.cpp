/*
 * Builds the parsed document into a world, with a fresh LoadContext per call that resolves assets
 * and gathers the errors returned on failure.
 */
#include "engine/data/JsonSceneContent.h"

#include "engine/data/AssetDatabase.h"

namespace engine {

bool JsonSceneContent::Build(World& world, Scene scene, std::string& error) {
    LoadContext context(document_->FileName(), AssetDatabase::Of(world));
    std::vector<GameObject*> roots;
    if (document_->Build(world, scene, context, roots)) return true;
    error = context.JoinedErrors();
    return false;
}

}  // namespace engine
