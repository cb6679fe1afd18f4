/*
 * Finds scenes by name or build index under a root folder and turns their JSON files into
 * buildable content. The constructor reads the build list once, and the index lookups then work on
 * that copy. Read goes through ReadDocument to parse the scene file, then wraps the shared
 * document in a JsonSceneContent for building later.
 */
#include "engine/data/JsonSceneSource.h"

#include <system_error>

#include "engine/data/JsonFile.h"
#include "engine/data/JsonSceneContent.h"
#include "engine/runtime/Log.h"

namespace engine {

JsonSceneSource::JsonSceneSource(std::filesystem::path root) : root_(std::move(root)) {
    LoadContext context("scenes/BuildList.json", nullptr);
    // A bad list is logged and leaves buildList_ empty, so index lookups fail while Read by name
    // still works.
    if (!ReadBuildList(root_, buildList_, context)) Log::Error(context.JoinedErrors());
}

bool JsonSceneSource::ReadBuildList(const std::filesystem::path& root, std::vector<std::string>& names,
                                    LoadContext& context) {
    names.clear();
    const std::filesystem::path file = root / "scenes" / "BuildList.json";
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined also gives false and counts as
    // a missing list.
    if (!std::filesystem::exists(file, ec)) return true;
    std::string error;
    const std::optional<nlohmann::json> list = JsonFile::Load(file, error);
    if (!list) {
        context.Error(error);
        return false;
    }
    const auto scenes = list->is_object() ? list->find("scenes") : list->end();
    if (!list->is_object() || scenes == list->end() || !scenes->is_array() || list->size() != 1) {
        context.Error("expected {\"scenes\": [\"Name\", ...]}");
        return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const nlohmann::json& name = (*scenes)[i];
        LoadContext::Entry entry(context, "scene " + std::to_string(i));
        if (!name.is_string() || !Resources::IsResourcePath(name.get_ref<const std::string&>())) {
            context.Error("expected a scene name");
            ok = false;
            continue;
        }
        for (const std::string& earlier : names) {
            if (earlier == name.get_ref<const std::string&>()) {
                context.Error("\"" + earlier + "\" is listed twice");
                ok = false;
            }
        }
        names.push_back(name.get<std::string>());
    }
    // Positions are build indices, so a skipped entry would shift the later ones: in ["A", 5,
    // "B"], "B" would become 1 instead of 2.
    if (!ok) names.clear();
    return ok;
}

int JsonSceneSource::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i) {
        if (buildList_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string JsonSceneSource::NameOfBuildIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return {};
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

std::shared_ptr<const SceneDocument> JsonSceneSource::ReadDocument(const std::string& name,
                                                                   LoadContext& context) const {
    if (!Resources::IsResourcePath(name)) {
        context.Error("\"" + name + "\" is not a scene name");
        return nullptr;
    }
    return SceneDocument::Load(root_ / "scenes" / (name + ".json"), context);
}

std::unique_ptr<SceneContent> JsonSceneSource::Read(const std::string& name, std::string& error) {
    // No asset database is given here; JsonSceneContent::Build passes the world's own.
    LoadContext context(FileNameOf(name), nullptr);
    std::shared_ptr<const SceneDocument> document = ReadDocument(name, context);
    if (!document) {
        error = context.JoinedErrors();
        return nullptr;
    }
    return std::make_unique<JsonSceneContent>(std::move(document));
}

}  // namespace engine
