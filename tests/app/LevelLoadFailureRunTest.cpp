#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameProcess;

// A copy of the game's resources in which the scene of level 0 (global order
// number 0, scene "0") is missing or damaged.
enum class Damage { Missing, BadJson, UnknownComponent, RampTooLong };

struct Case {
    Damage damage;
    const char* reason;  ///< part of the loader's reason
};

class LevelLoadFailureRunTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        fs::copy(SIDESTUNT_RESOURCE_DIR, resources_, fs::copy_options::recursive);
        const fs::path scene = resources_ / "scenes" / "0.json";
        switch (GetParam().damage) {
            case Damage::Missing:
                fs::remove(scene);
                break;
            case Damage::BadJson:
                std::ofstream(scene, std::ios::trunc) << "{\"objects\": [";
                break;
            case Damage::RampTooLong: {
                // The level as shipped, with one ramp 1e30 long: it would stall every physics step.
                std::string text = GameProcess::Read(scene);
                const std::size_t at = text.find("\"Length\": ");
                ASSERT_NE(at, std::string::npos);
                text.replace(at, text.find_first_of(",}", at) - at, "\"Length\": 1e30");
                std::ofstream(scene, std::ios::trunc) << text;
                break;
            }
            case Damage::UnknownComponent:
                std::ofstream(scene, std::ios::trunc)
                    << R"({"objects": [{"id": 1, "name": "Ramp", "components": [{"id": 2, "type": "Wormhole"}]}]})";
                break;
        }
    }

    std::string Common() const {
        return "--headless --resources " + resources_.string() + " --data-dir " + game.Path("data").string() +
               " --report " + game.Path("r.json").string();
    }

    GameProcess game{"level-fails"};
    fs::path resources_ = game.Path("resources");
};

// A new player starts in level "0": without its scene the game says so in a
// dialog over the main menu and goes on there; nobody is left in an empty level.
TEST_P(LevelLoadFailureRunTest, ShowsADialogAndReturnsToTheMenu) {
    ASSERT_EQ(game.Run(Common() + " --frames 120"), 0) << game.Output();
    const auto j = GameProcess::ReadJson(game.Path("r.json"));
    ASSERT_TRUE(j.is_object()) << game.Output();
    EXPECT_TRUE(j["level"].is_null()) << "no level is running: " << j["level"];
    EXPECT_EQ(j["levelLoadFailed"]["scene"], "0");
    EXPECT_NE(j["levelLoadFailed"]["error"].get<std::string>().find(GetParam().reason), std::string::npos)
        << j["levelLoadFailed"];
    EXPECT_EQ(j["scenes"], nlohmann::json::array({"Base"})) << "the failed scene left nothing behind";
    EXPECT_EQ(j["menu"]["open"], true);
    ASSERT_EQ(j["dialogTexts"].size(), 1u) << j["dialogs"];
    const std::string text = j["dialogTexts"][0];
    EXPECT_NE(text.find("关卡无法加载"), std::string::npos) << text;
    EXPECT_NE(text.find("scenes/0.json"), std::string::npos) << "the dialog names the file: " << text;
    EXPECT_NE(game.Err().find("Level \"0\" cannot be loaded"), std::string::npos) << game.Err();
}

// --level asks for that level: when it cannot be loaded the run stops with
// status 2 and the reason, and its report says what failed.
TEST_P(LevelLoadFailureRunTest, LevelOptionExitsWithStatusTwoAndTheReason) {
    EXPECT_EQ(game.Run(Common() + " --frames 600 --level 0"), 2) << game.Output();
    const std::string err = game.Err();
    EXPECT_NE(err.find("--level 0: level scene \"0\" cannot be loaded: "), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    const auto j = GameProcess::ReadJson(game.Path("r.json"));
    ASSERT_TRUE(j.is_object()) << game.Output();
    EXPECT_TRUE(j["level"].is_null());
    EXPECT_EQ(j["levelLoadFailed"]["scene"], "0");
    EXPECT_LT(j["frames"].get<int>(), 600) << "the run stops when the load fails";
}

INSTANTIATE_TEST_SUITE_P(Damages, LevelLoadFailureRunTest,
                         ::testing::Values(Case{Damage::Missing, "scenes/0.json"},
                                           Case{Damage::BadJson, "scenes/0.json"},
                                           Case{Damage::UnknownComponent, "unknown component type \"Wormhole\""},
                                           Case{Damage::RampTooLong,
                                                "component \"RampCreator\", field \"RampParams.Length\": 1e+30 is out "
                                                "of range (0 to 2000)"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             switch (info.param.damage) {
                                 case Damage::Missing:
                                     return std::string("Missing");
                                 case Damage::BadJson:
                                     return std::string("BadJson");
                                 case Damage::UnknownComponent:
                                     return std::string("UnknownComponent");
                                 case Damage::RampTooLong:
                                     break;
                             }
                             return std::string("RampTooLong");
                         });

}  // namespace
