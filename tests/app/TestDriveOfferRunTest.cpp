// The in-level test-drive offer in the built game: the third level start
// shows it (two deaths and restarts make three), and its button's advert
// restarts the level with the offered car.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/MenuSave.h"
#include "support/OfferScript.h"

namespace {

using test_support::GameProcess;

TEST(TestDriveOfferRun, TheThirdLevelStartOffersACarWhoseButtonRestartsWithIt) {
    GameProcess game{"test-drive-offer"};
    test_support::MenuSave{}.WriteTo(game.Path("data"));
    const std::string script = std::string(test_support::kThirdStartScript) + ";14.5:click=BtnTestDriveOffer";
    const nlohmann::json r = game.RunHeadlessReport("--seed 3 --level 0 --frames 1000 --input \"" + script + "\"");
    EXPECT_EQ(r["car"]["deaths"], 2) << r.dump();
    const nlohmann::json& drive = r["testDrive"];
    EXPECT_EQ(drive["on"], true) << drive.dump();
    EXPECT_NE(drive["car"], "None");
    EXPECT_EQ(drive["nextOffer"], 5) << "after a drive taken from the offer, every fifth start";
    EXPECT_EQ(r["levelState"]["state"], "NotStarted") << "the level began again";
}

}  // namespace
