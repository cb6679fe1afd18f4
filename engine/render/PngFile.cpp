#include "engine/render/PngFile.h"

#include <cstdio>
#include <png.h>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace engine {

bool PngFile::Write(const std::string& path, const Texture2D& image, std::string& error) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "cannot write an empty picture to " + path;
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    const std::string temporary = path + ".tmp";
    const auto* first = reinterpret_cast<const unsigned char*>(image.Pixels().data());
    // A negative stride hands the rows over bottom up.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_write_to_file(&png, temporary.c_str(), 0, first, stride, nullptr)) {
        error = "cannot write " + path + ": " + png.message;
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename " + temporary + " to " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, Texture2D& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        error = "picture " + path + " is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                ", outside 1.." + std::to_string(kMaxSide);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(png.width) * png.height);
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), stride, nullptr)) {
        error = "cannot read " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image.Resize(static_cast<int>(png.width), static_cast<int>(png.height));
    image.SetPixels(std::move(pixels));
    return true;
}

}  // namespace engine
