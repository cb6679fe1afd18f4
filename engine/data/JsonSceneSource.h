#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneDocument.h"
#include "engine/scene/SceneSource.h"

namespace engine {

/// Scenes from `<root>/scenes/<Name>.json`; the build order comes from
/// `<root>/scenes/BuildList.json`, {"scenes": ["Startup", "Base"]}, where a
/// scene's build index is its position. A missing list is an empty one.
class JsonSceneSource final : public SceneSource {
public:
    explicit JsonSceneSource(std::filesystem::path root = Resources::Root());

    int BuildIndexOf(const std::string& name) const override;
    std::string NameOfBuildIndex(int buildIndex) const override;
    /// Parses and checks the whole file; null with every error, one a line.
    std::unique_ptr<SceneContent> Read(const std::string& name, std::string& error) override;

    /// Read, with the errors kept in `context`.
    std::shared_ptr<const SceneDocument> ReadDocument(const std::string& name, LoadContext& context) const;
    const std::vector<std::string>& BuildList() const { return buildList_; }
    const std::filesystem::path& Root() const { return root_; }

    /// Reads a build list into `names`; false with the errors in `context`.
    static bool ReadBuildList(const std::filesystem::path& root, std::vector<std::string>& names, LoadContext& context);
    /// The resource path of a scene's file, as messages name it: "scenes/<name>.json".
    static std::string FileNameOf(const std::string& name) { return "scenes/" + name + ".json"; }

private:
    std::filesystem::path root_;
    std::vector<std::string> buildList_;
};

}  // namespace engine
