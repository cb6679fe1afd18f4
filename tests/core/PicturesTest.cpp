// The game's pictures: every listed picture file loads, and the country
// flags are found by code in any case, with the flag of no country at entry
// 135 for a missing or unknown code.
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/GameData.h"
#include "core/PictureListSO.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/Texture2D.h"
#include "engine/runtime/Application.h"
#include "support/StartedGame.h"

namespace {

class Pictures : public ::testing::Test, protected test_support::StartedGame {};

TEST_F(Pictures, EveryListedPictureLoads) {
    for (const char* list : {"settings/FlagPictures", "settings/ui/MenuPictures"}) {
        SCOPED_TRACE(list);
        std::string error;
        auto pictures = assets->Load<PictureListSO>(list, error);
        ASSERT_TRUE(pictures) << error;
        ASSERT_GT(pictures->Count(), 0u);
        std::string all;
        // LoadAll hands back messages for what failed; joining them shows all broken pictures of a
        // list in a single run.
        for (const std::string& e : pictures->LoadAll()) all += e + "\n";
        EXPECT_TRUE(all.empty()) << all;
        const engine::Sprite& first = *pictures->GetAt(0);
        EXPECT_GT(first.texture->Width(), 0);
    }
}

TEST_F(Pictures, HeadlessAPictureWaitsForItsPixelsUntilTheyAreReadOrEveryPictureIsLoaded) {
    // The deferred loading tested here is tied to running headless, so that condition is settled
    // first.
    ASSERT_TRUE(engine::Application::IsHeadless());
    std::string error;
    auto icons = assets->Load<PictureListSO>("settings/cars/CarIconPictures", error);
    ASSERT_TRUE(icons) << error;
    ASSERT_GT(icons->Count(), 1u);
    const auto first = icons->GetAt(0), second = icons->GetAt(1);
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->texture->Width(), 0);
    // Reading the width leaves the pixels pending, and the first call of Pixels loads them for
    // that picture alone. LoadAll then brings in the rest, so the order of these checks matters.
    EXPECT_TRUE(first->texture->PixelsPending());
    EXPECT_EQ(first->texture->Pixels().size(),
              static_cast<std::size_t>(first->texture->Width() * first->texture->Height()));
    EXPECT_FALSE(first->texture->PixelsPending());
    EXPECT_TRUE(second->texture->PixelsPending());
    EXPECT_TRUE(icons->LoadAll().empty());
    EXPECT_FALSE(second->texture->PixelsPending());
}

TEST_F(Pictures, FlagsAreFoundByTheirLowerCaseCodeAndTheFallbackOtherwise) {
    const GameData& data = *GameData::Instance;
    PictureListSO& flags = *data.FlagSprites;
    // Entries count from 0, so a fallback at 135 needs at least 136 of them.
    ASSERT_GE(flags.Count(), 136u);
    std::set<std::string> names;
    for (const PictureListSO::Entry& e : flags.pictures) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
        // The cast is needed because std::islower is undefined for negative char values. Digits
        // and dashes fail the check too, so a name may hold lower-case letters alone.
        for (char c : e.name) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << e.name;
    }
    const auto fallback = flags.GetAt(GameData::kFallbackFlag);
    ASSERT_TRUE(fallback);
    struct Case {
        const char* code;
        const char* expected;  // the entry's name; null for the fallback
    };
    // The lookup ignores case, so CN and De find cn and de. An unknown pair of letters, a single
    // letter and an empty text end at the fallback sprite instead of null.
    const Case cases[] = {{"CN", "cn"}, {"cn", "cn"}, {"De", "de"}, {"", nullptr}, {"ZZ", nullptr}, {"c", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto sprite = data.GetFlagSprite(c.code);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite, c.expected ? flags.Get(c.expected) : fallback);
    }
}

}  // namespace
