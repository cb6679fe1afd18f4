/*
 * Gives a test an empty folder on disk and points the application's data path at it for the
 * lifetime of one object.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"

namespace engine::test {

/// A fresh data folder for one test, made the application's data folder
/// while it lives and removed afterwards.
class TempDataFolder {
public:
    // The old path is saved first so that nested folders unwind in order. mkdtemp replaces the X
    // characters in pattern itself, so path_ is taken after the call and stays empty if it fails.
    TempDataFolder() : previous_(Application::PersistentDataPath()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestunt-io-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        Application::SetPersistentDataPath(path_.string());
    }
    ~TempDataFolder() {
        Application::SetPersistentDataPath(previous_);
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would restore the path and delete the folder a second time.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    /// The names in the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, and tests compare names by position.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string previous_;
    std::filesystem::path path_;
};

}  // namespace engine::test
