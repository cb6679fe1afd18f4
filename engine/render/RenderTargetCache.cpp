/*
 * Keeps a framebuffer with a colour texture and an optional depth buffer for each render texture,
 * found by the texture's address. Get returns the stored target while owner and version still
 * match and otherwise builds a new one; Find only looks. Targets hold bare GL names with no
 * destructor of their own, so Release must run before an entry is erased or refilled, with the GL
 * context current.
 */
#include "engine/render/RenderTargetCache.h"

#include <epoxy/gl.h>

#include "engine/graphics/RenderTexture.h"

namespace engine {

RenderTargetCache::~RenderTargetCache() {
    for (auto& [texture, t] : targets_) Release(t);
}

void RenderTargetCache::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.framebuffer = t.color = t.depth = 0;
}

const RenderTargetCache::Target* RenderTargetCache::Get(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    Target& t = targets_[texture.get()];
    // The version alone is not enough: a new texture can sit at a freed one's address with the
    // same version, so the owner is compared too. A newly inserted target has framebuffer 0 and
    // falls through to be built.
    if (t.framebuffer && t.version == texture->Version() && t.owner.lock().get() == texture.get()) return &t;
    Release(t);
    t.owner = texture;
    t.version = texture->Version();
    t.width = texture->Width();
    t.height = texture->Height();
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data reserves storage without filling it, so the contents are undefined until something
    // is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (texture->DepthBits() > 0) {
        // Rounds up to the next format: 16 bits stay 16, 20 become 24, and 32 take the float
        // format. With 0 bits no depth buffer is attached.
        const GLenum format = texture->DepthBits() <= 16   ? GL_DEPTH_COMPONENT16
                              : texture->DepthBits() <= 24 ? GL_DEPTH_COMPONENT24
                                                           : GL_DEPTH_COMPONENT32F;
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, format, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release(t);
        // The entry goes as well, so Find reports nothing and the next Get tries again from the
        // start.
        targets_.erase(texture.get());
        return nullptr;
    }
    return &t;
}

const RenderTargetCache::Target* RenderTargetCache::Find(const RenderTexture& texture) const {
    auto it = targets_.find(&texture);
    if (it == targets_.end() || !it->second.framebuffer || it->second.owner.lock().get() != &texture) return nullptr;
    return &it->second;
}

void RenderTargetCache::PurgeExpired() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
