/*
 * Keeps the size and depth format of an off-screen target within usable values and counts changes
 * in a version number. Setting the same values again still raises the version.
 */
#include "engine/graphics/RenderTexture.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace engine {

void RenderTexture::Describe(Fields<RenderTexture>& f) {
    f("width", &RenderTexture::width_);
    f("height", &RenderTexture::height_);
    f("depthBits", &RenderTexture::depthBits_);
}

RenderTexture::RenderTexture(int width, int height, int depthBits) {
    Resize(width, height);
    SetDepthBits(depthBits);
}

void RenderTexture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    ++version_;
}

void RenderTexture::SetDepthBits(int bits) {
    // Rounds up to the next supported depth: 17 becomes 24, and anything above 24 becomes 32.
    depthBits_ = bits <= 0 ? 0 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32;
    ++version_;
}

}  // namespace engine
