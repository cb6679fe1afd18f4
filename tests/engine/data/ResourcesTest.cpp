/*
 * Checks which file Resources::LoadText picks for a name and when it gives nothing. The root
 * folder is shared state, so the fixture points it at a temporary folder and puts it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/data/Resources.h"
#include "engine/runtime/LogCapture.h"

namespace engine::test {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The old root is saved in the initializer list, before the body replaces it.
    ResourcesTest() : previous_(Resources::Root()) { Resources::SetRoot(dir.Path()); }
    ~ResourcesTest() override { Resources::SetRoot(previous_); }
    TempDir dir;

private:
    std::filesystem::path previous_;
};

// Removing the winner one at a time reveals the next in line.
TEST_F(ResourcesTest, LooksForJsonThenTextThenTheExactName) {
    dir.Write("Json/Levels.json", "json");
    dir.Write("Json/Levels.txt", "text");
    dir.Write("Json/Levels", "exact");
    EXPECT_EQ(Resources::Root(), dir.Path());
    EXPECT_EQ(Resources::LoadText("Json/Levels"), "json");
    dir.Remove("Json/Levels.json");
    EXPECT_EQ(Resources::LoadText("Json/Levels"), "text");
    dir.Remove("Json/Levels.txt");
    EXPECT_EQ(Resources::LoadText("Json/Levels"), "exact");
    // The last step back is to the exact name only: "Levels.txt" does not fall back to "Levels".
    EXPECT_EQ(Resources::LoadText("Json/Levels.txt"), std::nullopt);
}

TEST_F(ResourcesTest, MissingOutsideOrOversizedFilesGiveNothing) {
    dir.Write("Folder/Inner.txt", "x");
    EXPECT_EQ(Resources::LoadText("Nothing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Folder"), std::nullopt) << "a folder is not a file";
    EXPECT_EQ(Resources::LoadText("../Inner"), std::nullopt);
    EXPECT_EQ(Resources::LoadText(""), std::nullopt);

    // The file must exist before resize_file can grow it, here to one byte over the limit.
    dir.Write("Huge.txt", "");
    std::filesystem::resize_file(dir.Path() / "Huge.txt", Resources::MaxFileBytes + 1);  // sparse: no real disk use
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Huge"), std::nullopt);
    EXPECT_TRUE(log.Contains("Huge.txt: refused", LogLevel::Error));
}

}  // namespace
}  // namespace engine::test
