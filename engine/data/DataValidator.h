#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetDatabase;

/// Checks a resource folder the way the game would load it: the build
/// list, every scene under scenes/, every template under templates/ and
/// every other JSON file that names a settings asset "type" (other JSON is
/// only checked to parse). Scenes are built, so every field and reference
/// is resolved; that happens in a private world, asleep, and the current
/// world is restored afterwards. Component and asset classes must be
/// registered in ClassRegistry beforehand, and the loaders of the asset
/// kinds that are not JSON (sounds) given by `addLoaders`, as the game adds
/// them to its own database: a reference to such a file resolves only then.
class DataValidator {
public:
    using AddLoaders = std::function<void(AssetDatabase&)>;

    explicit DataValidator(std::filesystem::path root, AddLoaders addLoaders = {})
        : root_(std::move(root)), addLoaders_(std::move(addLoaders)) {}

    /// Every error found, each naming its file and entry; empty when all is well.
    std::vector<std::string> Run();
    /// The JSON files (resource paths) the last Run looked at, in order.
    const std::vector<std::string>& CheckedFiles() const { return checked_; }

private:
    std::filesystem::path root_;
    AddLoaders addLoaders_;
    std::vector<std::string> checked_;
};

}  // namespace engine
