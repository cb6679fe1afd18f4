/*
 * Loads a resource folder's JSON in a temporary world and gathers the errors into one list. Run
 * checks the build list first, then walks the sorted files and sends each by its folder to a scene
 * build, an asset load or a plain parse. One AssetDatabase serves the whole run, so an asset
 * shared by several files is loaded once and its repeated errors are merged at the end.
 */
#include "engine/data/DataValidator.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneDocument.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

std::vector<std::string> JsonFilesUnder(const std::filesystem::path& root, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        errors.push_back(root.string() + ": no such folder");
        return files;
    }
    // The error-code forms are used so that listing problems do not throw: ec ends the loop and is
    // reported, and the files found so far are still returned.
    auto it = std::filesystem::recursive_directory_iterator(
        root, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError) || it->path().extension() != ".json") continue;
        files.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) errors.push_back(root.string() + ": cannot list: " + ec.message());
    // Directory iteration has no fixed order; sorting makes the errors and CheckedFiles come out
    // the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The path must end in ".json", since five characters are cut without a test.
std::string WithoutJson(const std::string& path) { return path.substr(0, path.size() - 5); }

}  // namespace

std::vector<std::string> DataValidator::Run() {
    std::vector<std::string> errors;
    checked_.clear();
    auto add = [&errors](const std::vector<std::string>& more) {
        errors.insert(errors.end(), more.begin(), more.end());
    };

    World* previous = World::TryCurrent();
    {
        // The database is declared after the world and so destroyed before it, as it requires. The
        // block ends both before the previous world is made current again.
        World world;
        AssetDatabase assets(world, root_);
        if (addLoaders_) addLoaders_(assets);

        LoadContext listContext("scenes/BuildList.json", nullptr);
        std::vector<std::string> buildList;
        JsonSceneSource::ReadBuildList(root_, buildList, listContext);
        for (const std::string& name : buildList) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(root_ / JsonSceneSource::FileNameOf(name), ec)) {
                LoadContext::Entry entry(listContext, "scene \"" + name + "\"");
                listContext.Error("no such scene file");
            }
        }
        add(listContext.Errors());

        for (const std::string& file : JsonFilesUnder(root_, errors)) {
            checked_.push_back(file);
            if (file == "scenes/BuildList.json") continue;
            if (file.starts_with("scenes/")) {
                LoadContext context(file, &assets);
                if (auto document = SceneDocument::Load(root_ / file, context)) {
                    // Seven is the length of "scenes/", so "scenes/town/Inn.json" makes a scene
                    // named "town/Inn".
                    const Scene scene = world.CreateScene(WithoutJson(file.substr(7)), -1, SceneRole::Normal);
                    std::vector<GameObject*> roots;
                    document->Build(world, scene, context, roots);
                    // Removed even when Build reported errors, so scenes do not pile up in the
                    // world.
                    world.RemoveScene(scene);
                }
                add(context.Errors());
            } else if (file.starts_with("templates/")) {
                assets.Load(file, errors);
            } else {
                std::string error;
                const std::optional<nlohmann::json> json = JsonFile::Load(root_ / file, error);
                if (!json) {
                    errors.push_back(file + ": " + error);
                } else if (json->is_object() && json->contains("type")) {
                    assets.Load(file, errors);
                }
            }
        }
    }
    if (previous) previous->MakeCurrent();

    // Assets that several files use report their errors once.
    std::unordered_set<std::string> seen;
    // Only messages with exactly the same text count as repeats.
    std::erase_if(errors, [&seen](const std::string& e) { return !seen.insert(e).second; });
    return errors;
}

}  // namespace engine
