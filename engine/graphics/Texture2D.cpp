/*
 * Stores a picture's pixels, either at once or as a decoder that runs on the first access to them.
 * While a decoder is pending the size is known but the pixel list is empty, so whatever touches
 * single pixels decodes first, and whatever replaces the whole picture drops the decoder. Changes
 * to the picture raise the version; decoding does not, since SetPixelsLater already raised it.
 */
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/scene/Fields.h"

namespace engine {

void Texture2D::Describe(Fields<Texture2D>& f) {
    f("wrapRepeat", &Texture2D::wrapRepeat);
    f("filterSmooth", &Texture2D::filterSmooth);
}

std::uint64_t Texture2D::NextId() {
    static std::atomic<std::uint64_t> next{1};
    // Atomic, so textures made on different threads still get different ids; no other memory
    // depends on the order.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    // A decoder left here would later overwrite the cleared pixels.
    decoder_ = nullptr;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{});
    ++version_;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    if (decoder_) DecodeNow();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Decoding after the write would lose it, and until then there is no element to write to.
    if (decoder_) DecodeNow();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
    ++version_;
}

bool Texture2D::SetPixels(std::vector<Color32> pixels) {
    // Checked before the decoder is dropped, so a refused call leaves a pending picture intact.
    if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
    decoder_ = nullptr;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

bool Texture2D::SetPixels(int width, int height, std::vector<Color32> pixels) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    decoder_ = nullptr;
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    ++version_;
    return true;
}

void Texture2D::SetPixelsLater(int width, int height, Decoder decode) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.clear();
    decoder_ = std::move(decode);
    ++version_;
}

bool Texture2D::DecodePending(std::string& error) const {
    if (!decoder_) return true;
    // Taken first: whatever the decoder does, it runs once.
    const Decoder decode = std::move(decoder_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the
    // pending checks rely on that.
    decoder_ = nullptr;
    const std::size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<Color32> pixels;
    if (decode(pixels, error) && pixels.size() == count) {
        pixels_ = std::move(pixels);
        return true;
    }
    // The decoder may have succeeded with a wrong pixel count and so left no message.
    if (error.empty()) error = "the picture decoded to the wrong size";
    // Keeps the list at width x height even on failure, so the index arithmetic of the pixel
    // accessors holds.
    pixels_.assign(count, Color32{});
    return false;
}

void Texture2D::DecodeNow() const {
    std::string error;
    if (!DecodePending(error)) Log::Error("Texture " + Path() + ": " + error);
}

}  // namespace engine
