// The endless road's hand-made pieces: when cinematic pieces and the biome
// change come, how special parts alternate, the goal marker, when pieces are
// entered and released, the biome teleport, plank chains, helper arrows and
// bulb arrows.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/BulbArrowEndless.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/RoadSign.h"
#include "modes/endless/SpecialDoubleArrowHelper.h"
#include "modes/endless/SpecialEndlessPart.h"
#include "modes/endless/SpecialHelperArrows.h"
#include "modes/endless/SpecialLevelCinematic.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/endless/SpecialPlank.h"

namespace {

using engine::Vector3;

class EndlessPartsTest : public endlesstest::EndlessFixture {
protected:
    SpecialLevelPartsHandler* Handler() {
        LoadEndlessLevel();
        Frames(1);
        SpecialLevelPartsHandler* h = SpecialLevelPartsHandler::Instance;
        EXPECT_NE(h, nullptr);
        return h;
    }
    engine::Transform* Child(engine::GameObject* parent, const char* name, Vector3 at) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform().SetParent(&parent->transform(), false);
        c->transform().SetPosition(at);
        return &c->transform();
    }
};

TEST_F(EndlessPartsTest, CinematicPiecesCome1000ApartThreeToABiomeThenTheChange) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    ASSERT_GE(h->Schedule().Size(), 8u);
    float x = 0;
    for (int placed = 0; placed < 8; ++placed) {
        SCOPED_TRACE(placed);
        const SpecialLevelCinematic* next = h->Schedule().Front().Get();
        const bool change = placed % 4 == 3;
        EXPECT_EQ(next->changeBiomeCinematic, change);
        EXPECT_EQ(next->Name.find(placed < 4 ? "Desert" : "City"), 0u) << next->Name;
        const float due = h->lastCinematicPart + 1000;
        EXPECT_FALSE(h->TimeForCinematic(due));
        x = due + 0.5f;
        ASSERT_TRUE(h->TimeForCinematic(x));
        const Vector3 offset = h->SpawnCinematicLevelPart({x, 0, 0});
        EXPECT_FLOAT_EQ(offset.x, next->GetLength());
        EXPECT_EQ(h->GetChangingBiome(), change);
        EXPECT_FALSE(h->GetChangingBiome()) << "reading clears it";
        EXPECT_EQ(h->currBiomeInt, placed < 3 ? 0 : placed < 7 ? 1 : 0);
        if (change) {
            EXPECT_FLOAT_EQ(h->lastCinematicPart, next->GetLength()) << "the road restarts near the origin";
        }
    }
    // A full cycle rebuilt the schedule from the pieces.
    Frames(1);
    EXPECT_GE(h->Schedule().Size(), 8u);
}

TEST_F(EndlessPartsTest, TheThreeCinematicPiecesOfABiomeAreAllDifferent) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(h->Schedule()[static_cast<std::size_t>(i)]->Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(EndlessPartsTest, TheGoalStands300PastTheBiomeAnd1000Up) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->Goal.Get());
    EXPECT_FLOAT_EQ(h->Goal->Position().x, h->GetCurrBiomeLength() + 300);
    EXPECT_FLOAT_EQ(h->Goal->Position().y, 1000);
    EXPECT_GT(h->GetCurrBiomeLength(), 3000) << "three pieces 1000 apart and the change";
}

TEST_F(EndlessPartsTest, TwoSpecialPartsAlternateAndEachListHasTwoOrMore) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    for (const auto* list : {&h->SpecialRoadPartsList1, &h->SpecialRoadPartsList2, &h->SpecialRoadPartsList3})
        EXPECT_GE(list->size(), 2u);
    h->SpecialListUsed.clear();
    for (const auto& t : h->SpecialRoadPartsList1) h->SpecialListUsed.push_back(t.Get());
    std::vector<std::string> kinds;
    for (int i = 0; i < 6; ++i) {
        h->SpawnSpecialRoadPart({2000.f + 300 * static_cast<float>(i), 0, 0});
        kinds.push_back(h->PlacedSpecials().Back()->type);
    }
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_NE(kinds[i], kinds[i - 1]) << i;
}

TEST_F(EndlessPartsTest, APieceIsEnteredStrictlyInsideItsReviveDropsFivePastAndItIsReleased50Past) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    EndlessNewLife* life = EndlessNewLife::Instance;
    h->SpecialListUsed = {h->SpecialRoadPartsList1[1].Get()};  // the plank chain
    const int before = life->PendingManagers();
    h->SpawnSpecialRoadPart({5000, 0, 0});
    SpecialEndlessPart* part = h->PlacedSpecials().Back().Get();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(life->PendingManagers(), before + 1);
    const float start = part->StartPoint->Position().x;
    const float spawn = part->newLifeSpawn->Position().x;
    const float end = part->EndPoint->Position().x;
    part->CheckAt(start);
    EXPECT_FALSE(part->inSpecial);
    part->CheckAt(start + 0.01f);
    EXPECT_TRUE(part->inSpecial);
    part->CheckAt(spawn + 5);
    EXPECT_FALSE(part->removed);
    part->CheckAt(spawn + 5.01f);
    EXPECT_TRUE(part->removed);
    EXPECT_EQ(life->PendingManagers(), before) << "its revive point left the queue, once";
    part->CheckAt(spawn + 6);
    EXPECT_EQ(life->PendingManagers(), before);
    part->CheckAt(end + 50);
    EXPECT_FALSE(part->canBeRemoved);
    part->CheckAt(end + 50.01f);
    EXPECT_TRUE(part->canBeRemoved);
}

TEST_F(EndlessPartsTest, TheBiomeTeleportKeepsScoreDistanceAndTheRoadsDifficulty) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    CarController* car = StandInWithBody({0, 1, 0});
    Frames(2);
    // Past the three pieces of the desert, its change piece goes on the road.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h->TimeForCinematic(h->lastCinematicPart + 1001));
        h->SpawnCinematicLevelPart({h->lastCinematicPart + 1001, 0, 0});
    }
    const float at = h->lastCinematicPart + 1001;
    ASSERT_TRUE(h->TimeForCinematic(at));
    SpecialLevelCinematic* change = h->Schedule().Front().Get();
    h->SpawnCinematicLevelPart({at, 2, 0});
    ASSERT_TRUE(change->changeBiomeCinematic);
    const float changeX = change->changeLocation->Position().x;
    MoveCar(car, {changeX - 1, 3, 0});
    Frames(1);
    EndlessPointManager* points = EndlessPointManager::Instance;
    const float score = points->points;
    const float distance = road->CurrentDistance().value_or(0);
    change->CheckAt(changeX - 1);
    EXPECT_TRUE(change->inCinematic);
    MoveCar(car, {changeX + 0.5f, 3, 0});
    change->CheckAt(changeX + 0.5f);
    EXPECT_TRUE(change->teleported());
    EXPECT_NEAR(car->transform().Position().x, changeX + 0.5f - at, 1e-2f);
    EXPECT_NEAR(car->transform().Position().y, 1, 1e-2f) << "the start's height goes too";
    EXPECT_NEAR(change->StartPoint->Position().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(points->points, score);
    EXPECT_NEAR(points->playerLastX, car->transform().Position().x, 1e-3f);
    EXPECT_NEAR(EndlessChallengeManager::Instance->distanceLastX, car->transform().Position().x, 1e-3f);
    EXPECT_NEAR(road->CurrentDistance().value_or(0), distance + 0.5f + 1, 2.0f) << "the difficulty keeps growing";
    EXPECT_EQ(h->biomeChanges, 1);
}

TEST_F(EndlessPartsTest, ATouchedPlankTakesThePlanksBeforeItAwayOneAfterAnother) {
    engine::GameObject* part = engine::GameObject::Create("Chain");
    std::vector<SpecialPlank*> planks;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Plank");
        o->transform().SetParent(&part->transform(), false);
        SpecialPlank* p = o->AddComponent<SpecialPlank>();
        if (i > 0) p->prevPlank = planks.back();
        planks.push_back(p);
    }
    Frames(1);
    planks[2]->Touched();
    planks[2]->Touched();  // once
    int goneAt[3] = {0, 0, 0};
    for (int frame = 1; frame <= 45; ++frame) {
        Frames(1);
        for (int i = 0; i < 3; ++i)
            if (!goneAt[i] && !planks[static_cast<std::size_t>(i)]->gameObject().ActiveSelf()) goneAt[i] = frame;
    }
    // The touched plank after 0.2 s, the one before it 0.2 s later, the first after 0.6 s.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(goneAt[i] / 60.0, 0.2 * (3 - i), 2.5 / 60) << "plank " << i;
}

TEST_F(EndlessPartsTest, ThreeArrowsRunAlongSixSignsAndFadeOnTheLastHop) {
    engine::GameObject* root = engine::GameObject::Create("Arrows");
    root->SetActive(false);
    std::vector<RoadSign*> signs;
    for (int i = 0; i < 6; ++i) {
        engine::Transform* t = Child(root, "Sign", {10.f * static_cast<float>(i), 2, 0});
        RoadSign* s = t->gameObject().AddComponent<RoadSign>();
        s->spriteRend = t->gameObject().AddComponent<engine::MeshRenderer>();
        signs.push_back(s);
    }
    SpecialHelperArrows* arrows = root->AddComponent<SpecialHelperArrows>();
    root->SetActive(true);
    ASSERT_EQ(arrows->HelperArrows.size(), 3u);
    EXPECT_FALSE(signs[3]->gameObject().ActiveSelf()) << "waypoints lend their poses only";
    arrows->SetHelperArrow();
    arrows->moving = true;
    // Arrow 0: to the places of arrows 1 and 2, then waypoints 3, 4 and 5 (fading), then gone.
    const float hop = 1 / 1.5f;
    const float expected[] = {10, 20, 30, 40, 50};
    for (int h = 0; h < 5; ++h) {
        arrows->Step(hop * 0.999f);
        EXPECT_NEAR(signs[0]->transform().Position().x, expected[h], 0.1f) << "hop " << h;
        EXPECT_EQ(signs[0]->fading, h == 4);
        arrows->Step(hop * 0.002f);
    }
    EXPECT_FALSE(signs[0]->PictureShown());
    EXPECT_FALSE(signs[0]->shouldBeMoving);
    EXPECT_FALSE(signs[2]->shouldBeMoving) << "arrow 2 needed three hops";
    arrows->ResetHelperArrows();
    EXPECT_NEAR(signs[0]->transform().Position().x, 0, 1e-4f);
}

TEST_F(EndlessPartsTest, AForkTriggerHidesTheOtherRoadsArrowsOnceUntilThePartIsPlacedAgain) {
    engine::GameObject* root = engine::GameObject::Create("Fork");
    root->SetActive(false);
    auto chain = [&](float y) {
        std::vector<engine::Ref<RoadSign>> out;
        for (int i = 0; i < 4; ++i) {
            engine::Transform* t = Child(root, "Sign", {5.f * static_cast<float>(i), y, 0});
            RoadSign* s = t->gameObject().AddComponent<RoadSign>();
            s->spriteRend = t->gameObject().AddComponent<engine::MeshRenderer>();
            out.emplace_back(s);
        }
        return out;
    };
    SpecialHelperArrows* arrows = root->AddComponent<SpecialHelperArrows>();
    arrows->roadSigns = chain(0);
    arrows->alternativeRoad = chain(6);
    arrows->visibleArrows = 2;
    SpecialDoubleArrowHelper* upper =
        Child(root, "Upper", {10, 6, 0})->gameObject().AddComponent<SpecialDoubleArrowHelper>();
    upper->manager = arrows;
    upper->alternative = true;
    arrows->helpers = {upper};
    root->SetActive(true);
    EXPECT_TRUE(arrows->doubleRoad);
    arrows->SetHelperArrow();
    upper->Triggered();
    EXPECT_FALSE(arrows->HelperArrows[0]->PictureShown()) << "the main road's arrows go";
    EXPECT_TRUE(arrows->AlterArrows[0]->PictureShown());
    arrows->HelperArrows[0]->SetPictureShown(true);
    upper->Triggered();
    EXPECT_TRUE(arrows->HelperArrows[0]->PictureShown()) << "once";
    arrows->SetHelperArrow();
    EXPECT_FALSE(upper->AlreadyTriggered);
}

TEST_F(EndlessPartsTest, ABulbArrowRunsItsLightAndRedrawsItsWaitWhenEnabledAgain) {
    engine::GameObject* o = engine::GameObject::Create("Bulbs");
    o->SetActive(false);
    BulbArrowEndless* bulbs = o->AddComponent<BulbArrowEndless>();
    for (int i = 0; i < 3; ++i) {
        bulbs->litBulbs.emplace_back(Child(o, "Lit", {})->gameObject().AddComponent<engine::MeshRenderer>());
        bulbs->unlitBulbs.emplace_back(Child(o, "Unlit", {})->gameObject().AddComponent<engine::MeshRenderer>());
    }
    o->SetActive(true);
    const float wait = bulbs->waitTime;
    EXPECT_GE(wait, 0.3f);
    EXPECT_LE(wait, 0.35f);
    const int order[] = {2, 1, 0, 2};
    for (int step = 0; step < 4; ++step) {
        bulbs->Step(wait);
        EXPECT_EQ(bulbs->LitBulb(), order[step]);
        EXPECT_TRUE(bulbs->litBulbs[static_cast<std::size_t>(order[step])]->enabled);
    }
    bulbs->SetEnabled(false);
    bulbs->SetEnabled(true);
    EXPECT_FALSE(bulbs->playingAnim);
    EXPECT_GE(bulbs->waitTime, 0.3f);
}

}  // namespace
