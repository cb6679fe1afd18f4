#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Checks a resource folder the way the game would load it: the build
/// list, every scene under scenes/, every template under templates/ and
/// every other JSON file that names a settings asset "type" (other JSON is
/// only checked to parse). Scenes are built, so every field and reference
/// is resolved; that happens in a private world, asleep, and the current
/// world is restored afterwards. Component and asset classes must be
/// registered in ClassRegistry beforehand.
class DataValidator {
public:
    explicit DataValidator(std::filesystem::path root) : root_(std::move(root)) {}

    /// Every error found, each naming its file and entry; empty when all is well.
    std::vector<std::string> Run();
    /// The JSON files (resource paths) the last Run looked at, in order.
    const std::vector<std::string>& CheckedFiles() const { return checked_; }

private:
    std::filesystem::path root_;
    std::vector<std::string> checked_;
};

}  // namespace engine
