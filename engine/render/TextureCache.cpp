/*
 * Keeps a GL texture for each Texture2D in use and sends GL only what has changed since the last
 * time. Get creates, uploads or changes the sampling as needed and stamps the entry with the
 * frame; Purge deletes entries whose stamp has grown too old. A GL context must be current, for
 * the destructor too.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>

#include "engine/graphics/Texture2D.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [texture, e] : entries_) glDeleteTextures(1, &e.name);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned TextureCache::White() {
    // Only the first call binds the texture, so a caller must bind the returned name itself.
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // GL's default minifying filter wants mipmaps, and with level 0 alone the texture would
        // count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

unsigned TextureCache::Get(const Texture2D* texture, std::uint64_t frame) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return White();
    auto it = entries_.find(texture);
    if (it == entries_.end()) it = entries_.emplace(texture, Entry{}).first;
    Entry& e = it->second;
    e.lastUsedFrame = frame;
    // Entries are keyed by address, which a new texture may take over from a destroyed one. The id
    // tells them apart, as their versions could be equal.
    const bool fresh = e.name == 0 || e.textureId != texture->Id();
    if (e.name == 0) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    if (fresh || e.version != texture->Version()) {
        // Rows are stored bottom up, which is what GL expects.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is allocated anew only for a new texture or size; otherwise the pixels are
        // replaced in place.
        if (fresh || e.width != texture->Width() || e.height != texture->Height())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->Pixels().data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            texture->Pixels().data());
        e.textureId = texture->Id();
        e.version = texture->Version();
        e.width = texture->Width();
        e.height = texture->Height();
        ++uploads_;
        e.repeat = !texture->wrapRepeat;  // forces the sampler state below
        e.smooth = !texture->filterSmooth;
    }
    // Wrap and filter belong to the GL texture object, so they are set only on a change, which
    // needs no new version.
    if (e.repeat != texture->wrapRepeat || e.smooth != texture->filterSmooth) {
        const GLint wrap = texture->wrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const GLint filter = texture->filterSmooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        e.repeat = texture->wrapRepeat;
        e.smooth = texture->filterSmooth;
    }
    return e.name;
}

void TextureCache::Purge(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With frame 100 and maxAge 60, an entry last used at 40 stays and one from 39 goes. The
        // subtraction is unsigned, so `frame` must not lie before a stamp.
        if (frame - it->second.lastUsedFrame > maxAge) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
