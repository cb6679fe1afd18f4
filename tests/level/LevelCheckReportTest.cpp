// The level check's parts: the script book it reads, the report it writes,
// and the tool itself playing the first level.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/TempDataFolder.h"
#include "tools/levelcheck/DriveScript.h"
#include "tools/levelcheck/LevelCheckReport.h"
#include "tools/levelcheck/ScriptBook.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelCheckReportTest, TheScriptBookTakesScriptsByLevelIndexAndRefusesAnythingElse) {
    std::string error;
    auto book = ScriptBook::Parse(R"({"scripts": {"0": "0:gas", "10000": "0:gas;2.5:gas+flipb;3:gas"}})", error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(book->Size(), 2u);
    ASSERT_NE(book->Find(10000), nullptr);
    // A step holds until the next one: 2.7 lies between the steps at 2.5 and 3, so the flip is
    // down, and by 3.1 the step at 3 has let it go.
    EXPECT_TRUE(book->Find(10000)->At(2.7f).flipBackward);
    EXPECT_FALSE(book->Find(10000)->At(3.1f).flipBackward);
    EXPECT_EQ(book->Find(7), nullptr);

    // Each row must be refused for its own reason. The last two errors come from the script itself
    // and carry the level index in front, so a bad entry can be found in a long book.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"", "not JSON"},
        {"[1]", "expected an object"},
        {R"({"scripts": []})", "expected an object"},
        {R"({"scripts": {"two": "0:gas"}})", "\"two\" is not a level index"},
        {R"({"scripts": {"-1": "0:gas"}})", "\"-1\" is not a level index"},
        {R"({"scripts": {"3": 5}})", "not a string"},
        {R"({"scripts": {"3": "0:nitro"}})", "level 3: unknown control: nitro"},
        {R"({"scripts": {"3": "2:gas;1:none"}})", "level 3: times go backwards"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_FALSE(ScriptBook::Parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    error.clear();
    // Blanks alone are not JSON either, so getting the size message shows that the length is
    // checked before the text is parsed.
    EXPECT_FALSE(ScriptBook::Parse(std::string(ScriptBook::MaxBytes + 1, ' '), error));
    EXPECT_NE(error.find("larger than"), std::string::npos);
}

TEST(LevelCheckReportTest, ALevelPassesOnlyWhenItFinishedWithinItsTargetTime) {
    // The target itself still counts: 25.0 of 25.0 passes and 25.01 does not. A run that did not
    // finish fails however short its time, as with 10 of 25.
    const struct {
        bool finished;
        double time, target;
        bool beat;
    } cases[] = {
        {true, 20.0, 25.0, true},
        {true, 25.0, 25.0, true},
        {true, 25.01, 25.0, false},
        {false, 10.0, 25.0, false},
    };
    for (const auto& c : cases) {
        LevelCheckReport::Level l;
        l.finished = c.finished;
        l.time = c.time;
        l.target = c.target;
        EXPECT_EQ(l.BeatTarget(), c.beat) << c.time << " of " << c.target;
    }
    LevelCheckReport empty;
    // A plain test that all levels passed would be true for an empty list, so the empty report
    // needs its own answer.
    EXPECT_FALSE(empty.AllPassed()) << "a check of nothing proves nothing";
}

TEST(LevelCheckReportTest, AMarkedLevelPassesOnlyWithEveryCoinAndItsThirdStar) {
    std::string error;
    auto book = ScriptBook::Parse(R"({"scripts": {"0": "0:gas", "3": "0:gas"}, "allCoins": [3]})", error);
    ASSERT_TRUE(book) << error;
    EXPECT_TRUE(book->MustTakeAllCoins(3));
    EXPECT_FALSE(book->MustTakeAllCoins(0));
    // The three refusals are a value that is not a list, a level without a script in the same
    // book, and an index given as a string instead of a number.
    for (const char* bad :
         {R"({"scripts": {"0": "0:gas"}, "allCoins": 0})", R"({"scripts": {"0": "0:gas"}, "allCoins": [5]})",
          R"({"scripts": {"0": "0:gas"}, "allCoins": ["0"]})"}) {
        error.clear();
        EXPECT_FALSE(ScriptBook::Parse(bad, error)) << bad;
        EXPECT_NE(error.find("allCoins"), std::string::npos) << error;
    }

    // Coins and the third star are separate conditions for a marked level: all 10 coins with 2
    // stars still fails. An unmarked level passes with 9 coins and 2 stars.
    const struct {
        bool marked;
        int coins, stars;
        bool passed;
    } cases[] = {{false, 9, 2, true}, {true, 10, 3, true}, {true, 9, 2, false}, {true, 10, 2, false}};
    for (const auto& c : cases) {
        LevelCheckReport::Level l;
        l.finished = true;
        l.time = 10;
        l.target = 20;
        l.coinsInLevel = 10;
        l.allCoins = c.marked;
        l.coinsCollected = c.coins;
        l.stars = c.stars;
        LevelCheckReport report;
        report.levels = {l};
        EXPECT_EQ(report.AllPassed(), c.passed) << c.marked << " " << c.coins << " " << c.stars;
        // The trip through JSON is made for failing reports too, since the mark has to survive
        // whether or not the level passed.
        std::string why;
        const auto back = LevelCheckReport::FromJson(report.ToJson(), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->levels[0].allCoins, c.marked);
    }
}

TEST(LevelCheckReportTest, ARaceMustBeWonInFirstPlaceAndLostStandingStill) {
    // Winning is not enough: the run that stands still must lose, and lose by being beaten. A
    // timeout, a crash or no recorded outcome fails the level even in first place.
    const struct {
        bool racing;
        int place;
        const char* still;
        bool passed;
    } cases[] = {
        {false, 0, "", true},
        {true, 1, "Defeat beaten in the race", true},
        {true, 2, "Defeat beaten in the race", false},
        {true, 1, "Timeout", false},
        {true, 1, "Defeat crash", false},
        {true, 1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " " + c.still);
        LevelCheckReport::Level l;
        l.finished = true;
        l.time = 10;
        l.target = 20;
        l.racing = c.racing;
        l.place = c.place;
        l.standingStill = c.still;
        LevelCheckReport report;
        report.levels = {l};
        EXPECT_EQ(report.AllPassed(), c.passed);
        // The text mentions the race only when something is wrong with it, so the phrase must be
        // absent exactly when the level passed.
        EXPECT_EQ(report.ToText().find("is a race") == std::string::npos, c.passed);
        std::string why;
        const auto back = LevelCheckReport::FromJson(report.ToJson(), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->levels[0].racing, c.racing);
        EXPECT_EQ(back->levels[0].place, c.place);
        EXPECT_EQ(back->levels[0].standingStill, c.racing ? c.still : "");
    }
}

TEST(LevelCheckReportTest, TheCampaignMarksAQuarterOfItsLevelsForEveryCoin) {
    std::string error;
    const auto book = ScriptBook::Load(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/scripts.json", error);
    ASSERT_TRUE(book) << error;
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/Json/Levels.json");
    const auto table = nlohmann::json::parse(in)["Levels"];
    int marked = 0, bonus = 0;
    for (const auto& row : table) {
        if (!book->MustTakeAllCoins(row["Index"].get<int>())) continue;
        ++marked;
        bonus += row["IsBonusLevel"].get<bool>() ? 1 : 0;
    }
    // At least a quarter, without losing a remainder to division: of 40 levels 10 are enough,
    // while 9 give only 36.
    EXPECT_GE(marked * 4, static_cast<int>(table.size()));
    EXPECT_TRUE(book->MustTakeAllCoins(0));
    EXPECT_GE(bonus, 1);
}

TEST(LevelCheckReportTest, TheReportListsEveryLevelAndItsTotalsAndIsWrittenWhole) {
    LevelCheckReport report;
    LevelCheckReport::Level won;
    won.gon = 0;
    won.index = 0;
    won.scene = "0";
    won.code = "1";
    won.finished = true;
    won.result = "Victory";
    // Four decimals on purpose: the report writes times with three, so this must come back as
    // 18.667.
    won.time = 18.6666;
    won.target = 25;
    won.stars = 2;
    LevelCheckReport::Level lost = won;
    lost.gon = 1;
    lost.finished = false;
    lost.result = "Defeat";
    lost.failure = "crash";
    lost.stars = 0;
    report.levels = {won, lost};

    const auto j = nlohmann::json::parse(report.ToJson());
    ASSERT_EQ(j["levels"].size(), 2u);
    EXPECT_EQ(j["levels"][0]["result"], "Victory");
    EXPECT_DOUBLE_EQ(j["levels"][0]["time"].get<double>(), 18.667);
    EXPECT_EQ(j["levels"][0]["beatTarget"], true);
    // The key is left out when there is no failure, instead of being written as an empty string.
    // Comparing two reports depends on this and calls such a field missing.
    EXPECT_FALSE(j["levels"][0].contains("failure"));
    EXPECT_EQ(j["levels"][1]["failure"], "crash");
    EXPECT_EQ(j["total"], 2);
    EXPECT_EQ(j["finished"], 1);
    EXPECT_EQ(j["allPassed"], false);
    EXPECT_NE(report.ToText().find("1 of 2 levels finished"), std::string::npos);

    engine::test::TempDataFolder dir;
    const fs::path path = fs::path(dir.Path()) / "report.json";
    std::string error;
    ASSERT_TRUE(report.Write(path.string(), error)) << error;
    // Once the write has succeeded, no temporary file may remain beside the report.
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    std::ifstream in(path);
    EXPECT_EQ(nlohmann::json::parse(in), j);
    // The parent folders do not exist. Write has to return false and fill in the error, not create
    // them.
    EXPECT_FALSE(report.Write((fs::path(dir.Path()) / "no" / "such" / "dir.json").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST(LevelCheckReportTest, TwoReportsDifferWhereTheirWrittenFieldsDo) {
    LevelCheckReport a;
    LevelCheckReport::Level l;
    l.gon = 3;
    l.result = "Victory";
    l.finished = true;
    l.time = 12.75;
    a.levels = {l};
    const struct {
        const char* label;
        // Reports are compared as they are written, after rounding: 12.75 plus 0.00001 is still
        // 12.75 and makes no difference, while 12.8 does.
        void (*change)(LevelCheckReport::Level&);
        const char* difference;  ///< "" for none
    } cases[] = {
        {"the same", [](LevelCheckReport::Level&) {}, ""},
        {"below the rounding", [](LevelCheckReport::Level& x) { x.time += 1e-5; }, ""},
        {"another time", [](LevelCheckReport::Level& x) { x.time = 12.8; }, "level 3: time 12.75 against 12.8"},
        {"a failure only on one side", [](LevelCheckReport::Level& x) { x.failure = "crash"; },
         "level 3: failure missing against \"crash\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LevelCheckReport b = a;
        c.change(b.levels[0]);
        const std::vector<std::string> d = LevelCheckReport::Differences(a, b);
        if (*c.difference) {
            // Exactly one line is expected, so a changed time must not bring along a second
            // difference. ASSERT also keeps d[0] from being read when the list is empty.
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0], c.difference);
        } else {
            // The message is evaluated only when the check fails, that is when d has an element,
            // so d[0] is not touched on an empty list.
            EXPECT_TRUE(d.empty()) << d[0];
        }
    }
    LevelCheckReport none;
    // With different numbers of levels the counts are the only thing reported; no level is
    // compared with a missing partner.
    EXPECT_EQ(LevelCheckReport::Differences(a, none), std::vector<std::string>{"1 levels against 0"});
}

#ifdef SIDESTUNT_LEVELCHECK_EXE
TEST(LevelCheckReportTest, TheToolPlaysTheFirstLevelToItsGoalWithGasAlone) {
    engine::test::TempDataFolder dir;
    const fs::path scripts = fs::path(dir.Path()) / "scripts.json";
    // The unnamed stream closes at the end of the statement, so the tool started below finds the
    // whole script book.
    std::ofstream(scripts) << R"({"scripts": {"0": "0:gas"}})";
    const fs::path report = fs::path(dir.Path()) / "report.json";
    const std::string command = std::string(SIDESTUNT_LEVELCHECK_EXE) + " --level 0 --scripts " + scripts.string() +
                                " --report " + report.string() + " > " + (fs::path(dir.Path()) / "out.txt").string();
    // A command that fails may leave no report, so the test stops here rather than parsing a
    // missing file.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    ASSERT_EQ(j["levels"].size(), 1u);
    const auto& level = j["levels"][0];
    EXPECT_EQ(level["result"], "Victory");
    EXPECT_EQ(level["beatTarget"], true);
    EXPECT_GE(level["stars"].get<int>(), 2) << "finished, and within the target time";
    // A lower bound on the time, so that a victory declared right after the start does not pass
    // for a level that was played.
    EXPECT_GT(level["time"].get<double>(), 5.0);
}
#endif

}  // namespace
