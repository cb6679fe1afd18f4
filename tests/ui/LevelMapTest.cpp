// The level and cup maps over a catalogue of 120 levels: where every button
// and path piece stands and how wide the map is, the unlock markers, the
// pooled window that scrolling re-fills, the open rule and the new-level
// mark, the information corner and the cup map's path pieces.
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "core/CupDataSO.h"
#include "core/LevelDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/MainMenuUI.h"
#include "support/StartedGame.h"
#include "ui/LevelButtonConnector.h"
#include "ui/LevelButtonUI.h"
#include "ui/LevelSelectionHandler.h"
#include "ui/StarUI.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Builds level and cup maps over made-up catalogues and compares the stored positions, the pooled
// buttons and the information corner with values worked out by hand. A test sets the levels, stars
// and keys first, then wires a map with MakeMap, calls BuildLevelButtons and moves the view, so
// that the slots are filled from the prepared state. SlotOf gives the slot of a level index and
// IndexInSlot what that slot shows at the moment. The constants below feed both the map and the
// expected numbers.
constexpr float kStartX = 100;
constexpr float kSpacing = 200;
// Offset of a bonus level from its main level: added for a branch above the row, subtracted on
// both axes for one below.
constexpr Vector2 kBonus{30, 150};

class LevelMap : public ::testing::Test, protected test_support::StartedGame {
protected:
    /// A catalogue of `count` levels; each bonus level shares the column of the main level before it.
    static std::vector<LevelData> Catalogue(int count, const std::set<int>& bonus) {
        std::vector<LevelData> levels;
        // Starts at -1 so that the first main level moves it to column 0. With bonus level 3,
        // levels 2 and 3 share column 2 and level 4 gets column 3.
        int column = -1;
        for (int i = 0; i < count; ++i) {
            LevelData d;
            d.Index = i;
            d.GlobalOrderNumber = i;
            d.SceneNumber = i;
            d.IsBonusLevel = bonus.contains(i);
            if (!d.IsBonusLevel) ++column;
            d.ColumnNumber = column;
            // Main levels are numbered by column, not by index: with bonus level 3, level 4 has
            // the code "4" while the bonus level itself is "B3".
            d.LevelCode = d.IsBonusLevel ? "B" + std::to_string(i) : std::to_string(column + 1);
            d.NameOrNull = "Level " + std::to_string(i);
            d.Theme = static_cast<Theme>(i % 13);
            // Level 0 gets 20.5 and level 3 gets 23.5 unless a test overrides it; the information
            // corner test expects the first as "20.50".
            d.TargetTime = 20.5f + static_cast<float>(i);
            d.GemReward = 3 + i % 4;
            levels.push_back(d);
        }
        return levels;
    }
    // Replaces the whole level list of the running game. The tests call it before
    // BuildLevelButtons, which lays the map out from these levels.
    void UseCatalogue(std::vector<LevelData> levels) { LevelDataManager::Instance->CurrentLevels = std::move(levels); }
    RectTransform& UiObject(const char* name, engine::Transform* parent, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        // Without a parent the object stays a root, as the map's canvas does. With false the local
        // placement is kept when the parent is set.
        if (parent) go->transform().SetParent(parent, false);
        rt->sizeDelta = size;
        return *rt;
    }
    /// A map as the menu holds one: a 1600-wide view onto its content, the shipped button templates.
    LevelSelectionHandler& MakeMap(bool cups = false, int pool = 25) {
        // Wires the map but does not build it: the caller still has to call BuildLevelButtons, and
        // for a cup map has to set cupDataHandler before that.
        RectTransform& canvas = UiObject("MapCanvas", nullptr, {1920, 1080});
        canvas.gameObject().AddComponent<engine::Canvas>();
        RectTransform& view = UiObject("View", &canvas.transform(), {1600, 560});
        auto* scroll = view.gameObject().AddComponent<engine::ScrollRect>();
        // Horizontal movement only, without inertia and clamped to the content, so a position set
        // by a test does not drift on afterwards.
        scroll->vertical = false;
        scroll->inertia = false;
        scroll->movementType = engine::MovementType::Clamped;
        RectTransform& content = UiObject("Content", &view.transform(), {0, 0});
        // Both x anchors lie on the view's left edge, so sizeDelta.x is the content's real width;
        // the tests read it as such. Vertically the content stretches with the view.
        content.anchorMin = {0, 0};
        content.anchorMax = {0, 1};
        content.pivot = {0, 0.5f};
        scroll->content = &content;
        RectTransform& buttons = UiObject("Buttons", &content.transform(), {0, 0});
        RectTransform& connectors = UiObject("Connectors", &content.transform(), {0, 0});
        // Both layers stretch over the whole content, so they follow when building the map changes
        // its width.
        for (RectTransform* layer : {&buttons, &connectors}) layer->SetAnchors({0, 0}, {1, 1});
        // Walks the addresses of the fixture's fields so that each new marker is stored in its own
        // field. The markers start hidden, which is what makes a shown marker after the build mean
        // something.
        for (RectTransform** marker : {&cupsMarker, &eventsMarker, &endlessMarker}) {
            *marker = &UiObject("Marker", &content.transform(), {10, 10});
            (*marker)->anchorMin = (*marker)->anchorMax = {0, 0.5f};
            (*marker)->gameObject().SetActive(false);
        }
        auto* map = GameObject::Create("Map")->AddComponent<LevelSelectionHandler>();
        map->levelSelectionType = cups ? LevelSelectionType::CUP_RACING_LEVELSETS : LevelSelectionType::MAIN_LEVELS;
        map->scrollRect = scroll;
        map->LevelButtonsParent = &buttons.transform();
        map->LevelButtonConnectorParent = &connectors.transform();
        map->cupsUnlockedAtThisLevelRectTransform = cupsMarker;
        map->challengesUnlockedAtThisLevelRectTransform = eventsMarker;
        map->endlessUnlockedAtThisLevelRectTransform = endlessMarker;
        map->levelSelectionProperties = {kStartX, kSpacing, kBonus};
        // The window tests count on the default of 25 slots: a centre level with twelve neighbours
        // on either side.
        map->LevelButtonPoolSize = pool;
        std::string error;
        map->LevelButtonTemplate.Set(
            assets->Load<engine::Template>(cups ? "templates/ui/CupButton" : "templates/ui/LevelButton", error));
        map->LevelButtonConnectorTemplate.Set(assets->Load<engine::Template>(
            cups ? "templates/ui/CupButtonConnector" : "templates/ui/LevelButtonConnector", error));
        map->levelDifficultyIconHandlerSO.Set(
            assets->Load<LevelDIfficultyIconHandlerSO>("settings/ui/LevelDifficultyIcons", error));
        return *map;
    }
    static LevelButtonUI& ButtonShowing(LevelSelectionHandler& map, int index) {
        // An expectation instead of an assertion, because a fatal assertion cannot be used in a
        // function that returns a value. On a mismatch the caller still gets the slot, with the
        // failure already recorded.
        EXPECT_EQ(map.IndexInSlot(map.SlotOf(index)), index) << "the slot shows another level";
        return *map.levelButtonUIs[static_cast<std::size_t>(map.SlotOf(index))];
    }
    static void SetStars(int gon, int stars) {
        // Progress is keyed by the global order number written as text.
        PlayfabDataManager::Instance->PlayerData.LevelData[std::to_string(gon)].stars = stars;
    }
    static int LitStars(const LevelButtonUI& button) {
        int lit = 0;
        for (const auto& star : button.starUIs) lit += star->activeStarImage->gameObject().ActiveSelf() ? 1 : 0;
        return lit;
    }

    // The scene owns the markers. Each MakeMap call points these fields at new ones, so they
    // belong to the map made last.
    RectTransform* cupsMarker = nullptr;
    RectTransform* eventsMarker = nullptr;
    RectTransform* endlessMarker = nullptr;
};

TEST_F(LevelMap, BonusLevelsBranchAboveBelowAboveBesideTheirMainLevel) {
    UseCatalogue(Catalogue(120, {3, 7, 12, 60}));
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    // The connector is expected half a button's width to the right of the button's position, so
    // the width is read from the built button rather than fixed here.
    const float w = map.levelButtonRectTransforms[0]->sizeDelta.x;
    struct Case {
        int gon;
        Vector2 button;
        float rotation;
        engine::Vector3 scale;
    };
    // Main levels stand on the row at startX + spacing × their main position; a bonus level beside the main
    // level before it, shifted right and up (above) or left and down (below), the first one above.
    const Case cases[] = {
        {0, {kStartX, 0}, 0, {1, 1, 1}},
        {2, {kStartX + 2 * kSpacing, 0}, 0, {1, 1, 1}},
        {3, {kStartX + 2 * kSpacing + kBonus.x, kBonus.y}, -100, {1, -1, 1}},
        {4, {kStartX + 3 * kSpacing, 0}, 0, {1, 1, 1}},
        {7, {kStartX + 5 * kSpacing - kBonus.x, -kBonus.y}, 80, {1, 1, 1}},
        {12, {kStartX + 9 * kSpacing + kBonus.x, kBonus.y}, -100, {1, -1, 1}},
        {119, {kStartX + 115 * kSpacing, 0}, 0, {1, 1, 1}},
    };
    // GON 7 traced: six main levels come before it, the last at main position 5, so the branch
    // below stands at x = 100 + 1000 - 30 = 1070 and y = -150. Four bonus levels precede GON 119,
    // which puts it at main position 115, x = 23100.
    for (const Case& c : cases) {
        SCOPED_TRACE("GON " + std::to_string(c.gon));
        const auto i = static_cast<std::size_t>(c.gon);
        EXPECT_EQ(map.AllLevelButtonPositions[i], c.button);
        EXPECT_EQ(map.AllConnectorPositions[i], (Vector2{c.button.x + w / 2, c.button.y}));
        // The rotations above and below differ by 180 degrees, and the upper piece is also
        // mirrored in y through its scale.
        EXPECT_FLOAT_EQ(map.AllConnectorRotations[i], c.rotation);
        EXPECT_EQ(map.AllConnectorScales[i], c.scale);
    }
}

TEST_F(LevelMap, ContentWidthCountsTheMainRowAndBonusLevelsNearTheEnd) {
    struct Case {
        const char* label;
        std::set<int> bonus;
        int mains, extra;
    };
    // Ten levels: a bonus level among the last five entries adds one spacing, as the very last entry two.
    const Case cases[] = {
        {"main levels only", {}, 10, 0},
        {"a bonus level early", {2}, 9, 0},
        {"a bonus level among the last five", {6}, 9, 1},
        {"a bonus level as the last entry", {9}, 9, 2},
        {"early, then among the last five", {1, 7}, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets its own catalogue and a freshly wired map, so no width carries over from
        // the case before.
        UseCatalogue(Catalogue(10, c.bonus));
        LevelSelectionHandler& map = MakeMap();
        map.BuildLevelButtons();
        // One start offset is kept free at each end. Ten main levels give 200 + 200 × 10 = 2200;
        // nine with the bonus level last give 200 + 200 × 11 = 2400.
        EXPECT_FLOAT_EQ(map.ContentRectTransform->sizeDelta.x, 2 * kStartX + kSpacing * (c.mains + c.extra));
        EXPECT_TRUE(map.LevelsHaveBeenInitialized());
    }
}

TEST_F(LevelMap, UnlockMarkersStandAtMainPositionsTenTwentyAndTwentyFive) {
    // Bonus levels 3, 7 and 12 do not count: main position 10 is GON 13, 20 is GON 23, 25 is GON 28.
    UseCatalogue(Catalogue(120, {3, 7, 12}));
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    // Main positions count from zero, so position 10 is the eleventh main level: three of the
    // thirteen levels before GON 13 are bonus levels, which leaves ten.
    const std::pair<RectTransform*, int> markers[] = {{cupsMarker, 13}, {eventsMarker, 23}, {endlessMarker, 28}};
    for (const auto& [marker, gon] : markers) {
        SCOPED_TRACE("GON " + std::to_string(gon));
        EXPECT_TRUE(marker->gameObject().ActiveSelf());
        EXPECT_EQ(marker->anchoredPosition, map.AllLevelButtonPositions[static_cast<std::size_t>(gon)]);
    }
    // The menu learns which levels open the cups and the endless mode.
    EXPECT_EQ(MainMenuUI::Instance->globalOrderOfUnlockCupsLevelColumn, 13);
    // Despite the field's name the expected value is the global order number 28, not the main
    // position 25.
    EXPECT_EQ(MainMenuUI::Instance->globalOrderOfUnlockEndlessModeColumn, 28);
}

TEST_F(LevelMap, OneButtonOfScrollRefreshesTwoSlotsAndAFarJumpTheWholeWindow) {
    UseCatalogue(Catalogue(120, {3, 7, 12}));
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    map.SetScrollPositionToLevel(40, false, 0);
    // Centred on 40, the view's position puts the window's centre at 40 or next to it.
    const int centre = map.previouslyCentermostLevelIndex;
    // Fatal on purpose: the loops below take their indices from this centre, and a wrong one would
    // make their failures meaningless.
    ASSERT_NEAR(centre, 40, 1);
    // The 25-index window fills the 25 slots, both ends shown.
    for (int i = centre - 12; i <= centre + 12; ++i) EXPECT_EQ(map.IndexInSlot(map.SlotOf(i)), i) << i;
    const float width = map.ContentRectTransform->sizeDelta.x;
    // Turns a button's x into a fraction of the content's width. Here 117 main levels make the
    // content 23600 wide, so GON 41, at main position 38 and x = 7700, is reached at about 0.326.
    auto scrollTo = [&](int gon) {
        map.scrollRect->SetHorizontalNormalizedPosition(map.AllLevelButtonPositions[static_cast<std::size_t>(gon)].x /
                                                        width);
    };
    const long long before = map.RefreshCount();
    scrollTo(centre + 1);
    // Moving the centre by one must not refill the whole window. The new right end, centre + 13,
    // lies 25 indices past the old left end, centre - 12, and takes over its slot.
    EXPECT_EQ(map.RefreshCount() - before, 2) << "the new right end and the one before it";
    EXPECT_EQ(map.previouslyCentermostLevelIndex, centre + 1);
    EXPECT_EQ(map.IndexInSlot(map.SlotOf(centre + 13)), centre + 13);
    EXPECT_EQ(map.IndexInSlot(map.SlotOf(centre + 12)), centre + 12);
    EXPECT_EQ(map.IndexInSlot(map.SlotOf(centre - 11)), centre - 11) << "the other end stays";

    // A jump past the whole window leaves every slot showing its own index of the new window.
    scrollTo(100);
    EXPECT_EQ(map.previouslyCentermostLevelIndex, 100);
    for (int i = 88; i <= 112; ++i) EXPECT_EQ(map.IndexInSlot(map.SlotOf(i)), i) << i;
    // IndexInSlot tells only which level a slot claims to show. Comparing positions proves that
    // the pooled button was moved there as well.
    for (int slot = 0; slot < 25; ++slot) {
        const int shown = map.IndexInSlot(slot);
        EXPECT_EQ(map.levelButtonRectTransforms[static_cast<std::size_t>(slot)]->anchoredPosition,
                  map.AllLevelButtonPositions[static_cast<std::size_t>(shown)]);
    }

    // A fling to the very end, where no button stands within a spacing of the scrolled-to point, brings the
    // window to the last levels rather than leaving it behind.
    map.scrollRect->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(map.previouslyCentermostLevelIndex, 119);
    // Only the left half of this window holds levels, because indices from 120 on do not exist.
    for (int i = 107; i <= 119; ++i) EXPECT_EQ(map.IndexInSlot(map.SlotOf(i)), i) << i;
}

TEST_F(LevelMap, ALevelOpensWithAStarOnTheMainLevelBeforeItAndABonusLevelIsNewUntilChosen) {
    UseCatalogue(Catalogue(30, {3}));
    OptionsHelper::SetColumnsUnlocked(0);
    // Levels 0 and 2 have stars and levels 1 and 4 have none. That covers opening through the main
    // level before, opening through stars of its own, and staying locked.
    SetStars(0, 1);
    SetStars(2, 2);
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    map.SetScrollPositionToLevel(0, false, 0);
    struct Case {
        int gon;
        bool open;
        int stars;
        bool newMark;
    };
    const Case cases[] = {
        {0, true, 1, false},   // the first level has no main level before it
        {1, true, 0, false},   // level 0 has a star
        {2, true, 2, false},   // it has stars of its own
        {3, true, 0, true},    // a bonus level after a main level with stars, never chosen
        {4, true, 0, false},   // level 2 (the main level before it) has stars
        {5, false, 0, false},  // level 4 has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("GON " + std::to_string(c.gon));
        LevelButtonUI& button = ButtonShowing(map, c.gon);
        // The lock state and the button's interactable flag are separate, so both are checked: a
        // button that looks open must also accept a press.
        EXPECT_EQ(!button.IsLocked(), c.open);
        EXPECT_EQ(button.buttonScript->interactable, c.open);
        EXPECT_EQ(LitStars(button), c.stars);
        EXPECT_EQ(button.attentionNewLevelGO->ActiveSelf(), c.newMark);
    }
    // Choosing the bonus level clears its mark for good.
    map.HighLightSelectedLevelButton(3, LevelDataManager::Instance->GetLevelData(3));
    EXPECT_TRUE(LevelDataManager::Instance->GetIsLevelChosenBefore(3));
    map.SetScrollPositionToLevel(0, false, 0);
    EXPECT_FALSE(ButtonShowing(map, 3).attentionNewLevelGO->ActiveSelf());
}

TEST_F(LevelMap, ABonusLevelWithStarsNeverShowsTheNewMark) {
    UseCatalogue(Catalogue(30, {3}));
    SetStars(0, 1);
    // The stars lie on the bonus level itself, and the test never highlights it. Filling the
    // window must therefore record it as chosen.
    SetStars(3, 3);
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    map.SetScrollPositionToLevel(0, false, 0);
    EXPECT_FALSE(ButtonShowing(map, 3).attentionNewLevelGO->ActiveSelf());
    EXPECT_TRUE(LevelDataManager::Instance->GetIsLevelChosenBefore(3)) << "recorded as chosen";
}

TEST_F(LevelMap, ALockedLevelKeepsNothingOfTheSlotsPreviousLevel) {
    // Levels 0 to 24 open with three stars and every key found; level 25 is the first locked one.
    std::vector<LevelData> levels = Catalogue(60, {});
    // One key per level, so the single entry {0} stored below makes the set complete and the
    // all-keys mark appear.
    for (LevelData& d : levels) d.NumberOfSecretCollectibles = 1;
    UseCatalogue(levels);
    OptionsHelper::SetColumnsUnlocked(-1);
    // Stops at level 23. Level 24 is then open through the stars of 23 but has none itself, which
    // keeps level 25 locked.
    for (int gon = 0; gon < 24; ++gon) {
        SetStars(gon, 3);
        PlayfabDataManager::Instance->PlayerData.SecretCollectibles[std::to_string(gon)] = {0};
    }
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    map.SetScrollPositionToLevel(0, false, 0);
    // The slot must first show an open level with stars, keys and a press action; without that,
    // their absence later would prove nothing. Hence the assertions.
    LevelButtonUI& slot0 = ButtonShowing(map, 0);
    ASSERT_FALSE(slot0.IsLocked());
    ASSERT_EQ(LitStars(slot0), 3);
    ASSERT_TRUE(slot0.allKeysFoundParent->ActiveSelf());
    ASSERT_TRUE(slot0.HasPressAction());

    map.SetScrollPositionToLevel(20, false, 0);  // the window around 20: slot 0 now shows level 25
    LevelButtonUI& locked = ButtonShowing(map, 25);
    // Levels 0 and 25 are one pool size apart and share a slot. Equal addresses prove that the
    // same button object was reused, so whatever it still shows of level 0 is a leftover.
    ASSERT_EQ(&locked, &slot0);
    EXPECT_TRUE(locked.IsLocked());
    EXPECT_FALSE(locked.buttonScript->interactable);
    EXPECT_FALSE(locked.HasPressAction());
    EXPECT_EQ(LitStars(locked), 0);
    EXPECT_FALSE(locked.allKeysFoundParent->ActiveSelf());
    // The theme picture and the number must already belong to level 25: a locked button is cleared
    // of progress, not of its level's identity.
    EXPECT_EQ(locked.themeImages[0]->sprite.Shared(), locked.levelThemeIconsHandlerSO->GetBasicLevelSpriteByTheme(
                                                          LevelDataManager::Instance->CurrentLevels[25].Theme));
    // Without bonus levels, level 25 stands in column 25 and its code is one higher.
    EXPECT_EQ(locked.levelNumberText->text, "26");
}

TEST_F(LevelMap, InformationCornerTextsByKindOfLevel) {
    std::vector<LevelData> levels = Catalogue(10, {});
    levels[1].IsRacingLevel = true;
    levels[2].IsTrainRacing = true;
    levels[3].NumberOfSecretCollectibles = 2;
    levels[3].TargetTime = 25.5f;
    levels[2].NameOrNull.reset();  // a nameless level shows its code alone
    UseCatalogue(levels);
    // One entry out of two keys gives "1/2"; the number stored is the key's own index, not a
    // count.
    PlayfabDataManager::Instance->PlayerData.SecretCollectibles["3"] = {1};
    SetStars(3, 3);
    LevelSelectionHandler& map = MakeMap();
    map.BuildLevelButtons();
    // The corner's texts, made for this map.
    auto text = [](const char* name) {
        auto* t = GameObject::Create(name)->AddComponent<engine::Text>();
        t->fontSize = 30;
        return t;
    };
    // A reference into the map, so the texts assigned here are the ones
    // HighLightSelectedLevelButton writes to. They have to be in place before the first highlight.
    LevelSelectionHandler::LevelInfoUI& info = map.levelInfoUI;
    info.chosenLevelNameText = text("Name");
    info.secretsFoundText = text("Keys");
    info.gemsRewardText = text("Gems");
    info.difficultyLevelText = text("Difficulty");
    info.levelObjectiveTexts = {text("L1"), text("L2"), text("L3")};
    info.secretsFoundParent = GameObject::Create("KeysParent");
    info.levelObjectiveFinishedGOs = {GameObject::Create("Done")};
    struct Case {
        int gon;
        std::string name, keys;
        bool keysShown, threeStars;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0,
         "<color=white><size=40>1</size></color> \"Level 0\"",
         "0/0",
         false,
         false,
         {"到达终点", "耗时少于 20.50", "收集所有 金币"}},
        {1, "<color=white><size=40>2</size></color> \"Level 1\"", "0/0", false, false, {"前3名", "前2名", "第1名"}},
        {2, "<color=white><size=40>3</size></color>", "0/0", false, false, {"到达终点", "火车竞速", "收集所有 金币"}},
        {3,
         "<color=white><size=40>4</size></color> \"Level 3\"",
         "1/2",
         true,
         true,
         {"到达终点", "耗时少于 25.50", "收集所有 金币"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("GON " + std::to_string(c.gon));
        const LevelData* d = LevelDataManager::Instance->GetLevelData(c.gon);
        map.HighLightSelectedLevelButton(c.gon, d);
        EXPECT_EQ(map.selectedLevelIndex, c.gon);
        EXPECT_EQ(info.chosenLevelNameText->text, c.name);
        EXPECT_EQ(info.secretsFoundText->text, c.keys);
        // A level without keys still gets the text "0/0", but the parent that holds it is hidden.
        EXPECT_EQ(info.secretsFoundParent->ActiveSelf(), c.keysShown);
        // The first finished mark stands for three stars, which only level 3 has here.
        EXPECT_EQ(info.levelObjectiveFinishedGOs[0]->ActiveSelf(), c.threeStars);
        EXPECT_EQ(info.gemsRewardText->text, std::to_string(d->GemReward));
        // The catalogue sets no difficulty, so all four levels show the same default word.
        EXPECT_EQ(info.difficultyLevelText->text, "入门");
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(info.levelObjectiveTexts[j]->text, c.lines[j]);
    }
}

TEST_F(LevelMap, CupMapPutsADoubleSizePathPieceAfterEachCupWhileItHasRacesLeft) {
    auto cups = std::make_shared<CupDataHandlerSO>();
    for (const auto& [id, races] :
         std::vector<std::pair<int, std::vector<int>>>{{1, {4}}, {2, {}}, {3, {4, 8, 15, 22, 4}}}) {
        auto cup = std::make_shared<CupDataSO>();
        cup->CupID = id;
        cup->levelIDsInCup = races;
        cup->CupName = "Cup " + std::to_string(id);
        cups->cups.emplace_back(cup);
    }
    LevelSelectionHandler& map = MakeMap(true);
    // The handler has to be set before the build, which takes the number and order of the cups
    // from it.
    map.cupDataHandler.Set(cups);
    map.BuildLevelButtons();
    map.SetScrollPositionToCup(0);
    struct Case {
        int cup;
        bool shown, open;
    };
    // Shown while the cup's index is below its own race count plus one; open while the cup is.
    const Case cases[] = {{0, true, true}, {1, false, false}, {2, true, false}};
    // The cups have one, no and five races. Index 0 is below 2 and index 2 is below 6, but index 1
    // is not below 1, so only the middle cup hides its path piece.
    for (const Case& c : cases) {
        SCOPED_TRACE("cup " + std::to_string(c.cup));
        const auto slot = static_cast<std::size_t>(map.SlotOf(c.cup));
        LevelButtonConnector& connector = *map.levelButtonConnectors[slot];
        EXPECT_EQ(connector.gameObject().ActiveSelf(), c.shown);
        EXPECT_EQ(connector.IsOpen(), c.open);
        // Position and scale are stored for a hidden piece too, so cup 1 is checked like the
        // others.
        EXPECT_EQ(map.AllConnectorScales[static_cast<std::size_t>(c.cup)], (engine::Vector3{2, 2, 2}));
        EXPECT_EQ(map.AllLevelButtonPositions[static_cast<std::size_t>(c.cup)],
                  (Vector2{kStartX + kSpacing * static_cast<float>(c.cup), 0}));
    }
    const LevelButtonUI& first = *map.levelButtonUIs[0];
    EXPECT_EQ(first.levelNumberText->text, "#1");
    EXPECT_EQ(first.levelNameText->text, "\"Cup 1\"");
    EXPECT_EQ(first.cupRoundsText->text, "1 轮");
    EXPECT_TRUE(map.levelButtonUIs[1]->IsLocked());
    EXPECT_FALSE(cupsMarker->gameObject().ActiveSelf()) << "a cup map hides the unlock markers";
}

}  // namespace
