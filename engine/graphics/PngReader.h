#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Texture2D;

/// Reads RGBA PNG files into textures, rows turned bottom up. Strict and
/// bounded: a file larger than the byte limit or a picture wider or taller
/// than the side limit is refused before it is decoded.
class PngReader {
public:
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxSide = 16384;

    /// False, with the reason, when the file is missing, not a PNG or over a limit; the texture is then untouched.
    static bool Read(const std::string& path, Texture2D& image, std::string& error, int maxSide = kMaxSide);
    /// The same checks now, with the pixels decoded when the texture's are first read (Texture2D::SetPixelsLater);
    /// the file's bytes are kept until then.
    static bool ReadLater(const std::string& path, Texture2D& image, std::string& error, int maxSide = kMaxSide);
};

}  // namespace engine
