/*
 * Encodes a texture as PNG bytes in memory and passes them to AtomicFile, and reads pictures back
 * through PngReader with a limit on their sides. Write depends on Encode finishing first, so a
 * picture that cannot be encoded never touches the file on disk.
 */
#include "engine/render/PngFile.h"

#include <png.h>
#include <string>
#include <vector>

#include "engine/graphics/PngReader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/AtomicFile.h"

namespace engine {

bool PngFile::Encode(const Texture2D& image, std::string& bytes, std::string& error) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "cannot encode an empty picture";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // Stays at the lowest address even though the stride is negative; libpng finds the top row
    // itself. For 2 by 3 pixels the stride is -8 and the first row written starts at byte 16.
    const auto* first = reinterpret_cast<const unsigned char*>(image.Pixels().data());
    // A negative stride hands the rows over bottom up.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    png_alloc_size_t size = 0;
    // The first call only measures.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, first, stride, nullptr)) {
        error = std::string("cannot encode the picture: ") + png.message;
        return false;
    }
    bytes.resize(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, first, stride, nullptr)) {
        error = std::string("cannot encode the picture: ") + png.message;
        bytes.clear();
        return false;
    }
    // Trims the buffer to the size the second call reports as written.
    bytes.resize(size);
    return true;
}

bool PngFile::Write(const std::string& path, const Texture2D& image, std::string& error) {
    std::string bytes;
    if (!Encode(image, bytes, error)) {
        // Encode knows no path, so it is added here.
        error += " for " + path;
        return false;
    }
    return AtomicFile::Write(path, bytes, error);
}

bool PngFile::Read(const std::string& path, Texture2D& image, std::string& error) {
    return PngReader::Read(path, image, error, kMaxSide);
}

}  // namespace engine
