// The endless backdrop: tiles moved ahead of their rows at a height that
// follows the road, a new template each time, and the rows restarted in the
// next biome with its fog.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/SceneRenderSettings.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/BackgroundPart.h"
#include "modes/endless/InfiniteBackground.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

// Drives the backdrop by hand in a loaded endless level with a fixed seed and no physics. The far
// and in-between rows each keep their tiles, the x of their last tile and a queue of road points.
// A test adds points with AddPlank, frees tiles through canBeMoved and calls MoveBackGroundTile,
// which can then take a row's first tile to its end. A restart of the road puts the old tiles on
// separate lists until they are free and builds the rows of the next biome.
class EndlessBackgroundTest : public EndlessFixture {
protected:
    EndlessBackgroundTest() : EndlessFixture(test_support::TestSession{.physics = false, .seed = 5}) {
        // The base scene's look, beneath the level.
        auto* look = engine::GameObject::Create("RenderSettings")->AddComponent<engine::SceneRenderSettings>();
        // Applied before the level loads, so there is a look to go back to when the background is
        // destroyed.
        look->settings.fogColor = menuFog;
        look->Apply();
    }
    void SetUp() override {
        LoadEndlessLevel();
        Frames(1);
        background = InfiniteBackground::Instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `background` unchecked.
        ASSERT_NE(background, nullptr);
        // No car: nothing moves the rows but the test.
        background->plankPositions.Clear();
        background->plankPositionsInbetween.Clear();
    }
    static std::string TemplateOf(const BackgroundPart* tile) {
        // Instances carry the template's name with "(Clone)" after it. Without that suffix find
        // returns npos and the whole name is kept.
        std::string name = tile->gameObject().Name();
        return name.substr(0, name.find("(Clone)"));
    }

    InfiniteBackground* background = nullptr;
    const engine::Color menuFog{0.1f, 0.2f, 0.3f, 1.0f};
};

TEST_F(EndlessBackgroundTest, TilesMoveAheadHangingTheirLiftAboveTheRoadPointFound) {
    ASSERT_EQ(background->currentBackgrounds.Size(), 3u);
    ASSERT_EQ(background->currentInbetweens.Size(), 2u);
    // Starting values far outside any lift, so the first sample replaces all four.
    float farLo = 1e9f, farHi = -1e9f, nearLo = 1e9f, nearHi = -1e9f;
    for (int i = 0; i < 300; ++i) {
        // A row moves for a point more than 1.5 tiles ahead, and 1.5 times 1200 is 1800. Measuring
        // from the row that is further on satisfies both rows with one point.
        const float x = std::max(background->lastXSpotBackground, background->lastXSpotInbetween) + 1801;
        // 37 and 200 share no factor, so the heights run through every whole number from -100 to
        // 99 in a scattered order: -100, -63, -26 and so on.
        const float y = static_cast<float>((i * 37) % 200) - 100;
        background->AddPlank({x, y, 0});
        // Each move brings another tile to the front, so the front tiles are freed again on every
        // pass.
        background->currentBackgrounds.Front()->canBeMoved = true;
        background->currentInbetweens.Front()->canBeMoved = true;
        const float farX = background->lastXSpotBackground;
        const float nearX = background->lastXSpotInbetween;
        background->MoveBackGroundTile(0, 0);
        ASSERT_FLOAT_EQ(background->lastXSpotBackground, farX + 1200);
        ASSERT_FLOAT_EQ(background->lastXSpotInbetween, nearX + 1200);
        // Taking the road height away leaves only the lift, which must stay in its range whatever
        // the height.
        const float far = background->currentBackgrounds.Back()->transform().Position().y - y;
        const float near = background->currentInbetweens.Back()->transform().Position().y - y;
        farLo = std::min(farLo, far), farHi = std::max(farHi, far);
        nearLo = std::min(nearLo, near), nearHi = std::max(nearHi, near);
    }
    EXPECT_GE(farLo, 20 - 1e-3f);
    EXPECT_LE(farHi, 60 + 1e-3f);
    // Staying within the bounds would also hold for a constant lift. The samples must come near
    // both ends, too.
    EXPECT_LT(farLo, 22) << "the whole range comes up";
    EXPECT_GT(farHi, 58);
    EXPECT_GE(nearLo, 10 - 1e-3f);
    EXPECT_LE(nearHi, 50 + 1e-3f);
    EXPECT_LT(nearLo, 12);
    EXPECT_GT(nearHi, 48);
}

TEST_F(EndlessBackgroundTest, ATileMovesOnlyForARoadPointMoreThanOneAndAHalfTilesAheadAndUsesUpThePointsPassed) {
    const float front = background->lastXSpotBackground;
    BackgroundPart* rear = background->currentBackgrounds.Front().Get();
    rear->canBeMoved = true;
    background->AddPlank({front + 1000, 0, 0});
    // Exactly 1.5 tiles ahead is not enough, as the distance has to be greater than 1800.
    background->AddPlank({front + 1800, 0, 0});
    background->MoveBackGroundTile(0, 0);
    EXPECT_EQ(background->lastXSpotBackground, front) << "no point beyond 1.5 tiles: the row waits";
    EXPECT_TRUE(background->plankPositions.Empty()) << "the points looked at are gone";
    background->AddPlank({front + 1700, 0, 0});
    background->AddPlank({front + 1900, 7, 0});
    background->AddPlank({front + 2500, 9, 0});
    // `rear` is still free, since the call before did not move it. The point at 1700 is passed
    // over, the one at 1900 is used and the one at 2500 stays in the queue.
    background->MoveBackGroundTile(0, 0);
    EXPECT_EQ(background->lastXSpotBackground, front + 1200);
    EXPECT_EQ(background->currentBackgrounds.Back().Get(), rear);
    // The height comes from the point that was used, 7, not from the 9 of the point still waiting.
    EXPECT_FLOAT_EQ(background->backgroundY, 7 - 30.0f);
    ASSERT_EQ(background->plankPositions.Size(), 1u);
    EXPECT_FLOAT_EQ(background->plankPositions.Front().x, front + 2500);
    // A tile that is not free leaves its row waiting, with the points kept.
    background->AddPlank({front + 4000, 0, 0});
    // The new front tile was never freed. The row stays put although the point at 4000 is far
    // enough, and both points remain for a later call.
    background->MoveBackGroundTile(0, 0);
    EXPECT_EQ(background->lastXSpotBackground, front + 1200);
    EXPECT_EQ(background->plankPositions.Size(), 2u);
}

TEST_F(EndlessBackgroundTest, TheSameTileTemplateNeverComesTwiceInARow) {
    std::string last;
    for (std::size_t i = 0; i < background->currentBackgrounds.Size(); ++i) {
        const std::string name = TemplateOf(background->currentBackgrounds[i].Get());
        EXPECT_NE(name, last);
        // Only neighbours are compared, so a template may return after another one has come
        // between.
        last = name;
    }
    EXPECT_NE(TemplateOf(background->currentInbetweens[0].Get()), TemplateOf(background->currentInbetweens[1].Get()));
}

TEST_F(EndlessBackgroundTest, ARoadRestartMovesTheRowsToItAndSwitchesToTheCityWithItsFog) {
    ASSERT_EQ(background->currentBiome, EndlessBiome::Desert);
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, background->fogColors[0]);
    background->TeleportToStart(10);
    // The last far tile is placed one tile length behind the restart, so the next one lands right
    // on it: -1190 + 1200 = 10. The in-between row is half a tile further on.
    EXPECT_FLOAT_EQ(background->lastXSpotBackground, 10 - 1200);
    EXPECT_FLOAT_EQ(background->lastXSpotInbetween, 10 - 600);
    EXPECT_EQ(background->currentBiome, EndlessBiome::City);
    EXPECT_TRUE(background->biomeChange);
    EXPECT_EQ(background->deletingBackgrounds.Size(), 3u);
    EXPECT_EQ(background->deletingInbetweens.Size(), 2u);
    for (std::size_t i = 0; i < background->currentBackgrounds.Size(); ++i)
        EXPECT_EQ(TemplateOf(background->currentBackgrounds[i].Get()).rfind("CityFar", 0), 0u);
    // The fog is set by a call of its own, apart from the change of biome.
    background->SetFog();
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, background->fogColors[1]);
    // The retired tiles go as soon as they are free.
    for (std::size_t i = 0; i < 3; ++i) {
        // The two lists differ in length, three and two, so each is checked before it is indexed.
        if (i < background->deletingBackgrounds.Size()) background->deletingBackgrounds[i]->canBeMoved = true;
        if (i < background->deletingInbetweens.Size()) background->deletingInbetweens[i]->canBeMoved = true;
    }
    for (int i = 0; i < 4; ++i) background->MoveBackGroundTile(0, 0);
    // The change counts as over only when the retired tiles have left their lists.
    EXPECT_FALSE(background->biomeChange);
    EXPECT_EQ(background->GetNewBiome(), EndlessBiome::Desert) << "after the last biome comes the first";
}

TEST_F(EndlessBackgroundTest, BiomeChangesThereAndBackReuseTheTilesMadeAtTheStart) {
    auto tiles = [&] {
        std::vector<BackgroundPart*> all;
        world->FindObjectsOfType(all, true);
        // Sorted by address, so two searches can be compared whatever order they return the tiles
        // in.
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<BackgroundPart*> atStart = tiles();
    // Four changes go Desert, City, Desert, City, Desert, so each biome is entered twice.
    for (int change = 0; change < 4; ++change) {
        SCOPED_TRACE(change);
        background->TeleportToStart(10);
        for (std::size_t i = 0; i < background->deletingBackgrounds.Size(); ++i)
            background->deletingBackgrounds[i]->canBeMoved = true;
        for (std::size_t i = 0; i < background->deletingInbetweens.Size(); ++i)
            background->deletingInbetweens[i]->canBeMoved = true;
        for (int i = 0; i < 4; ++i) background->MoveBackGroundTile(0, 0);
        // A frame passes before the count, so that a tile destroyed during the change would be
        // missing from it.
        Frames(1);
        EXPECT_FALSE(background->biomeChange);
        EXPECT_EQ(tiles(), atStart) << "the same tiles, none made or destroyed";
        EXPECT_EQ(background->currentBackgrounds.Size(), 3u);
        EXPECT_EQ(background->currentInbetweens.Size(), 2u);
        const std::string biome = background->currentBiome == EndlessBiome::City ? "City" : "Desert";
        for (std::size_t i = 0; i < background->currentBackgrounds.Size(); ++i) {
            const BackgroundPart* tile = background->currentBackgrounds[i].Get();
            EXPECT_EQ(TemplateOf(tile).rfind(biome + "Far", 0), 0u) << TemplateOf(tile);
            // The flag was set to true when the tile was retired, so reuse has to clear it.
            // Otherwise the tile could move on before the car has passed.
            EXPECT_FALSE(tile->canBeMoved) << "a tile taken again waits for the car like a new one";
        }
    }
}

TEST_F(EndlessBackgroundTest, LeavingTheEndlessLevelGivesTheLookBackToTheSceneBeneath) {
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, background->fogColors[0]);
    // The level's fog was in force just before, so the menu colour afterwards can only come from
    // handing the look back.
    world->Destroy(&background->gameObject());
    Frames(1);
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, menuFog);
}

}  // namespace
