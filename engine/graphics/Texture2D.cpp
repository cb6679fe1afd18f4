#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/scene/Fields.h"

namespace engine {

void Texture2D::Describe(Fields<Texture2D>& f) {
    f("wrapRepeat", &Texture2D::wrapRepeat);
    f("filterSmooth", &Texture2D::filterSmooth);
}

std::uint64_t Texture2D::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
    ++version_;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
    ++version_;
}

bool Texture2D::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

}  // namespace engine
