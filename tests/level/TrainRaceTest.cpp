// The train races driven headless as the level check drives them: the book's
// good run beats the train to the goal, a run that lifts off the gas for a
// while is beaten by it.
#include <gtest/gtest.h>
#include <string>

#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/io/TempDataFolder.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

namespace leveltest {
namespace {

LevelCheckReport::Level Drive(int gon, const std::string& script) {
    engine::test::TempDataFolder data;
    LevelDrive::Options o;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.dataDir = (data.Path() / "run").string();
    o.maxSeconds = 60;
    LevelDrive::Watch watch;
    return LevelDrive::Run(gon, &script, o, &watch);
}

TEST(TrainRace, TheGoodRunBeatsTheTrainAndASlowerOneIsBeatenByIt) {
    engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    ASSERT_TRUE(book) << error;
    int races = 0;
    for (int gon = 0; gon < static_cast<int>(table.size()); ++gon) {
        const LevelData& row = table[static_cast<std::size_t>(gon)];
        if (!row.IsTrainRacing) continue;
        ++races;
        SCOPED_TRACE(testing::Message() << "level " << row.Index);
        const std::string* good = book->Text(row.Index);
        ASSERT_NE(good, nullptr);
        const LevelCheckReport::Level won = Drive(gon, *good);
        EXPECT_EQ(won.result, "Victory") << won.failure;
        // two seconds off the gas early on
        const LevelCheckReport::Level lost = Drive(gon, "0:gas;1:none;3:gas");
        EXPECT_EQ(lost.result, "Defeat");
        EXPECT_EQ(lost.failure, "beaten by the train");
    }
    EXPECT_EQ(races, 3);
}

}  // namespace
}  // namespace leveltest
