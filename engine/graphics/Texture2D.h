#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/scene/Asset.h"

namespace engine {

template <class T>
class Fields;

/// RGBA8 pixels, rows bottom up. Every change bumps Version(), so a renderer
/// that uploaded the pixels knows when to upload them again. The pixels may
/// come later: a picture whose size is known decodes on the first read of
/// its pixels (a headless game reads none of the pictures its menus show).
class Texture2D : public Asset {
public:
    /// Fills `pixels` (width x height) or gives false with a message.
    using Decoder = std::function<bool(std::vector<Color32>& pixels, std::string& error)>;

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
    const std::vector<Color32>& Pixels() const {
        if (decoder_) DecodeNow();
        return pixels_;
    }
    /// Refused (false, pixels kept) unless the count is width x height.
    bool SetPixels(std::vector<Color32> pixels);
    /// A whole new picture of that size, without clearing a buffer first; refused as above.
    bool SetPixels(int width, int height, std::vector<Color32> pixels);
    /// A picture of that size whose pixels `decode` makes when they are first read. A decoder that fails
    /// leaves the picture transparent and logs its error.
    void SetPixelsLater(int width, int height, Decoder decode);
    bool PixelsPending() const { return static_cast<bool>(decoder_); }
    /// Runs a pending decoder now: false with its error (the picture is then transparent).
    bool DecodePending(std::string& error) const;
    std::uint64_t Version() const { return version_; }
    /// Marks the pixels changed after writes through MutablePixels().
    void Touch() { ++version_; }
    std::vector<Color32>& MutablePixels() {
        if (decoder_) DecodeNow();
        return pixels_;
    }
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
    // Decoded on first read, so the const readers fill them.
    mutable std::vector<Color32> pixels_;
    mutable Decoder decoder_;
    std::uint64_t version_ = 1;
    std::uint64_t id_ = NextId();

    static std::uint64_t NextId();
    void DecodeNow() const;
};

}  // namespace engine
