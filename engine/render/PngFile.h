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

    /// Writes beside the target and renames over it, so a failed write never
    /// leaves half a file under the name.
    static bool Write(const std::string& path, const Texture2D& image, std::string& error);
    /// Refuses files that are not PNG or larger than kMaxSide on a side.
    static bool Read(const std::string& path, Texture2D& image, std::string& error);
};

}  // namespace engine
