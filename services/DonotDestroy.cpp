#include "services/DonotDestroy.h"

#include <filesystem>

#include "engine/runtime/Application.h"

namespace Common {

std::string DonotDestroy::FolerPath() {
    std::string folder = engine::Application::PersistentDataPath();
    // "/" itself stays: stripping it would turn the root into the working folder.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string DonotDestroy::DriverFolder() {
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / "Drives").string();
}

}  // namespace Common
