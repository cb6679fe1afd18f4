// The endless road's hand-made pieces: when cinematic pieces and the biome
// change come, how special parts alternate, the goal marker, when pieces are
// entered and released, the biome teleport, plank chains, helper arrows and
// bulb arrows.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/GameLayers.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/BulbArrowEndless.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessGasManager.h"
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

// Base for the tests of single pieces and for the drive over whole roads. A test gets the handler
// first, has it place a piece, then passes chosen x values straight to methods such as CheckAt or
// TimeForCinematic. No car has to reach the spot, so a limit can be probed to a hundredth of a
// unit.
class EndlessPartsTest : public endlesstest::EndlessFixture {
protected:
    // EXPECT_NE only records the failure, because a function with a return value can't use the
    // fatal ASSERT macros. The null is handed on, so a caller must assert on it before use. The
    // frame run here lays the first road while placeCinematics still has the level's own setting.
    SpecialLevelPartsHandler* Handler() {
        LoadEndlessLevel();
        Frames(1);
        SpecialLevelPartsHandler* h = SpecialLevelPartsHandler::Instance;
        EXPECT_NE(h, nullptr);
        // The shipped level leaves the cinematic pieces off its road; these tests place them.
        if (h) h->placeCinematics = true;
        return h;
    }
    // The position is set after the parenting, so `at` decides where the child stands.
    engine::Transform* Child(engine::GameObject* parent, const char* name, Vector3 at) {
        engine::GameObject* c = engine::GameObject::Create(name);
        c->transform().SetParent(&parent->transform(), false);
        c->transform().SetPosition(at);
        return &c->transform();
    }
};

// Eight placements walk through two biomes of four pieces each: 0 to 2 are desert pieces and 3 is
// the desert's change, 4 to 6 are city pieces and 7 is the change back.
TEST_F(EndlessPartsTest, CinematicPiecesCome1000ApartThreeToABiomeThenTheChange) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    ASSERT_GE(h->Schedule().Size(), 8u);
    float x = 0;
    for (int placed = 0; placed < 8; ++placed) {
        SCOPED_TRACE(placed);
        // Read before the spawn, which moves the schedule on. The pointer is still used afterwards
        // for GetLength, so a piece has to outlive its place at the front of the schedule.
        const SpecialLevelCinematic* next = h->Schedule().Front().Get();
        const bool change = placed % 4 == 3;
        EXPECT_EQ(next->changeBiomeCinematic, change);
        EXPECT_EQ(next->Name.find(placed < 4 ? "Desert" : "City"), 0u) << next->Name;
        // Taken anew from lastCinematicPart in each round, since a change piece sets that value
        // back near the origin. The limit is strict: exactly 1000 past the last piece is too
        // early, half a unit more is enough.
        const float due = h->lastCinematicPart + 1000;
        EXPECT_FALSE(h->TimeForCinematic(due));
        x = due + 0.5f;
        ASSERT_TRUE(h->TimeForCinematic(x));
        const Vector3 offset = h->SpawnCinematicLevelPart({x, 0, 0});
        EXPECT_FLOAT_EQ(offset.x, next->GetLength());
        // GetChangingBiome clears its flag when read, so this first call must be the one compared
        // with `change`. Another read put before it would make rounds 3 and 7 fail.
        EXPECT_EQ(h->GetChangingBiome(), change);
        EXPECT_FALSE(h->GetChangingBiome()) << "reading clears it";
        // The biome index moves on when the change piece is placed, not at the first piece after
        // it: it is 0 for rounds 0 to 2, 1 for rounds 3 to 6 and 0 again at round 7.
        EXPECT_EQ(h->currBiomeInt, placed < 3 ? 0 : placed < 7 ? 1 : 0);
        if (change) {
            // After a change the distance counts from the piece's own length instead of x. With a
            // change piece 200 long, the next cinematic piece would be due just past 1200.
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
    // std::unique drops only equal neighbours, so the names must be sorted first. It returns the
    // end iterator just when no name was dropped.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(EndlessPartsTest, TheGoalStands300PastTheBiomeAnd1000Up) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->Goal.Get());
    // The expected place is worked out from the biome's length as the handler reports it, so the
    // check holds for other piece lengths too.
    EXPECT_FLOAT_EQ(h->Goal->Position().x, h->GetCurrBiomeLength() + 300);
    EXPECT_FLOAT_EQ(h->Goal->Position().y, 1000);
    EXPECT_GT(h->GetCurrBiomeLength(), 3000) << "three pieces 1000 apart and the change";
}

TEST_F(EndlessPartsTest, TwoSpecialPartsAlternateAndEachListHasTwoOrMore) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    // Two entries are the least with which a list can avoid placing the same kind twice running,
    // which is what the rest of this test relies on.
    for (const auto* list : {&h->SpecialRoadPartsList1, &h->SpecialRoadPartsList2, &h->SpecialRoadPartsList3})
        EXPECT_GE(list->size(), 2u);
    // The list in use is replaced by the first one, so the six spawns below draw from known kinds
    // whatever the loaded level had chosen.
    h->SpecialListUsed.clear();
    for (const auto& t : h->SpecialRoadPartsList1) h->SpecialListUsed.push_back(t.Get());
    std::vector<std::string> kinds;
    for (int i = 0; i < 6; ++i) {
        // The spawn points run from 2000 to 3500 in steps of 300. The newest part is at the back
        // of PlacedSpecials, so its kind is read right after each spawn.
        h->SpawnSpecialRoadPart({2000.f + 300 * static_cast<float>(i), 0, 0});
        kinds.push_back(h->PlacedSpecials().Back()->type);
    }
    // Starts at 1 because each kind is compared with the one before it: six spawns give five
    // comparisons.
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_NE(kinds[i], kinds[i - 1]) << i;
}

// Walks one part through its markers in driving order. Each limit is tried twice, exactly on it
// and 0.01 past it, because all of them are strict. Floats near 5000 lie about 0.0005 apart, so a
// step of 0.01 isn't lost to rounding.
TEST_F(EndlessPartsTest, APieceIsEnteredStrictlyInsideItsReviveDropsFivePastAndItIsReleased50Past) {
    SpecialLevelPartsHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    EndlessNewLife* life = EndlessNewLife::Instance;
    // With a single entry in the list the spawned kind is known.
    h->SpecialListUsed = {h->SpecialRoadPartsList1[1].Get()};  // the plank chain
    // The road laid so far may have queued revive points of its own, so the counts below are
    // compared with this one and not with zero.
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
    // A second check past the revive point must leave the queue alone. Without the `removed` flag
    // holding it back, it would take away a checkpoint that belongs to another piece, and the
    // count would fall to one below `before`.
    part->CheckAt(spawn + 6);
    EXPECT_EQ(life->PendingManagers(), before);
    part->CheckAt(end + 50);
    EXPECT_FALSE(part->canBeRemoved);
    part->CheckAt(end + 50.01f);
    EXPECT_TRUE(part->canBeRemoved);
}

// The teleport moves the car and the change piece back by the piece's start position. What is
// measured from the car's x has to move along, or go on unchanged, in the same step.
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
    // Kept in a variable, because spawning the change piece sets lastCinematicPart to the piece's
    // length and the start is needed again for the expected position.
    const float at = h->lastCinematicPart + 1001;
    ASSERT_TRUE(h->TimeForCinematic(at));
    SpecialLevelCinematic* change = h->Schedule().Front().Get();
    // The start is put at height 2 so that the vertical shift shows as well: a car at height 3
    // must end up at 1.
    h->SpawnCinematicLevelPart({at, 2, 0});
    ASSERT_TRUE(change->changeBiomeCinematic);
    const float changeX = change->changeLocation->Position().x;
    MoveCar(car, {changeX - 1, 3, 0});
    // This frame lets whatever follows the car take in its jump to the piece before the score and
    // distance are noted for comparison.
    Frames(1);
    EndlessPointManager* points = EndlessPointManager::Instance;
    const float score = points->points;
    const float distance = road->CurrentDistance().value_or(0);
    change->CheckAt(changeX - 1);
    EXPECT_TRUE(change->inCinematic);
    // The car is really moved before the check, since the teleport shifts its transform while
    // CheckAt only gets an x to judge by.
    MoveCar(car, {changeX + 0.5f, 3, 0});
    change->CheckAt(changeX + 0.5f);
    EXPECT_TRUE(change->teleported());
    // Only the start's x is taken off, so the car keeps its place within the piece. If the change
    // marker stood 100 past the start, the car would land at 100.5.
    EXPECT_NEAR(car->transform().Position().x, changeX + 0.5f - at, 1e-2f);
    EXPECT_NEAR(car->transform().Position().y, 1, 1e-2f) << "the start's height goes too";
    EXPECT_NEAR(change->StartPoint->Position().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(points->points, score);
    // Both remembered x values must jump with the car. A difference taken on the next frame then
    // covers that frame's drive and not the whole way back to the origin.
    EXPECT_NEAR(points->playerLastX, car->transform().Position().x, 1e-3f);
    EXPECT_NEAR(EndlessChallengeManager::Instance->distanceLastX, car->transform().Position().x, 1e-3f);
    // From one unit before the marker to half a unit past it the car covers 1.5, which is added to
    // the old distance. The distance runs on over the teleport instead of starting at zero.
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
        // Each plank knows only the one before it. Plank 0 has no predecessor, so the chain ends
        // there.
        if (i > 0) p->prevPlank = planks.back();
        planks.push_back(p);
    }
    Frames(1);
    planks[2]->Touched();
    planks[2]->Touched();  // once
    // Zero means still there, which is why the frames below are counted from 1.
    int goneAt[3] = {0, 0, 0};
    // 45 frames are 0.75 s, enough for the last fall at 0.6 s. The planks are expected to vanish
    // around frames 12, 24 and 36, from plank 2 down to plank 0, give or take two and a half
    // frames.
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
    // Kept inactive while the signs and the component are added, so that the component wakes with
    // all six signs already under it.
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
    // No sign list is assigned in this test, so the component has to find the signs under its own
    // object: the first three become the arrows and the others the waypoints.
    ASSERT_EQ(arrows->HelperArrows.size(), 3u);
    EXPECT_FALSE(signs[3]->gameObject().ActiveSelf()) << "waypoints lend their poses only";
    arrows->SetHelperArrow();
    arrows->moving = true;
    // Arrow 0: to the places of arrows 1 and 2, then waypoints 3, 4 and 5 (fading), then gone.
    const float hop = 1 / 1.5f;
    // The signs stand 10 apart from x 0, so the five hops of arrow 0 end at 10, 20, 30, 40 and 50.
    const float expected[] = {10, 20, 30, 40, 50};
    for (int h = 0; h < 5; ++h) {
        // Stops a thousandth short of the hop's end, about 0.01 of the 10 units, where position
        // and fading still belong to this hop. The small step at the end of the loop then carries
        // the arrow over into the next one.
        arrows->Step(hop * 0.999f);
        EXPECT_NEAR(signs[0]->transform().Position().x, expected[h], 0.1f) << "hop " << h;
        EXPECT_EQ(signs[0]->fading, h == 4);
        arrows->Step(hop * 0.002f);
    }
    EXPECT_FALSE(signs[0]->PictureShown());
    EXPECT_FALSE(signs[0]->shouldBeMoving);
    EXPECT_FALSE(signs[2]->shouldBeMoving) << "arrow 2 needed three hops";
    // The run moved the signs' own transforms, so the reset has to bring back the poses they had
    // at the start.
    arrows->ResetHelperArrows();
    EXPECT_NEAR(signs[0]->transform().Position().x, 0, 1e-4f);
}

TEST_F(EndlessPartsTest, AForkTriggerHidesTheOtherRoadsArrowsOnceUntilThePartIsPlacedAgain) {
    engine::GameObject* root = engine::GameObject::Create("Fork");
    root->SetActive(false);
    // Builds one road's signs, 5 apart at height y, as children of the shared root. Since both
    // roads hang under the same object, the two lists are assigned by hand below.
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
    // Marks the trigger as standing on the alternative road, so the arrows it hides are those in
    // HelperArrows, the main road's.
    upper->alternative = true;
    // Through this list SetHelperArrow reaches the trigger and can clear AlreadyTriggered when the
    // part is placed again.
    arrows->helpers = {upper};
    root->SetActive(true);
    EXPECT_TRUE(arrows->doubleRoad);
    arrows->SetHelperArrow();
    upper->Triggered();
    EXPECT_FALSE(arrows->HelperArrows[0]->PictureShown()) << "the main road's arrows go";
    EXPECT_TRUE(arrows->AlterArrows[0]->PictureShown());
    // Shown again by hand, so that a second trigger that still hid the arrows would be noticed.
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
    // The light runs from the last bulb to the first and then starts over at the last.
    const int order[] = {2, 1, 0, 2};
    for (int step = 0; step < 4; ++step) {
        // A step of exactly the wait is enough to move the light on by one bulb. The same drawn
        // wait serves all four steps, so it isn't drawn again between them.
        bulbs->Step(wait);
        EXPECT_EQ(bulbs->LitBulb(), order[step]);
        EXPECT_TRUE(bulbs->litBulbs[static_cast<std::size_t>(order[step])]->enabled);
    }
    bulbs->SetEnabled(false);
    bulbs->SetEnabled(true);
    // Enabling it again stops the running light and draws a new wait. Only the range is checked,
    // since the new draw may come close to the old one.
    EXPECT_FALSE(bulbs->playingAnim);
    EXPECT_GE(bulbs->waitTime, 0.3f);
}

// The road laid with a special part at every gap (one kind of part a run), driven
// past the first cinematic piece: the car can drive from the road onto each piece
// and off it again. Looked at from above, the surface into a piece is the road's,
// then (past the gap) the piece's start exactly the gap's drop lower; out of it,
// the piece's end goes on into the road with no hole and no step.
class EndlessPartJoinTest : public EndlessPartsTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Start and end are copied when the piece is recorded, so a joint can still be checked after
    // the piece itself is released. The two flags make each end get checked once.
    struct Joint {
        Vector3 start, end;
        bool entryChecked = false, exitChecked = false;
        std::string name;
    };
    /// The road's top at x: the highest surface the wheels count as ground, within `depth` under `top`.
    static std::optional<float> SurfaceAt(float x, float top, float depth = 40) {
        engine::RaycastHit hit;
        // The ray goes down the middle of the road, z 0, and the shifted bit limits it to the
        // platform layer. It stops at its first hit, so `top` and `depth` together choose which
        // surface a caller sees.
        if (!engine::Physics::Raycast({x, top, 0}, Vector3::down(), hit, depth, 1 << GameLayers::Platform))
            return std::nullopt;
        return hit.point.y;
    }
    void CheckEntry(const Joint& j) {
        SCOPED_TRACE("into " + j.name);
        // Pieces are placed through their transforms. The ray casts below need the colliders at
        // those new poses, even if no physics step has run since.
        engine::Physics::SyncTransforms();
        // The road's own surface up to its end, one drop of the gap above the piece's start.
        float roadEnd = j.start.x - 12;
        std::optional<float> roadY;
        // Samples every 0.1 up to just past the piece's start. A sample without road changes
        // nothing, so roadEnd and roadY keep the last place where the road was found.
        for (float x = j.start.x - 12; x < j.start.x + 0.5f; x += 0.1f) {
            const std::optional<float> y = SurfaceAt(x, j.start.y + 20, 16);
            if (!y || *y < j.start.y + 2) continue;
            roadEnd = x;
            roadY = y;
        }
        ASSERT_TRUE(roadY) << "the road runs up to the piece";
        const float gap = j.start.x - roadEnd;
        const float drop = *roadY - j.start.y;
        // Here the road ends right above the piece's start, with no room between them along x. The
        // 0.3 leaves slack for the sampling step.
        if (std::fabs(gap) < 0.3f) {
            EXPECT_NEAR(drop, road->GapDrop, 0.3f) << "the piece starts the gap's drop below the road's end";
        } else {
            // A gap of 5 along a road of under 45 degrees: 3.5 to 5 on, the drop less or more for the slope.
            EXPECT_GT(gap, 3.2f);
            EXPECT_LT(gap, 5.3f);
            EXPECT_GT(drop, 1.2f);
            EXPECT_LT(drop, 8.8f);
        }
        // The ray starts only 1 above the piece, below a road end that hangs higher than that. A
        // miss becomes -1000 and so fails the comparison.
        EXPECT_NEAR(SurfaceAt(j.start.x + 0.3f, j.start.y + 1).value_or(-1000), j.start.y, 0.05f)
            << "its start is ground";
    }
    void CheckExit(const Joint& j) {
        SCOPED_TRACE("out of " + j.name);
        engine::Physics::SyncTransforms();
        // The road goes on from the piece's end: the first road piece's surface starts there, at its height (a
        // piece on an arc lies along the arc's tangent at its middle, so its near edge may stand a little off).
        std::optional<float> last;
        float hole = 0;
        for (float x = j.end.x + 0.05f; x < j.end.x + 3.5f; x += 0.05f) {
            // Sees from 1 above to 2 below the end's height. Road further down counts as a hole.
            const std::optional<float> y = SurfaceAt(x, j.end.y + 1, 3);
            if (!y) {
                // Adds up misses in a row, and any hit sets it back to 0. Three misses, 0.15 in
                // all, still pass as a seam.
                hole += 0.05f;
                ASSERT_LT(hole, 0.2f) << "a hole " << x - j.end.x << " past the end";
                continue;
            }
            hole = 0;
            // The first surface is measured against the piece's end, each later one against the
            // sample before it. 0.1 up or down per 0.05 along allows slopes up to about 63
            // degrees. `last` survives a seam, so a step across one is found too.
            if (!last) {
                EXPECT_NEAR(*y, j.end.y, 0.25f) << "the road starts at the end's height";
            } else {
                ASSERT_NEAR(*y, *last, 0.1f) << "a step " << x - j.end.x << " past the end";
            }
            last = y;
        }
        ASSERT_TRUE(last) << "no road after the piece";
        // Nothing of the piece stands below the road's start just before it: no wall to drive into.
        for (float x = j.end.x - 3; x < j.end.x - 0.5f; x += 0.1f) {
            // Finding nothing is fine here, as the piece may end in the air. Only a surface more
            // than 0.1 lower than the end fails.
            const std::optional<float> y = SurfaceAt(x, j.end.y + 8, 16);
            if (y) {
                EXPECT_GT(*y, j.end.y - 0.1f) << "the piece lies below its end at " << x - j.end.x;
            }
        }
    }
};

TEST_P(EndlessPartJoinTest, EachPiecesDrivableSurfaceJoinsTheRoadAtBothEnds) {
    LoadEndlessLevel();
    // Without fuel use the long ride can't end on an empty tank.
    if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetEnabled(false);
    // Taken directly instead of through Handler(), which runs a frame and would lay the first road
    // before the settings below are made.
    SpecialLevelPartsHandler* h = SpecialLevelPartsHandler::Instance;
    ASSERT_NE(h, nullptr);
    // Before the first frame lays the road: a part of this kind at every gap, and the cinematic pieces.
    road->SpecialRoadPartChance = 1;
    h->placeCinematics = true;
    h->UseTestSpecialList = true;
    h->TestSpecialRoadPartsList.clear();
    for (const auto& t : h->SpecialRoadPartsList3)
        if (t.Path().ends_with(GetParam())) h->TestSpecialRoadPartsList.push_back(t);
    // The first list is searched only if the third had no match, so a kind found in both is still
    // entered once.
    for (const auto& t : h->SpecialRoadPartsList1)
        if (t.Path().ends_with(GetParam()) && h->TestSpecialRoadPartsList.empty())
            h->TestSpecialRoadPartsList.push_back(t);
    ASSERT_EQ(h->TestSpecialRoadPartsList.size(), 1u) << GetParam();
    Frames(1);
    CarController* car = StandIn({0, 1, 0});
    std::vector<Joint> joints;
    int specials = 0, cinematics = 0;
    // Notes the pieces placed since the last call. The handler's counters only grow while old
    // pieces leave its lists, so new ones are found from the back: with 5 placed, 3 noted and 4
    // still listed, the next is at index 4 - 2 = 2.
    auto record = [&] {
        for (; specials < h->specialsPlaced; ++specials) {
            const auto& placed = h->PlacedSpecials();
            // Fewer pieces listed than outstanding means this one has already been released. It is
            // counted but gives no joint.
            if (placed.Size() < static_cast<std::size_t>(h->specialsPlaced - specials)) continue;
            const SpecialEndlessPart* part =
                placed[placed.Size() - static_cast<std::size_t>(h->specialsPlaced - specials)].Get();
            joints.push_back({part->StartPoint->Position(), part->EndPoint->Position(), false, false, part->type});
        }
        for (; cinematics < h->cinematicsPlaced; ++cinematics) {
            const auto& placed = h->PlacedCinematics();
            if (placed.Size() < static_cast<std::size_t>(h->cinematicsPlaced - cinematics)) continue;
            const SpecialLevelCinematic* piece =
                placed[placed.Size() - static_cast<std::size_t>(h->cinematicsPlaced - cinematics)].Get();
            joints.push_back({piece->StartPoint->Position(), piece->EndPoint->Position(), false, false, piece->Name});
        }
    };
    record();
    // The car keeps to the road's height wherever it is (over a piece too), 40 units a second.
    while (car->transform().Position().x < 1700) {
        const float x = car->transform().Position().x + 4;
        // The ray reaches from 200 down to -200. Over an open gap it finds nothing and the car
        // goes to height 1.
        car->transform().SetPosition({x, SurfaceAt(x, 200, 400).value_or(0) + 1, 0});
        Frames(1, 0.1);
        // Called after the frame, which may have placed new pieces. Their joints then take part in
        // the loop right below.
        record();
        for (Joint& j : joints) {
            if (!j.entryChecked && x > j.start.x - 40) {
                j.entryChecked = true;
                CheckEntry(j);
            }
            // The end is checked while the car is still up to 40 short of it, so by then the road
            // behind the piece must already be laid.
            if (!j.exitChecked && x > j.end.x - 40) {
                j.exitChecked = true;
                CheckExit(j);
            }
        }
    }
    // Without this floor, a run in which no piece was placed would check no joints and still pass.
    EXPECT_GE(specials, 3) << "parts were placed";
    EXPECT_GE(cinematics, 1) << "the first cinematic piece came";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EndlessPartJoinTest,
                         ::testing::Values("SpecialEndlessJump", "SpecialPlankChain", "SpecialArrowFork",
                                           "SpecialBulbRamp"));

}  // namespace
