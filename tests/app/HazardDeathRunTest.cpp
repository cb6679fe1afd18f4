#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"

// Campaign runs, headless, that end on a hazard: the report's levelState
// names the death cause of the defeat.
namespace {

using test_support::GameProcess;

struct Death {
    const char* what;
    int gon;
    const char* input;
    int frames;
    const char* failReason;
    double x0, x1;      ///< where the car ends: at the hazard
    const char* spent;  ///< the report's hazard count that the death leaves above 0
    int reviveAt;       ///< game time (s) at which the revive is taken
};

// Braked hard before the squeezer, the car creeps in under the jaws.
constexpr const char* kSqueezer = "0:gas;13.1:brake;14.6:none";
// Stopped at the foot of the second kicker, a short push drops the car onto the barrels in its pit.
constexpr const char* kBarrels = "0:gas;21.4:brake;22.6:gas;23.22:none";
// Stopped short of the first kicker, a short push tips the car off its lip onto the roller's spikes.
constexpr const char* kRoller = "0:gas;11:brake;12.5:none;13:gas;13.52:none";

const Death kDeaths[] = {
    {"the squeezer on the road", 7, kSqueezer, 1100, "Squeezed", 339, 349, "crushedBodies", 19},
    {"the barrels in the pit", 12, kBarrels, 1700, "Crash", 866, 878, "barrelsHit", 29},
    {"the spiked roller in the pit", 24, kRoller, 1300, "Spikes", 254, 262, "rollerBodies", 24},
};

nlohmann::json Play(GameProcess& game, const std::string& name, int gon, const std::string& input, int frames) {
    const auto report = game.Path(name + ".json");
    const int code =
        game.Run("--headless --level " + std::to_string(gon) + " --input \"" + input + "\" --frames " +
                 std::to_string(frames) + " --data-dir " + game.Path(name).string() + " --report " + report.string());
    EXPECT_EQ(code, 0) << game.Err();
    return GameProcess::ReadJson(report);
}

TEST(HazardDeathRunTest, ADefeatOnAHazardNamesItsCause) {
    GameProcess game{"hazarddeaths"};
    for (const Death& d : kDeaths) {
        SCOPED_TRACE(d.what);
        const nlohmann::json j = Play(game, "level" + std::to_string(d.gon), d.gon, d.input, d.frames);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["levelState"]["result"], "Defeat");
        EXPECT_EQ(j["levelState"]["failReason"], d.failReason);
        EXPECT_EQ(j["car"]["deaths"], 1);
        const double x = j["car"]["position"][0].get<double>();
        EXPECT_GT(x, d.x0);
        EXPECT_LT(x, d.x1);
        EXPECT_GT(j["hazards"][d.spent], 0) << j["hazards"].dump();
    }
}

TEST(HazardDeathRunTest, AfterTheReviveEveryHazardAndPropIsWholeAgain) {
    // The same deaths, then the first revive (through the spotlight over its button, as on a new device);
    // the revived car stands at the checkpoint before the hazard, which waits for it as it first stood.
    GameProcess game{"hazardrevives"};
    for (const Death& d : kDeaths) {
        SCOPED_TRACE(d.what);
        const std::string input = std::string(d.input) + ";" + std::to_string(d.reviveAt) + ":click=Unmask";
        const int frames = (d.reviveAt + 2) * 60;
        const nlohmann::json j = Play(game, "revive" + std::to_string(d.gon), d.gon, input, frames);
        ASSERT_FALSE(j.is_discarded());
        ASSERT_EQ(j["results"].size(), 1u) << j.dump();
        EXPECT_EQ(j["results"][0]["failReason"], d.failReason);
        EXPECT_EQ(j["car"]["respawns"], 1);
        EXPECT_LT(j["car"]["position"][0].get<double>(), d.x0) << "back at the checkpoint";
        const nlohmann::json& h = j["hazards"];
        for (const char* spent : {"broken", "loosePieces", "barrelsHit", "squeezersClosed", "crushedBodies",
                                  "rollerBodies", "sparksShown", "explosivesGone", "flattened"})
            EXPECT_EQ(h[spent], 0) << spent << " in " << h.dump();
    }
}

}  // namespace
