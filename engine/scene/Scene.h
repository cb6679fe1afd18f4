#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A handle to one loaded (or loading) scene instance. Two loads of the same
/// scene file are two instances with their own handles; a handle of an
/// unloaded instance reads as invalid.
class Scene {
public:
    Scene() = default;
    explicit Scene(std::uint32_t handle) : handle_(handle) {}

    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    int BuildIndex() const;
    std::uint32_t Handle() const { return handle_; }
    std::size_t RootCount() const;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    std::uint32_t handle_ = 0;
};

}  // namespace engine
