#pragma once

#include <string>

namespace engine {

class Texture2D;

/// RGBA PNG files for screenshots and pictures. Rows in textures run bottom
/// up, in the file top down; both calls turn them over.
class PngFile {
public:
    /// The largest width or height Read accepts.
    static constexpr int kMaxSide = 16384;

    /// Writes through AtomicFile: the old file or the whole new one, never half a picture.
    static bool Write(const std::string& path, const Texture2D& image, std::string& error);
    /// The picture as the bytes of a PNG file.
    static bool Encode(const Texture2D& image, std::string& bytes, std::string& error);
    /// Refuses files that are not PNG or larger than kMaxSide on a side.
    static bool Read(const std::string& path, Texture2D& image, std::string& error);
};

}  // namespace engine
