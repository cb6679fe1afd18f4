/*
 * Turns a PNG file into texture pixels through libpng's simplified API in three steps: load the
 * bytes under a size cap, check the header, decode. Read runs them at once, while ReadLater stops
 * after the header and hands the texture a closure that checks the header again and decodes. A
 * png_image points into the file's bytes, so these must outlive it. Failure travels up as false
 * plus an error text, before the texture is touched.
 */
#include "engine/graphics/PngReader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <png.h>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/RegularFile.h"

namespace engine {

namespace {

/// The file's bytes and its checked size; false with the reason (and `png` freed) otherwise.
bool ReadHeader(const std::string& path, const std::string& file, png_image& png, std::string& error, int maxSide) {
    if (file.empty()) {
        error = "picture " + path + " is empty";
        return false;
    }
    png = png_image{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    const auto side = static_cast<png_uint_32>(maxSide);
    if (png.width == 0 || png.height == 0 || png.width > side || png.height > side) {
        error = "picture " + path + " is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                ", outside 1.." + std::to_string(maxSide);
        // The header was read, so libpng holds memory that this early exit has to release.
        png_image_free(&png);
        return false;
    }
    return true;
}

/// Decodes a picture whose header ReadHeader took; `png` is freed either way.
bool Decode(const std::string& path, png_image& png, std::vector<Color32>& pixels, std::string& error) {
    // Set after the header is read, which fills in the file's own format, and before the stride
    // below, which is computed from it.
    png.format = PNG_FORMAT_RGBA;
    pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    // A negative stride takes the rows bottom up, as textures keep them.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    // A picture 3 wide has a stride of -12: libpng then puts its first row at the end of the
    // buffer, though the pointer passed is still the start.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), stride, nullptr)) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& file, std::string& error) {
    if (RegularFile::Read(path, static_cast<std::size_t>(PngReader::kMaxFileBytes), file, error) !=
        RegularFile::Status::Ok) {
        error = "cannot read picture: " + error;
        return false;
    }
    return true;
}

}  // namespace

bool PngReader::Read(const std::string& path, Texture2D& image, std::string& error, int maxSide) {
    std::string file;
    if (!ReadFile(path, file, error)) return false;
    png_image png{};
    if (!ReadHeader(path, file, png, error, maxSide)) return false;
    std::vector<Color32> pixels;
    if (!Decode(path, png, pixels, error)) return false;
    image.SetPixels(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
    return true;
}

bool PngReader::ReadLater(const std::string& path, Texture2D& image, std::string& error, int maxSide) {
    // Shared because a std::function must be copyable: its copies then hold one buffer, which
    // lives as long as the last of them.
    auto file = std::make_shared<std::string>();
    if (!ReadFile(path, *file, error)) return false;
    png_image png{};
    if (!ReadHeader(path, *file, png, error, maxSide)) return false;
    const int width = static_cast<int>(png.width), height = static_cast<int>(png.height);
    png_image_free(&png);
    image.SetPixelsLater(width, height, [path, file](std::vector<Color32>& pixels, std::string& failure) {
        png_image later{};
        return ReadHeader(path, *file, later, failure, kMaxSide) && Decode(path, later, pixels, failure);
    });
    return true;
}

}  // namespace engine
