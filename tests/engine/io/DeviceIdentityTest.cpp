/*
 * Checks that a device identifier is made on first request, stored as one file in the data folder,
 * and replaced when that file cannot be read as an identifier. TempDataFolder redirects the
 * application's data path, so calls without an argument stay inside the test's own folder.
 */
#include <gtest/gtest.h>

#include "TempDataFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/runtime/LogCapture.h"

namespace engine::test {
namespace {

bool LooksLikeAnIdentifier(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceIdentityTest, IsMadeOnceAndKeptInTheDataFolder) {
    TempDataFolder first;
    const std::string id = DeviceIdentity::UniqueIdentifier();
    EXPECT_TRUE(LooksLikeAnIdentifier(id)) << id;
    EXPECT_EQ(DeviceIdentity::UniqueIdentifier(), id);
    {
        // While this nested folder lives it is the current one, so the call must make a new
        // identifier; its destructor makes the first folder current again.
        TempDataFolder other;
        EXPECT_NE(DeviceIdentity::UniqueIdentifier(), id);
    }
    // Back in the first folder the kept file gives the same identifier again.
    EXPECT_EQ(DeviceIdentity::UniqueIdentifier(first.Path()), id);
    EXPECT_EQ(first.Files(), std::vector<std::string>{"device-id"});
}

TEST(DeviceIdentityTest, ADamagedFileIsKeptAsideAndReplaced) {
    TempDataFolder folder;
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(folder / "device-id", "not an id", error));
    LogCapture log;
    const std::string id = DeviceIdentity::UniqueIdentifier();
    EXPECT_TRUE(LooksLikeAnIdentifier(id));
    EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
    const auto files = folder.Files();
    // Files() sorts its names and a prefix sorts before longer names, so the replacement comes
    // first and the damaged copy second.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "device-id");
    EXPECT_EQ(files[1].rfind("device-id.damaged-", 0), 0u);
}

}  // namespace
}  // namespace engine::test
