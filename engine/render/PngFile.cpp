#include "engine/render/PngFile.h"

#include <cstdio>
#include <png.h>
#include <vector>

#include "engine/graphics/PngReader.h"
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
    return PngReader::Read(path, image, error, kMaxSide);
}

}  // namespace engine
