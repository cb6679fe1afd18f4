#pragma once

#include <cstdint>

#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class Fields;

/// An off-screen picture a camera draws into instead of the window: RGBA8
/// colour with a depth buffer. Data only; the renderer makes the GPU side
/// and reads the pixels back on request.
class RenderTexture : public Asset {
public:
    static void Describe(Fields<RenderTexture>& f);

    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 24);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
    /// Sizes below 1 become 1; depth is 0 (none), 16, 24 or 32 bits.
    void Resize(int width, int height);
    void SetDepthBits(int bits);
    /// Changes with every resize, so the GPU side is remade.
    std::uint64_t Version() const { return version_; }

private:
    int width_ = 1;
    int height_ = 1;
    int depthBits_ = 24;
    std::uint64_t version_ = 1;
};

}  // namespace engine
