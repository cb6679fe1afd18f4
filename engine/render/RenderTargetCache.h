#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class RenderTexture;

/// The framebuffers behind render textures, remade when a texture is
/// resized and dropped when it is gone.
class RenderTargetCache {
public:
    struct Target {
        std::weak_ptr<const RenderTexture> owner;
        std::uint64_t version = 0;
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
    };

    RenderTargetCache() = default;
    ~RenderTargetCache();
    RenderTargetCache(const RenderTargetCache&) = delete;
    RenderTargetCache& operator=(const RenderTargetCache&) = delete;

    /// The framebuffer for the texture, made or remade as needed; null when
    /// the driver refuses it.
    const Target* Get(const std::shared_ptr<RenderTexture>& texture);
    /// The framebuffer made for the texture earlier, if any.
    const Target* Find(const RenderTexture& texture) const;
    void PurgeExpired();

private:
    static void Release(Target& t);
    std::unordered_map<const RenderTexture*, Target> targets_;
};

}  // namespace engine
