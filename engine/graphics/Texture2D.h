#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class Fields;

/// RGBA8 pixels, rows bottom up. Every change bumps Version(), so a renderer
/// that uploaded the pixels knows when to upload them again.
class Texture2D : public Asset {
public:
    static void Describe(Fields<Texture2D>& f);

    Texture2D() = default;
    Texture2D(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Resizes and clears to transparent black.
    void Resize(int width, int height);
    Color32 GetPixel(int x, int y) const;
    /// Ignored outside the texture.
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const { return pixels_; }
    /// Refused (false, pixels kept) unless the count is width x height.
    bool SetPixels(std::vector<Color32> pixels);
    std::uint64_t Version() const { return version_; }
    /// Marks the pixels changed after writes through MutablePixels().
    void Touch() { ++version_; }
    std::vector<Color32>& MutablePixels() { return pixels_; }
    /// Unique among all textures made in this run, so a cache keyed by the
    /// texture is not fooled by a new texture at a freed one's address.
    std::uint64_t Id() const { return id_; }

    /// Texture coordinates outside 0..1 repeat the picture (else the edge is stretched).
    bool wrapRepeat = true;
    /// Pixels blend smoothly when magnified (else they stay sharp squares).
    bool filterSmooth = true;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t id_ = NextId();

    static std::uint64_t NextId();
};

}  // namespace engine
