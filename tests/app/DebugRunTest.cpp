// The executable's developer and identity options: what the report says of
// the tools with and without --debug, the country code a geolocation address
// brings, and the photo option's refusals.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/LoopbackHttpServer.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_support::GameProcess;

class DebugRunTest : public ::testing::Test {
protected:
    // Runs the game headless for 60 frames, expects exit code 0 and hands back the parsed report.
    // Calls within one test share the data folder, so a second run starts on whatever the first
    // one saved there.
    json Run(const std::string& options) {
        const fs::path report = game.Path("r.json");
        // Without this, a run that wrote no report could pass on the one left by the call before.
        fs::remove(report);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and can't
        // stand in a function that returns json.
        EXPECT_EQ(game.Run("--headless --frames 60 --data-dir " + game.Path("data").string() + " --report " +
                           report.string() + " " + options),
                  0)
            << game.Err();
        return GameProcess::ReadJson(report);
    }
    GameProcess game{"debug"};
};

TEST_F(DebugRunTest, TheReportNamesTheToolsOnlyWithDebug) {
    const json plain = Run("");
    EXPECT_EQ(plain["debug"]["enabled"], false);
    EXPECT_EQ(plain["debug"]["tools"], json::array());
    EXPECT_EQ(plain["countryCode"], "") << "no address, no country";

    const json debug = Run("--debug");
    EXPECT_EQ(debug["debug"]["enabled"], true);
    EXPECT_EQ(debug["debug"]["tools"],
              json::array({"DebugLogger", "HiddenDebugButton", "UnlockLevelsDebug", "ToggleFpsVisibility",
                           "ScreenShots", "EditorScreenShots", "Exit", "DEBUG_PrintItemList"}));
    EXPECT_EQ(debug["debug"]["fpsOverlay"], false) << "left out at start-up";
    EXPECT_EQ(debug["debug"]["logLines"], 0);
}

TEST_F(DebugRunTest, AGeolocationAddressBringsTheCountryCode) {
    // The service answers in lower case, so the CN expected below also covers the change to upper
    // case.
    engine::test::LoopbackHttpServer service(R"({"geoplugin_request":"1.2.3.4","geoplugin_countryCode":"cn"})");
    const json r = Run("--geolocation " + service.Url("/json.gp"));
    EXPECT_EQ(r["countryCode"], "CN") << game.Err();
    // The space after the path ends the match there, so a longer path or an added query would
    // fail.
    EXPECT_NE(service.Request().find("GET /json.gp "), std::string::npos);
}

TEST_F(DebugRunTest, APhotoNeedsAWindowAndACarOfTheGame) {
    EXPECT_EQ(game.Run("--headless --photo Camaro=" + game.Path("c.png").string()), 2);
    EXPECT_NE(game.Err().find("--photo needs a window"), std::string::npos) << game.Err();
    // No --headless here, so the refusal comes from the unknown car name and not from the lack of
    // a window.
    EXPECT_EQ(game.Run("--photo Batmobile=" + game.Path("c.png").string()), 2);
    EXPECT_NE(game.Err().find("--photo needs CAR=FILE"), std::string::npos) << game.Err();
    EXPECT_FALSE(fs::exists(game.Path("c.png")));
}

}  // namespace
