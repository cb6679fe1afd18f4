/*
 * Checks the checksum line kept beside a data file: its exact text, its path, and the verdicts
 * Check gives when content and sidecar agree, disagree or cannot be compared. The content is
 * passed to Check as bytes, so a test can pair any content with any sidecar.
 */
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileChecksum.h"

namespace engine::test {
namespace {

TEST(FileChecksumTest, TheSidecarHoldsLengthAndTheStandardCrc32) {
    // CBF43926 is the well-known check value of the standard CRC-32 for these nine digits, so
    // another polynomial or bit order would show here.
    EXPECT_EQ(FileChecksum::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(FileChecksum::Encode("123456789"), "sidestunt-sum 1 crc32 cbf43926 size 9\n");
    EXPECT_EQ(FileChecksum::SidecarOf("/a/data.dat"), "/a/data.dat.sum");
}

TEST(FileChecksumTest, CheckTellsMatchMismatchMissingAndUnreadableSidecars) {
    TempDataFolder folder;
    const auto file = folder / "f.dat";
    const std::string bytes = "the content";
    std::string error;
    EXPECT_EQ(FileChecksum::Check(file, bytes, error), FileChecksum::Verdict::NoSidecar);
    ASSERT_TRUE(FileChecksum::Write(file, bytes, error)) << error;
    EXPECT_EQ(FileChecksum::Check(file, bytes, error), FileChecksum::Verdict::Match);

    // Each row sets content and sidecar separately. "the cintent" keeps the 11 bytes of the
    // original, so only the CRC can reveal the change, while "the" has 3 bytes against the
    // recorded 11.
    const struct {
        const char* name;
        std::string content;
        std::string sidecar;
        FileChecksum::Verdict verdict;
        const char* says;
    } rows[] = {
        {"one byte changed", "the cintent", FileChecksum::Encode(bytes), FileChecksum::Verdict::Mismatch,
         "does not match"},
        {"cut short", "the", FileChecksum::Encode(bytes), FileChecksum::Verdict::Mismatch, "its checksum file says 11"},
        {"upper-case digits", bytes, "sidestunt-sum 1 crc32 ABCDEF01 size 11\n", FileChecksum::Verdict::Unreadable,
         "not a checksum line"},
        {"no line end", bytes, "sidestunt-sum 1 crc32 abcdef01 size 11", FileChecksum::Verdict::Unreadable,
         "not a checksum line"},
        {"other text", bytes, "{}\n", FileChecksum::Verdict::Unreadable, "not a checksum line"},
        {"too long", bytes, std::string(300, 'x'), FileChecksum::Verdict::Unreadable, "allowed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the sidecar left by the previous row; rows do not depend on each other.
        ASSERT_TRUE(AtomicFile::Write(FileChecksum::SidecarOf(file), row.sidecar, error));
        EXPECT_EQ(FileChecksum::Check(file, row.content, error), row.verdict);
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::test
