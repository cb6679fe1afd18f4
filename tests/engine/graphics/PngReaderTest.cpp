// Pictures come from PNG files: read whole and turned bottom up as textures
// keep them, or refused, leaving the texture as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "engine/graphics/PngReader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/io/TempDataFolder.h"

namespace engine {
namespace {

/// Writes a PNG of `w` x `h` whose top row is red and the rest blue.
std::string WritePng(const std::filesystem::path& path, int w, int h) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rows(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rows[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = y == 0 ? 255 : 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    EXPECT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, rows.data(), 0, nullptr)) << png.message;
    return path.string();
}

TEST(PngReaderTest, ReadsThePictureBottomUp) {
    test::TempDataFolder folder;
    const std::string file = WritePng(folder.Path() / "flag.png", 3, 2);
    Texture2D texture;
    std::string error;
    ASSERT_TRUE(PngReader::Read(file, texture, error)) << error;
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.GetPixel(0, 1).r, 255) << "the file's top row is the texture's last";
    EXPECT_EQ(texture.GetPixel(2, 0).b, 255);
}

TEST(PngReaderTest, RefusesMissingForeignAndOversizedFilesAndKeepsTheTexture) {
    test::TempDataFolder folder;
    const std::string big = WritePng(folder.Path() / "big.png", 5, 5);
    {
        std::ofstream(folder.Path() / "text.png") << "not a picture";
        std::ofstream(folder.Path() / "empty.png");
    }
    struct Case {
        std::string file;
        int maxSide;
    };
    const Case cases[] = {{(folder.Path() / "missing.png").string(), 100},
                          {(folder.Path() / "text.png").string(), 100},
                          {(folder.Path() / "empty.png").string(), 100},
                          {big, 4}};
    for (const Case& c : cases) {
        Texture2D texture(1, 1);
        std::string error;
        EXPECT_FALSE(PngReader::Read(c.file, texture, error, c.maxSide)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        EXPECT_EQ(texture.Width(), 1) << c.file;
    }
}

}  // namespace
}  // namespace engine
