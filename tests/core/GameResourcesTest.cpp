// Every scene, template and settings asset the game ships loads, with every
// reference resolved (sound files included), once the game's classes are
// registered.
#include <gtest/gtest.h>

#include "engine/data/DataValidator.h"
#include "support/TestSession.h"

namespace {

TEST(GameResourcesTest, EveryFileUnderResourcesLoads) {
    const app::GameSession session{test_support::TestSession{.assets = false}};  // names the game's classes
    engine::DataValidator validator(SIDESTUNT_RESOURCE_DIR, app::GameSession::AddAssetLoaders);
    const std::vector<std::string> errors = validator.Run();
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

}  // namespace
