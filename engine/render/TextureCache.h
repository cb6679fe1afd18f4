#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture2D;

/// The GPU copies of textures, uploaded again when a texture's version
/// changes; a texture unused for a while is dropped. A null texture is
/// plain white.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture name to sample (white for null or empty textures).
    unsigned Get(const Texture2D* texture, std::uint64_t frame);
    void Purge(std::uint64_t frame, std::uint64_t maxAge);
    int Uploads() const { return uploads_; }

private:
    struct Entry {
        unsigned name = 0;
        std::uint64_t textureId = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        int width = 0;
        int height = 0;
        bool repeat = true;
        bool smooth = true;
    };
    unsigned White();

    std::unordered_map<const Texture2D*, Entry> entries_;
    unsigned white_ = 0;
    int uploads_ = 0;
};

}  // namespace engine
