// How hard a level is, as the level check measures it: the script's moved and
// shaken timings, the rule from measures to grade and time to beat, the
// summary it writes, and the committed summary against the level table.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/io/TempDataFolder.h"
#include "tools/levelcheck/DriveScript.h"
#include "tools/levelcheck/GradeSummary.h"
#include "tools/levelcheck/LevelGrade.h"

namespace {

namespace fs = std::filesystem;

// A script that does not parse is recorded as a failure, but the test runs on with a default
// script, so a typo in a case shows its text and the parser's error instead of dereferencing an
// empty optional.
DriveScript Script(const std::string& text) {
    std::string error;
    auto script = DriveScript::Parse(text, error);
    EXPECT_TRUE(script) << text << ": " << error;
    return script ? *script : DriveScript();
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which then fails
// in the JSON parser of whoever called this.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A good run of one timed flip that finishes with room to spare.
LevelGrade Measured() {
    LevelGrade g;
    g.index = 7;
    g.code = "8";
    g.finished = true;
    g.time = 20;
    g.runStars = 3;
    g.coinsCollected = 10;
    g.coinsInLevel = 10;
    g.inputs = 2;
    g.windows = 1;
    g.earlier = 0.5;
    g.later = 0.6;
    g.shakenRuns = 4;
    g.shakenFinished = 3;
    // One letter per shaken run: four letters for shakenRuns, three of them f for shakenFinished.
    // The summary reader refuses rows where these disagree, so change the three together.
    g.shaken = "ffxf";
    g.gasOnlyFinished = true;
    // Four seconds slower than the run's 20, well past the target of 21 that this run gets, so by
    // default the gas alone does not earn the time star.
    g.gasOnlyTime = 24;
    return g;
}

TEST(LevelCheckGradeTest, AScriptMovesItsTimedStepsButNeverItsStartNorOutOfOrder) {
    // The step at 0 stays put and the others move by delta, stopping at 0. By -5 the step at 4.44
    // would land at -0.56 and becomes 0, while 5.84 becomes 0.84.
    const struct {
        const char* script;
        float delta;
        const char* moved;
    } cases[] = {
        {"0:gas;4.44:gas+flipb;5.84:gas", 0.1f, "0:gas;4.54:gas+flipb;5.94:gas"},
        {"0:gas;4.44:gas+flipb;5.84:gas", -0.25f, "0:gas;4.19:gas+flipb;5.59:gas"},
        // Moved past the start, a step waits there; the later ones keep their order.
        {"0:gas;4.44:gas+flipb;5.84:gas", -5.f, "0:gas;0:gas+flipb;0.84:gas"},
        {"0:gas;1:brake;1.2:none", -1.1f, "0:gas;0:brake;0.1:none"},
        {"0:gas", 0.5f, "0:gas"},
        {"0:gas+flipf;2:none", 1.f, "0:gas+flipf;3:none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " by " + std::to_string(c.delta));
        // Compared as text, so the writer has to round: 4.44 plus 0.1 in float is not exactly
        // 4.54, yet must print as that.
        const std::string moved = Script(c.script).Shifted(c.delta).ToText();
        EXPECT_EQ(moved, c.moved);
        std::string error;
        // The parser refuses times that go backwards. Two steps at the same time, as in
        // 0:gas;0:gas+flipb, must still be accepted, or a script moved far to the left could not
        // be read again.
        EXPECT_TRUE(DriveScript::Parse(moved, error)) << "the game's script reader takes it: " << error;
    }
    EXPECT_EQ(Script("0:gas+brake+flipf+flipb;1.5:none").ToText(), "0:gas+brake+flipf+flipb;1.5:none");
}

TEST(LevelCheckGradeTest, ShakenTimingsStayWithinTheirSpreadAndASeedShakesTheSameEveryTime) {
    // The steps at 4.44 and 4.5 lie closer together than the spread of 0.25, so independent draws
    // can swap them. That pair is what puts the order check below to work.
    const DriveScript script = Script("0:gas;4.44:gas+flipb;4.5:gas;15.5:brake;17.2:none;19.5:gas");
    // The generators a and b share a seed and are advanced once each per round, so they stay in
    // step. An extra draw from only one of them inside the loop would break the comparison.
    std::mt19937 a(11), b(11), c(12);
    std::vector<std::string> drawn;
    for (int i = 0; i < 50; ++i) {
        const DriveScript shaken = script.Jittered(a, 0.25f);
        EXPECT_EQ(shaken.ToText(), script.Jittered(b, 0.25f).ToText());
        const auto& steps = shaken.Steps();
        ASSERT_EQ(steps.size(), script.Steps().size());
        EXPECT_EQ(steps[0].time, 0.f) << "the start is not a timed input";
        for (std::size_t s = 1; s < steps.size(); ++s) {
            EXPECT_GE(steps[s].time, steps[s - 1].time) << "in order";
            // Pushing a step up to the one before it cannot break the spread: the step from 4.44
            // lands at 4.69 at the latest, and the one from 4.5 may go to 4.75. The 1e-4 allows
            // for float rounding.
            EXPECT_LE(std::abs(steps[s].time - script.Steps()[s].time), 0.25f + 1e-4f)
                << "no further than the spread, or held back by the step before it";
            EXPECT_EQ(steps[s].brake, script.Steps()[s].brake);
        }
        drawn.push_back(shaken.ToText());
    }
    // std::unique drops only neighbouring equals, so the texts must be sorted first for the
    // distance to count the distinct ones. More than 40 of the 50 have to differ, which leaves
    // room for chance repeats.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_GT(std::unique(drawn.begin(), drawn.end()) - drawn.begin(), 40) << "the draws differ";
    EXPECT_NE(script.Jittered(c, 0.25f).ToText(), script.Jittered(a, 0.25f).ToText()) << "another seed, other draws";
}

TEST(LevelCheckGradeTest, AGasLiftLetsGoOfTheGasForItsLengthAndHoldsTheRestAsBefore) {
    // The lift adds a step at its start without gas and one at its end with whatever the script
    // holds by then. Lifting 4.9 to 5.2 over a step at 5 turns that step into none, and the gas
    // returns at 5.2.
    const struct {
        const char* script;
        float at, length;
        const char* lifted;
    } cases[] = {
        {"0:gas", 5.f, 0.3f, "0:gas;5:none;5.3:gas"},
        {"0:gas;4:gas+flipb;5:gas", 4.5f, 0.3f, "0:gas;4:gas+flipb;4.5:flipb;4.8:gas+flipb;5:gas"},
        // Across a step: the step keeps its other controls, without the gas.
        {"0:gas;4:gas+flipb;5:gas", 4.9f, 0.3f, "0:gas;4:gas+flipb;4.9:flipb;5:none;5.2:gas"},
        // Where the script lets go itself, the lift changes nothing but its steps.
        {"0:gas;2:brake;3:gas", 2.2f, 0.3f, "0:gas;2:brake;2.2:brake;2.5:brake;3:gas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Script(c.script).WithGasLift(c.at, c.length).ToText(), c.lifted);
    }
}

TEST(LevelCheckGradeTest, AScriptCountsItsControlsAndTheInputsItTimes) {
    // The expected windows equal the controls that go down after the start. In the longest row
    // these are flipb, brake, gas again and flipf, so 4; the first press of the gas at 0 is not
    // timed. A control held from the start still counts among the distinct ones.
    const struct {
        const char* script;
        int controls, windows;
    } cases[] = {
        {"0:gas", 1, 0},
        {"0:gas+flipb", 2, 0},
        {"0:gas;4.44:gas+flipb;5.84:gas", 2, 1},
        // Letting go of the gas is timed as much as a press.
        {"0:gas;26.7:brake;28.6:none;31:gas", 2, 2},
        {"0:gas;4.4:gas+flipb;5.8:gas;15.5:brake;17.2:none;19.5:gas+flipf", 4, 4},
        // Holding on as before is no new input.
        {"0:gas;3:gas;6:gas+flipf;7:gas+flipf", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const DriveScript script = Script(c.script);
        EXPECT_EQ(script.DistinctControls(), c.controls);
        EXPECT_EQ(script.TimedWindows(), c.windows);
    }
}

TEST(LevelCheckGradeTest, TheGradeRisesWithEveryMeasureAndSpansBeginnerToExtreme) {
    LevelGrade gasAlone = Measured();
    gasAlone.inputs = 1;
    gasAlone.windows = 0;
    // MaxShift stands for the most room a timing can have. With no timed input there is nothing to
    // shift or shake, so these fields take their easiest values.
    gasAlone.earlier = gasAlone.later = LevelGrade::MaxShift;
    // With no shaken runs at all the score must still be exactly 0. A share of lost runs worked
    // out as 0 divided by 0 would give NaN and fail the comparison.
    gasAlone.shakenRuns = gasAlone.shakenFinished = 0;
    gasAlone.shaken.clear();
    EXPECT_EQ(gasAlone.Score(), 0);
    EXPECT_EQ(gasAlone.Grade(), 0);

    // The run still counts as finished here, so the hardest grade has to be reachable through
    // inputs, windows, room and shaken runs alone.
    LevelGrade worst = Measured();
    worst.inputs = 4;
    worst.windows = 8;
    worst.earlier = worst.later = 0;
    worst.shakenFinished = 0;
    EXPECT_EQ(worst.Grade(), LevelGrade::Grades - 1);

    const struct {
        const char* label;
        void (*harder)(LevelGrade&);
    } cases[] = {
        {"another control", [](LevelGrade& g) { ++g.inputs; }},
        {"another timed input", [](LevelGrade& g) { ++g.windows; }},
        {"less room earlier", [](LevelGrade& g) { g.earlier = 0.2; }},
        {"less room later", [](LevelGrade& g) { g.later = 0.1; }},
        {"more shaken runs lost", [](LevelGrade& g) { g.shakenFinished = 1; }},
        {"not finished", [](LevelGrade& g) { g.finished = false; }},
    };
    const LevelGrade base = Measured();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh copy, so one measure changes at a time and a rise in the
        // score can be put down to that measure.
        LevelGrade g = base;
        c.harder(g);
        // The score must rise strictly, but the grade only must not fall, since a small rise can
        // stay inside the same band.
        EXPECT_GT(g.Score(), base.Score());
        EXPECT_GE(g.Grade(), base.Grade());
    }
    // The bands meet without gaps, and each band's lowest score is its grade.
    for (int grade = 0; grade < LevelGrade::Grades; ++grade) {
        SCOPED_TRACE(grade);
        // A band includes its low edge and not its high one: the high edge equals the next band's
        // low edge, and that score already belongs to the next grade. The last grade has no
        // neighbour to compare with.
        EXPECT_EQ(LevelGrade::GradeOfScore(LevelGrade::BandLow(grade)), grade);
        EXPECT_LT(LevelGrade::BandLow(grade), LevelGrade::BandHigh(grade));
        if (grade + 1 < LevelGrade::Grades) {
            EXPECT_EQ(LevelGrade::BandHigh(grade), LevelGrade::BandLow(grade + 1));
        }
    }
}

TEST(LevelCheckGradeTest, TheTargetAsksForTheGoodRunAndTheGasAloneMissesItWhereItIsSlower) {
    // The usual margin is 5% of the time but at least half a second: 20 gives 21, and 8 gives 8.5
    // because 5% would be only 0.4. When the gas alone falls inside that margin the target moves
    // to about the middle, so 30.3 against 30.9 gives 30.6.
    const struct {
        double time;
        bool gasFinished;
        double gasTime;
        bool racing;
        double target;
        bool gasStar;
    } cases[] = {
        // The good run is the gas alone: nothing tells them apart.
        {20.0, true, 20.0, false, 21.0, true},
        // The gas alone within the margin: the target sits between the two.
        {20.0, true, 20.5, false, 20.2, false},
        {20.0, true, 23.0, false, 21.0, false},
        // Too close to tell apart on the clock.
        {8.0, true, 8.1, false, 8.5, true},
        {8.0, false, 0.0, false, 8.5, false},
        {30.3, true, 30.9, false, 30.6, false},
        // A race's stars come from the place: no time star to take.
        {20.0, true, 20.0, true, 21.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + " against " + std::to_string(c.gasTime));
        LevelGrade g = Measured();
        g.time = c.time;
        g.gasOnlyFinished = c.gasFinished;
        g.gasOnlyTime = c.gasTime;
        g.racing = c.racing;
        // Targets such as 20.2 have no exact binary form, so the comparison allows the last few
        // bits to differ.
        EXPECT_DOUBLE_EQ(g.Target(), c.target);
        EXPECT_EQ(g.GasOnlyStar(), c.gasStar);
    }
    // Whatever the two times, the good run makes its target with at most a
    // half second more than its margin.
    for (double time = 5; time < 60; time += 0.37) {
        // The gas time starts a second below the run's own, so the sweep also covers the gas alone
        // being faster than the good run. Even then the target may not drop below the good run's
        // time.
        for (double gas = time - 1; gas < time + 4; gas += 0.05) {
            LevelGrade g = Measured();
            g.time = time;
            g.gasOnlyTime = gas;
            // ASSERT leaves the test at the first miss; with thousands of pairs in the sweep, one
            // reported pair of times is more useful than all of them.
            ASSERT_LE(g.time, g.Target()) << time << " " << gas;
            // For a run of 20 seconds the margin is 1, so the target may be 21.5 at the latest.
            // Under 10 seconds the half second floor takes over: a run of 5 may get 6.
            ASSERT_LE(g.Target() - g.time, std::max(0.5, 0.05 * time) + 0.5) << time << " " << gas;
            EXPECT_EQ(g.Stars(), 3);
        }
    }
}

// Builds a small resource folder with one index map, one scene and one table row, enough for a
// fingerprint. GoogleTest makes a new fixture for each test, so a test may rewrite or delete the
// scene without disturbing the next.
class GradeSummaryTest : public ::testing::Test {
protected:
    GradeSummaryTest() {
        fs::create_directories(root / "Json");
        fs::create_directories(root / "scenes");
        // Table index 10000 leads to scene 7 through this map, hence the file name 7.json. The
        // unnamed stream closes at the end of the statement, so the text is on disk before
        // anything reads it.
        std::ofstream(root / "Json" / "changedIndexMap.json") << R"({"10000": 7})";
        WriteScene(R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "LevelMetaData", "fields":
            {"TargetTime": 25.0, "Difficulty": 0, "Name": "a"}}]}, {"id": 2, "name": "Coin", "position": [1, 2, 3]}]})");
    }
    void WriteScene(const std::string& text) { std::ofstream(root / "scenes" / "7.json") << text; }
    std::string Print(const nlohmann::json& row, const std::string& script = "0:gas") {
        std::string error;
        const std::string print = GradeSummary::Fingerprint(root.string(), row, script, error);
        EXPECT_FALSE(print.empty()) << error;
        return print;
    }
    // Must stay declared before root, whose initialiser calls dir.Path(): members are initialised
    // in the order of their declaration.
    engine::test::TempDataFolder dir;
    fs::path root = fs::path(dir.Path()) / "resources";
    nlohmann::json row = {
        {"Index", 10000}, {"GlobalOrderNumber", 7}, {"Difficulty", 3}, {"TargetTime", 16.0}, {"IsRacingLevel", false}};
};

TEST_F(GradeSummaryTest, ALevelsFingerprintKeepsThroughARegradeAndChangesWithItsCourseRowOrScript) {
    const std::string before = Print(row);
    EXPECT_EQ(before.size(), 16u);

    // What the summary itself writes back, and the level's place in the table.
    nlohmann::json regraded = row;
    regraded["Difficulty"] = 5;
    regraded["TargetTime"] = 14.5;
    regraded["GlobalOrderNumber"] = 9;
    // Differs from the first scene only in TargetTime and Difficulty. If these counted towards the
    // fingerprint, writing a new grade back would make the level look changed and in need of
    // measuring again.
    WriteScene(R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "LevelMetaData", "fields":
        {"TargetTime": 14.5, "Difficulty": 5, "Name": "a"}}]}, {"id": 2, "name": "Coin", "position": [1, 2, 3]}]})");
    EXPECT_EQ(Print(regraded), before);

    EXPECT_NE(Print(row, "0:gas;3:gas+flipb;4:gas"), before);
    nlohmann::json racing = row;
    racing["IsRacingLevel"] = true;
    EXPECT_NE(Print(racing), before);
    WriteScene(R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "LevelMetaData", "fields":
        {"TargetTime": 14.5, "Difficulty": 5, "Name": "a"}}]}, {"id": 2, "name": "Coin", "position": [1, 2, 4]}]})");
    // The row is the regraded one, already shown to give the first fingerprint, so the difference
    // can only come from the coin's last coordinate going from 3 to 4.
    EXPECT_NE(Print(regraded), before) << "a coin moved";

    std::string error;
    // Comes last because Print needs the scene. From here on a failure must give an empty
    // fingerprint and an error that names what was not found.
    fs::remove(root / "scenes" / "7.json");
    EXPECT_EQ(GradeSummary::Fingerprint(root.string(), row, "0:gas", error), "");
    EXPECT_NE(error.find("7.json"), std::string::npos) << error;
    nlohmann::json unmapped = row;
    unmapped["Index"] = 10001;
    EXPECT_EQ(GradeSummary::Fingerprint(root.string(), unmapped, "0:gas", error), "");
    EXPECT_NE(error.find("10001"), std::string::npos) << error;
}

TEST_F(GradeSummaryTest, TheSummaryReadsBackAsWrittenAndRefusesOtherSettingsOrBrokenRows) {
    GradeSummary summary;
    LevelGrade a = Measured();
    LevelGrade race = Measured();
    race.gon = 1;
    race.index = 4;
    race.racing = true;
    // Faster than the target, so in an ordinary level the gas alone would earn the time star. The
    // count of 0 checked below shows that a race is left out.
    race.gasOnlyTime = 19.9;
    race.runStars = 2;
    LevelGrade lost = Measured();
    lost.gon = 2;
    lost.index = 9;
    lost.finished = false;
    lost.failure = "crash";
    summary.levels = {a, race, lost};
    const std::string json = summary.ToJson();
    std::string error;
    const auto back = GradeSummary::FromJson(json, error);
    ASSERT_TRUE(back) << error;
    // Compares the written text rather than the structs, so a field that is lost or changed on the
    // way back shows up as soon as it is written again.
    EXPECT_EQ(back->ToJson(), json);
    EXPECT_EQ(back->ToMarkdown(), summary.ToMarkdown());
    EXPECT_EQ(back->Find(4)->Stars(), 2) << "a race's stars are its place's";
    EXPECT_EQ(back->Find(9)->failure, "crash");
    EXPECT_EQ(back->Find(5), nullptr);
    // Only the race is left out. The level that was not finished still has a time star and counts,
    // which makes two of three.
    EXPECT_EQ(summary.TimeStarLevels(), 2);

    const auto doc = nlohmann::json::parse(json);
    EXPECT_EQ(doc["levels"][0]["grade"], a.Grade());
    EXPECT_EQ(doc["levels"][0]["target"], a.Target());
    EXPECT_EQ(doc["totals"]["levels"], 3);

    const std::string md = summary.ToMarkdown();
    EXPECT_NE(md.find("| 0 | 7 | 8 |"), std::string::npos) << md;
    EXPECT_NE(md.find("not finished: crash"), std::string::npos) << md;
    EXPECT_NE(md.find("| race |"), std::string::npos) << md;
    EXPECT_NE(md.find("on 0 of the 2 levels that have one"), std::string::npos) << md;

    const struct {
        const char* label;
        void (*spoil)(nlohmann::json&);
        const char* error;
    } bad[] = {
        {"other settings", [](nlohmann::json& d) { d["method"]["shakenRuns"] = 5; }, "other settings"},
        {"no settings", [](nlohmann::json& d) { d.erase("method"); }, "other settings"},
        {"a missing measure", [](nlohmann::json& d) { d["levels"][0].erase("later"); }, "not whole"},
        {"a measure of the wrong kind", [](nlohmann::json& d) { d["levels"][0]["inputs"] = "two"; }, "not whole"},
        {"more finished than run", [](nlohmann::json& d) { d["levels"][0]["shakenFinished"] = 9; }, "do not add up"},
        {"runs without their outcomes", [](nlohmann::json& d) { d["levels"][0]["shaken"] = "ff"; }, "do not add up"},
        {"no levels", [](nlohmann::json& d) { d.erase("levels"); }, "not a grade summary"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.label);
        nlohmann::json spoilt = doc;
        c.spoil(spoilt);
        // Cleared in each round so that a message left from the case before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(GradeSummary::FromJson(spoilt.dump(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_FALSE(GradeSummary::FromJson("{", error));
}

TEST(LevelCheckGradeTest, TheCampaignsGradesRiseWithTheirMeasuresAndItsTargetsAskForTheGoodRun) {
    const fs::path resources = SIDESTUNT_RESOURCE_DIR;
    std::string error;
    const auto summary = GradeSummary::FromJson(ReadText(resources / "levelcheck" / "summary.json"), error);
    ASSERT_TRUE(summary) << error;
    const auto table = nlohmann::json::parse(ReadText(resources / "Json" / "Levels.json"))["Levels"];
    // Equal sizes together with the lookup of each row below catch both a level missing from the
    // summary and one left over in it.
    ASSERT_EQ(summary->levels.size(), table.size()) << "every level measured: run scripts/regrade-levels.sh";

    // A level's grade may sit this far outside its score's band: a score near a
    // band's edge can go either way with a run more or less.
    constexpr double kSlack = 3.0;
    // An ordered map, because the medians are later compared in the order of iteration, from the
    // lowest grade up.
    std::map<int, std::vector<double>> scoresOfGrade;
    int gasStars = 0;
    for (const auto& row : table) {
        const int index = row["Index"].get<int>();
        SCOPED_TRACE("level index " + std::to_string(index));
        const LevelGrade* g = summary->Find(index);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->finished) << g->failure;
        const int grade = row["Difficulty"].get<int>();
        const double target = row["TargetTime"].get<double>();
        EXPECT_GE(g->Score(), LevelGrade::BandLow(grade) - kSlack) << "graded harder than measured";
        EXPECT_LT(g->Score(), LevelGrade::BandHigh(grade) + kSlack) << "graded easier than measured";
        scoresOfGrade[grade].push_back(g->Score());
        EXPECT_LE(g->time, target) << "the good run beats the target";
        // Where the good run is faster than the gas alone, the time star asks for it.
        if (g->gasOnlyFinished && g->gasOnlyTime >= g->time + 0.2) {
            EXPECT_LT(target, g->gasOnlyTime);
        }
        gasStars += !g->racing && g->gasOnlyFinished && g->gasOnlyTime <= target ? 1 : 0;
    }
    // From grade to grade the middle score rises.
    double previous = -1;
    for (auto& [grade, scores] : scoresOfGrade) {
        std::sort(scores.begin(), scores.end());
        // No list is empty, as a grade enters the map with its first score. With an even count
        // this takes the upper of the two middle scores: 3 for 1, 2, 3, 4.
        const double median = scores[scores.size() / 2];
        EXPECT_GT(median, previous) << "grade " << grade;
        previous = median;
    }
    EXPECT_EQ(gasStars, summary->GasOnlyStars()) << "the summary counts what the table's targets give";
    // Holding the gas is not the way to the time star on most levels.
    EXPECT_LE(4 * gasStars, summary->TimeStarLevels()) << "the gas alone earns it on at most a quarter";
}

#ifdef SIDESTUNT_LEVELCHECK_EXE
TEST(LevelCheckGradeTest, TheToolMeasuresAChosenLevelAndItsCheckRefusesASummaryOfOneLevelInMany) {
    engine::test::TempDataFolder dir;
    const fs::path summary = fs::path(dir.Path()) / "grades.json";
    const std::string tool = std::string(SIDESTUNT_LEVELCHECK_EXE) + " --grade --summary " + summary.string();
    const std::string out = (fs::path(dir.Path()) / "out.txt").string();
    // Level 0's good run holds the gas alone: one run measures it.
    EXPECT_NE(std::system((tool + " --level 0 > " + out).c_str()), 0) << "the other levels are not measured";
    std::string error;
    const auto written = GradeSummary::FromJson(ReadText(summary), error);
    ASSERT_TRUE(written) << error;
    const LevelGrade* first = written->Find(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->finished) << first->failure;
    EXPECT_EQ(first->Grade(), 0);
    // Exact equality holds because the good run and the gas alone are the same run here, not two
    // runs that happen to agree.
    EXPECT_EQ(first->gasOnlyTime, first->time);
    EXPECT_EQ(written->levels[1].failure, "not measured yet");
    // replace_extension changes the path it is called on, so it works on a copy; the Markdown lies
    // beside the JSON as grades.md.
    EXPECT_EQ(ReadText(fs::path(summary).replace_extension(".md")), written->ToMarkdown());

    // Relies on the summary left by the first command, so the two calls cannot be swapped. The
    // redirection overwrites out.txt, leaving only this call's output to search.
    EXPECT_NE(std::system((tool + " --check > " + out).c_str()), 0);
    EXPECT_NE(ReadText(out).find("the grade summary is stale"), std::string::npos) << ReadText(out);
}
#endif

}  // namespace
