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
    double x0, x1;  ///< where the car ends: at the hazard
};

TEST(HazardDeathRunTest, ADefeatOnAHazardNamesItsCause) {
    const Death deaths[] = {
        // Braked hard before the squeezer, the car creeps in under the jaws.
        {"the squeezer on the road", 7, "0:gas;5.75:brake;7:none", 660, "Squeezed", 222, 230},
        // Stopped at the foot of the second kicker, a short push drops the car onto the barrels in its pit.
        {"the barrels in the pit", 12, "0:gas;21.4:brake;22.6:gas;23.22:none", 1700, "Crash", 866, 878},
    };
    GameProcess game{"hazarddeaths"};
    for (const Death& d : deaths) {
        SCOPED_TRACE(d.what);
        const std::string name = "level" + std::to_string(d.gon);
        const auto report = game.Path(name + ".json");
        const int code = game.Run("--headless --level " + std::to_string(d.gon) + " --input \"" + d.input +
                                  "\" --frames " + std::to_string(d.frames) + " --data-dir " +
                                  game.Path(name).string() + " --report " + report.string());
        ASSERT_EQ(code, 0) << game.Err();
        const nlohmann::json j = GameProcess::ReadJson(report);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(j["levelState"]["result"], "Defeat");
        EXPECT_EQ(j["levelState"]["failReason"], d.failReason);
        EXPECT_EQ(j["car"]["deaths"], 1);
        const double x = j["car"]["position"][0].get<double>();
        EXPECT_GT(x, d.x0);
        EXPECT_LT(x, d.x1);
    }
}

}  // namespace
