#include "engine/graphics/PngReader.h"

#include <cstdint>
#include <filesystem>
#include <png.h>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "engine/runtime/RegularFile.h"

namespace engine {

bool PngReader::Read(const std::string& path, Texture2D& image, std::string& error, int maxSide) {
    std::string file;
    if (RegularFile::Read(path, static_cast<std::size_t>(kMaxFileBytes), file, error) != RegularFile::Status::Ok) {
        error = "cannot read picture: " + error;
        return false;
    }
    if (file.empty()) {
        error = "picture " + path + " is empty";
        return false;
    }
    png_image png{};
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
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(png.width) * png.height);
    // A negative stride takes the rows bottom up, as textures keep them.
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
