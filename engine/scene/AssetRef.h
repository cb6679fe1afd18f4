#pragma once

#include <memory>
#include <string>

#include "engine/scene/Asset.h"

namespace engine {

/// A saved reference to an asset by resource path ("templates/Coin"). The
/// loader resolves it when the owning file is read; code may also Set it.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {
        if (asset_) path_ = asset_->Path();
    }

    T* Get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::shared_ptr<T>& Shared() const { return asset_; }

    const std::string& Path() const { return path_; }
    std::string& MutablePath() { return path_; }
    void Set(std::shared_ptr<T> asset) {
        asset_ = std::move(asset);
        if (asset_ && !asset_->Path().empty()) path_ = asset_->Path();
    }

private:
    std::string path_;
    std::shared_ptr<T> asset_;
};

}  // namespace engine
