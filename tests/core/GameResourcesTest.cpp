// Every scene, template and settings asset the game ships loads, with every
// reference resolved, once the game's classes are registered.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "engine/data/DataValidator.h"

namespace {

TEST(GameResourcesTest, EveryFileUnderResourcesLoads) {
    GameClasses::Register();
    engine::DataValidator validator(SIDESTUNT_RESOURCE_DIR);
    const std::vector<std::string> errors = validator.Run();
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

}  // namespace
