// A cup played by the game executable: `--cup` starts it as its cup map button
// and the garage's play would, the rounds follow one another through the
// results' continue button, and the last one keeps the player's placement.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

using test_support::GameProcess;

/// The gas held throughout, and the results' continue (or replay) pressed every two seconds:
/// a press before the buttons are up presses nothing.
std::string Drive(const std::string& button, int seconds) {
    std::string script = "0:gas";
    for (int t = 4; t < seconds; t += 2) script += ";" + std::to_string(t) + ":click=" + button;
    return script;
}

class CupRunTest : public ::testing::Test {
protected:
    nlohmann::json Play(const std::string& args, const std::string& data = "data") {
        const auto report = game.Path("r.json");
        const int code =
            game.Run("--headless " + args + " --data-dir " + game.Path(data).string() + " --report " + report.string());
        EXPECT_EQ(code, 0) << game.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"cups"};
};

TEST_F(CupRunTest, ThreeRoundsAddUpAndTheLastKeepsThePlacement) {
    const nlohmann::json r = Play("--cup 0 --frames 12000 --input \"" + Drive("btn_continue", 200) + "\"");
    ASSERT_TRUE(r["cup"].is_object()) << r.dump();
    const nlohmann::json& cup = r["cup"];
    EXPECT_EQ(cup["index"], 0);
    EXPECT_EQ(cup["rounds"], 3);
    const nlohmann::json& rounds = cup["finishedRounds"];
    ASSERT_EQ(rounds.size(), 3u) << cup.dump(1);
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        const nlohmann::json& round = rounds[i];
        EXPECT_EQ(round["round"], i + 1);
        ASSERT_EQ(round["rows"].size(), 4u);
        int players = 0;
        for (std::size_t p = 0; p < 4; ++p) {
            const nlohmann::json& row = round["rows"][p];
            EXPECT_GE(row["driverId"].get<int>(), 0) << "every place taken";
            EXPECT_EQ(row["place"], p + 1);
            EXPECT_EQ(row["points"], 300 - 100 * static_cast<int>(p));
            players += row["isPlayer"].get<bool>();
        }
        EXPECT_EQ(players, 1);
        // The standings are by total, highest first.
        for (std::size_t p = 1; p < 4; ++p)
            EXPECT_GE(round["standings"][p - 1]["total"].get<int>(), round["standings"][p]["total"].get<int>());
    }
    // Totals run on over the rounds: the sum of a driver's points.
    for (const nlohmann::json& last : rounds[2]["rows"]) {
        int sum = 0;
        for (const nlohmann::json& round : rounds)
            for (const nlohmann::json& row : round["rows"])
                if (row["driverId"] == last["driverId"]) sum += row["points"].get<int>();
        EXPECT_EQ(last["total"], sum) << last.dump();
    }
    // The saved placement is the player's place in the final standings, and it is in the data folder.
    int place = 0;
    for (std::size_t p = 0; p < 4; ++p)
        if (rounds[2]["standings"][p]["isPlayer"].get<bool>()) place = static_cast<int>(p) + 1;
    EXPECT_EQ(rounds[2]["savedPlace"], place);
    EXPECT_EQ(cup["savedPlace"], place);
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"Base"})) << "the last continue leads to the menu";
    // A new game on the same data folder reads the placement back from the save.
    const nlohmann::json again = Play("--cup 0 --frames 300");
    ASSERT_TRUE(again["cup"].is_object()) << again.dump();
    EXPECT_EQ(again["cup"]["savedPlace"], place);
    EXPECT_EQ(again["cup"]["round"], 1) << "a new start of the cup";
}

TEST_F(CupRunTest, ARestartBeginsAtTheFirstRound) {
    const nlohmann::json r = Play("--cup 0 --frames 5400 --input \"" + Drive("btn_replay", 90) + "\"");
    const nlohmann::json& rounds = r["cup"]["finishedRounds"];
    ASSERT_GE(rounds.size(), 2u) << r["cup"].dump(1);
    for (const nlohmann::json& round : rounds) {
        EXPECT_EQ(round["round"], 1);
        for (const nlohmann::json& row : round["rows"]) EXPECT_EQ(row["total"], row["points"]) << "fresh results";
    }
    EXPECT_EQ(r["level"], "4");
}

TEST_F(CupRunTest, ABadOrShutCupIsAClearError) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (const Case c : {Case{"--cup 9", "no such cup"}, Case{"--cup -1", "--cup needs a cup index"},
                         Case{"--cup 01", "--cup needs a cup index"}, Case{"--cup 1 --frames 600", "not open"}}) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(game.Run(std::string("--headless --data-dir ") + game.Path("bad").string() + " " + c.args), 2);
        EXPECT_NE(game.Err().find(c.says), std::string::npos) << game.Err();
    }
}

TEST_F(CupRunTest, TheCupMapStartsTheSameCup) {
    test_support::MenuSave save;
    save.columnsUnlocked = 100;
    save.WriteTo(game.Path("menu"));
    const nlohmann::json r =
        Play("--frames 600 --input \"0.5:click=Side_Cups;1:click=LevelButton_0;2.5:click=BtnPlay\"", "menu");
    EXPECT_EQ(game.Err().find("--input: no"), std::string::npos) << "every press finds its button: " << game.Err();
    ASSERT_TRUE(r["cup"].is_object()) << r.dump();
    EXPECT_EQ(r["cup"]["index"], 0);
    EXPECT_EQ(r["cup"]["round"], 1);
    EXPECT_EQ(r["level"], "4");
    EXPECT_EQ(r["menu"]["open"], false);
}

}  // namespace
