// Pictures come from PNG files: read whole and turned bottom up as textures
// keep them, or refused, leaving the texture as it was; or checked now and
// decoded when their pixels are first read.
#include <cstdint>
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
    // libpng's simplified writer wants a cleared struct with its version set; it takes size and
    // pixel layout from these fields and leaves its reason in `message` when it fails.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_RGBA;
    // Four bytes a pixel, all starting at zero, so green is never set below and stays 0. A 3 x 2
    // picture takes 24 bytes.
    std::vector<unsigned char> rows(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie one after another without padding: in a 3 x 2 picture x = 2, y = 1 is pixel
            // 5 and starts at byte 20.
            unsigned char* p = &rows[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = y == 0 ? 255 : 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    // The row stride of 0 tells libpng the rows are tightly packed. The check is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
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
    // Texture row 0 is the file's second row, which is blue.
    EXPECT_EQ(texture.GetPixel(2, 0).b, 255);
}

TEST(PngReaderTest, RefusesMissingForeignAndOversizedFilesAndKeepsTheTexture) {
    test::TempDataFolder folder;
    const std::string big = WritePng(folder.Path() / "big.png", 5, 5);
    {
        std::ofstream(folder.Path() / "text.png") << "not a picture";
        // Opening the stream is enough to create a file of no bytes; both temporaries close at the
        // end of their statements, so the contents are on disk before the reads.
        std::ofstream(folder.Path() / "empty.png");
    }
    struct Case {
        std::string file;
        int maxSide;
    };
    // Only the last row can fail for its size, 5 against a limit of 4; the others get a generous
    // limit, so what they are must be the reason.
    const Case cases[] = {{(folder.Path() / "missing.png").string(), 100},
                          {(folder.Path() / "text.png").string(), 100},
                          {(folder.Path() / "empty.png").string(), 100},
                          {big, 4}};
    for (const Case& c : cases) {
        // Both readers need the same signature to share this list. A default argument is lost
        // through a function pointer, so the limit is passed each time.
        for (auto read : {PngReader::Read, PngReader::ReadLater}) {
            // A new 1 x 1 texture for each call: a width still 1 afterwards shows the refusal left
            // its size alone.
            Texture2D texture(1, 1);
            std::string error;
            EXPECT_FALSE(read(c.file, texture, error, c.maxSide)) << c.file;
            EXPECT_FALSE(error.empty()) << c.file;
            EXPECT_EQ(texture.Width(), 1) << c.file;
            EXPECT_FALSE(texture.PixelsPending());
        }
    }
}

TEST(PngReaderTest, ALaterReadKnowsTheSizeNowAndDecodesTheSamePixelsOnTheirFirstRead) {
    test::TempDataFolder folder;
    const std::string file = WritePng(folder.Path() / "flag.png", 3, 2);
    Texture2D now, later;
    std::string error;
    ASSERT_TRUE(PngReader::Read(file, now, error)) << error;
    ASSERT_TRUE(PngReader::ReadLater(file, later, error)) << error;
    EXPECT_EQ(later.Width(), 3);
    EXPECT_EQ(later.Height(), 2);
    EXPECT_TRUE(later.PixelsPending());
    // The bytes were kept: the file going away changes nothing.
    std::filesystem::remove(file);
    // Taken before the first call of Pixels(), so that the comparison at the end spans the
    // decoding.
    const std::uint64_t version = later.Version();
    // This is the first read of the pixels and so the one that decodes. It is an ASSERT because
    // the loop indexes both arrays by one size.
    ASSERT_EQ(later.Pixels().size(), now.Pixels().size());
    for (std::size_t i = 0; i < now.Pixels().size(); ++i) {
        EXPECT_EQ(later.Pixels()[i].r, now.Pixels()[i].r) << i;
        EXPECT_EQ(later.Pixels()[i].b, now.Pixels()[i].b) << i;
        EXPECT_EQ(later.Pixels()[i].a, now.Pixels()[i].a) << i;
    }
    EXPECT_FALSE(later.PixelsPending());
    EXPECT_EQ(later.Version(), version) << "decoding is no change a renderer must upload again";
}

TEST(PngReaderTest, ALaterReadOfDamagedPixelsFailsOnceAndLeavesThePictureTransparent) {
    test::TempDataFolder folder;
    const std::string whole = WritePng(folder.Path() / "whole.png", 16, 16);
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The header stays whole; the picture data is cut short.
    const std::filesystem::path cut = folder.Path() / "cut.png";
    // A PNG's signature and header chunk take 33 bytes, so 60 keep the size readable and break off
    // in what follows.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 60);
    Texture2D texture;
    std::string error;
    EXPECT_FALSE(PngReader::Read(cut.string(), texture, error));
    // Cleared so that the text checked after DecodePending cannot be the one left by Read.
    error.clear();
    ASSERT_TRUE(PngReader::ReadLater(cut.string(), texture, error)) << error;
    EXPECT_EQ(texture.Width(), 16);
    EXPECT_FALSE(texture.DecodePending(error));
    EXPECT_FALSE(error.empty());
    // The picture keeps its full 16 x 16 pixels even though none could be decoded. The file was
    // written with alpha 255, so an alpha of 0 cannot come from it.
    EXPECT_EQ(texture.Pixels().size(), 256u);
    EXPECT_EQ(texture.GetPixel(3, 3).a, 0);
    std::string again;
    EXPECT_TRUE(texture.DecodePending(again)) << "nothing is left to decode";
}

}  // namespace
}  // namespace engine
