/*
 * Runs AtomicFile on real files in a temporary folder. A write either replaces the whole content
 * or leaves the old file as it was, a read is bounded by a size and answers with a status, and
 * MoveAside gives a file a new name that no earlier copy has. FailNextWriteAt makes a write fail
 * on purpose, which is how the tests reach the failure path.
 */
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "engine/io/AtomicFile.h"

namespace engine::test {
namespace {

// Accepts up to 1 << 20 bytes, far above what the tests write. A failed read is recorded, but the
// caller still gets a string to compare.
std::string ReadAll(const std::filesystem::path& path) {
    std::string bytes;
    std::string error;
    EXPECT_EQ(AtomicFile::Read(path, 1 << 20, bytes, error), AtomicFile::ReadStatus::Ok) << error;
    return bytes;
}

TEST(AtomicFileTest, ReplacesTheWholeContentAndLeavesNoTemporaryFile) {
    TempDataFolder folder;
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", "a longer first content", error)) << error;
    // Shorter than the first content on purpose: a write over the old bytes would leave their tail
    // behind.
    ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", "short", error)) << error;
    EXPECT_EQ(ReadAll(folder / "f.dat"), "short");
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"f.dat"});
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndTheNextWriteWorks) {
    TempDataFolder folder;
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", "old content", error));
    // Both values lie below the 11 bytes of the new content. The failure is asked for again in
    // each round because it covers one write only, as the plain write after the loop shows.
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{3}}) {
        AtomicFile::FailNextWriteAt(failAt);
        EXPECT_FALSE(AtomicFile::Write(folder / "f.dat", "new content", error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        EXPECT_EQ(ReadAll(folder / "f.dat"), "old content");
        EXPECT_EQ(folder.Files(), std::vector<std::string>{"f.dat"});
    }
    ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", "new content", error)) << error;
    EXPECT_EQ(ReadAll(folder / "f.dat"), "new content");
}

TEST(AtomicFileTest, WriteIntoAMissingFolderFailsCleanly) {
    TempDataFolder folder;
    std::string error;
    // The folder `no` does not exist, and Write does not create it.
    EXPECT_FALSE(AtomicFile::Write(folder / "no" / "f.dat", "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFileTest, ReadsAreBoundedAndTellMissingFromFailed) {
    TempDataFolder folder;
    std::string bytes;
    std::string error;
    EXPECT_EQ(AtomicFile::Read(folder / "none", 10, bytes, error), AtomicFile::ReadStatus::Missing);
    ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", "0123456789", error));
    EXPECT_EQ(AtomicFile::Read(folder / "f.dat", 10, bytes, error), AtomicFile::ReadStatus::Ok);
    // The limit is inclusive: ten bytes pass with 10 and are refused with 9. `bytes` still held
    // the ten from the read before, so finding it empty shows that a refusal clears it.
    EXPECT_EQ(AtomicFile::Read(folder / "f.dat", 9, bytes, error), AtomicFile::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    // A folder exists but cannot be read as a file, which is Failed and not Missing.
    EXPECT_EQ(AtomicFile::Read(folder.Path(), 10, bytes, error), AtomicFile::ReadStatus::Failed);
}

TEST(AtomicFileTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    TempDataFolder folder;
    std::string error;
    std::vector<std::filesystem::path> copies;
    // The same name is moved aside twice with the same label, so the second copy has to find
    // another name.
    for (const char* content : {"first", "second"}) {
        ASSERT_TRUE(AtomicFile::Write(folder / "f.dat", content, error));
        copies.push_back(AtomicFile::MoveAside(folder / "f.dat", "damaged", error));
        ASSERT_FALSE(copies.back().empty()) << error;
    }
    EXPECT_NE(copies[0], copies[1]);
    // rfind from position 0 is a test for the beginning of the name; what follows the dash is left
    // open.
    EXPECT_EQ(copies[0].filename().string().rfind("f.dat.damaged-", 0), 0u) << copies[0];
    EXPECT_EQ(ReadAll(copies[0]), "first");
    EXPECT_EQ(ReadAll(copies[1]), "second");
    EXPECT_FALSE(std::filesystem::exists(folder / "f.dat"));
    // The file has already been moved away, and an empty path is how MoveAside reports failure.
    EXPECT_TRUE(AtomicFile::MoveAside(folder / "f.dat", "damaged", error).empty());
}

}  // namespace
}  // namespace engine::test
