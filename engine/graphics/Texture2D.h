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

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
