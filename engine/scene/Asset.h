#pragma once

#include <string>

namespace engine {

/// Something loaded from resources/ and shared by reference: settings
/// assets, templates, and later clips and meshes. Lives as long as the asset
/// cache or the references that hold it.
class Asset {
public:
    virtual ~Asset() = default;
    /// The resource path it was loaded from ("" for assets made in code).
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

}  // namespace engine
