// The first campaign levels played in one session from a first start through
// the menus, as the level check's campaign run plays them: each level as it
// plays alone in a fresh process, and a crash past a checkpoint handled on the
// fail screens as a player handles it.
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/LevelDataBaker.h"
#include "engine/data/Resources.h"
#include "engine/io/TempDataFolder.h"
#include "tools/levelcheck/CampaignRun.h"
#include "tools/levelcheck/LevelDrive.h"
#include "tools/levelcheck/ScriptBook.h"

namespace leveltest {
namespace {

const std::string kResources = SIDESTUNT_RESOURCE_DIR;

/// The shipped script book with the scripts of some level indices replaced.
ScriptBook Book(const std::vector<std::pair<int, std::string>>& replaced) {
    nlohmann::json doc;
    std::ifstream(kResources + "/levelcheck/scripts.json") >> doc;
    for (const auto& [index, script] : replaced) doc["scripts"][std::to_string(index)] = script;
    std::string error;
    auto book = ScriptBook::Parse(doc.dump(), error);
    EXPECT_TRUE(book) << error;
    return book ? *book : ScriptBook();
}

/// Plays the first `levels` levels alone, then in one session through the menus.
struct Played {
    std::vector<LevelCheckReport::Level> alone;
    CampaignRun::Result campaign;
};
Played Play(const ScriptBook& book, int levels, const engine::test::TempDataFolder& data) {
    engine::Resources::SetRoot(kResources);
    const std::vector<LevelData> table = LevelDataBaker::GetLevelDataFromJson();
    Played out;
    CampaignRun::Options options;
    options.resourceDir = kResources;
    options.dataDir = (data.Path() / "campaign").string();
    options.book = &book;
    options.levels = levels;
    for (int gon = 0; gon < levels; ++gon) {
        LevelDrive::Options o;
        o.resourceDir = kResources;
        o.dataDir = (data.Path() / ("alone-" + std::to_string(gon))).string();
        LevelDrive::Watch watch;
        out.alone.push_back(LevelDrive::Run(gon, book.Text(table[static_cast<std::size_t>(gon)].Index), o, &watch));
        options.freshStart.push_back(watch.startTime);
    }
    out.campaign = CampaignRun::Run(options);
    return out;
}

TEST(CampaignRun, EachLevelPlaysThroughTheMenusAsItPlaysAlone) {
    // Level 2 is the first whose garage opens on the upgrade tutorial's cover.
    engine::test::TempDataFolder data;
    const ScriptBook book = Book({});
    const Played played = Play(book, 3, data);
    ASSERT_EQ(played.campaign.failure, "");
    ASSERT_EQ(played.campaign.levels.size(), 3u);
    for (const CampaignRun::Level& l : played.campaign.levels) {
        SCOPED_TRACE(l.gon);
        const LevelCheckReport::Level& alone = played.alone[static_cast<std::size_t>(l.gon)];
        EXPECT_EQ(l.result, alone.result);
        EXPECT_EQ(l.stars, alone.stars);
        // The script's clock starts with the race, as alone; only the physics steps fall
        // otherwise against the frames.
        EXPECT_NEAR(l.time, alone.time, 0.05);
    }
}

TEST(CampaignRun, AFirstCrashPastACheckpointIsRevivedFromTheTutorialsSpotlight) {
    // Level 2 (index 2): flipping back on the road past the first checkpoint rolls the car
    // over; revived there, the run drives on to the goal.
    engine::test::TempDataFolder data;
    const ScriptBook book = Book({{2, "0:gas;8:gas+flipb;9.5:gas"}});
    const Played played = Play(book, 3, data);
    EXPECT_EQ(played.alone[2].result, "Defeat");
    ASSERT_EQ(played.campaign.failure, "");
    ASSERT_EQ(played.campaign.levels.size(), 4u);
    const CampaignRun::Level& crashed = played.campaign.levels[2];
    const CampaignRun::Level& revived = played.campaign.levels[3];
    EXPECT_EQ(crashed.gon, 2);
    EXPECT_EQ(crashed.result, "Defeat");
    EXPECT_EQ(revived.gon, 2);
    EXPECT_EQ(revived.result, "Victory");
    EXPECT_GT(revived.time, crashed.time) << "the level's clock went on from the crash";
}

}  // namespace
}  // namespace leveltest
