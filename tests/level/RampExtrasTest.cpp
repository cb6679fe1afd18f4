// Support stands, arrows and coins placed while a ramp is sampled.
#include <gtest/gtest.h>
#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "level/Coin.h"
#include "level/RampCoins.h"
#include "level/RampCreator.h"
#include "support/TestSession.h"

namespace {

using engine::Vector3;

// Checks what is added to a ramp beside its deck: where stands go and how they are shaped, how
// coins are spaced, registered, replaced and launched, and how arrows are turned. The ramps are
// children of one level object, because the coin registry is looked up beneath that object and is
// shared by its ramps. Some tests question a ramp without building it, most call CreateRamp, and
// the launch test lets the frame loop do the build. Extras have to be set before the build.
class RampExtrasTest : public ::testing::Test {
protected:
    RampExtrasTest() {
        std::string error;
        data = assets.Load<engine::Template>("templates/ramps/RampData", error);
        EXPECT_TRUE(data) << error;
        level = engine::GameObject::Create("Level");
    }

    /// A flat 100 m ramp under the level object.
    RampCreator* Ramp(const std::string& name, const Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(&level->transform());
        go->transform().SetPosition(position);
        auto* ramp = go->AddComponent<RampCreator>();
        ramp->RampDataTemplate.Set(data);
        // A profile of constant 0 keeps the deck at the ramp's own height, so the tests can work
        // out positions from the distance along z alone.
        ramp->RampParams.CustomCurve = engine::AnimationCurve::Constant(0, 1, 0);
        ramp->SupportBeamParams.CreatSupportBeams = false;
        return ramp;
    }
    /// The first sample fraction at which the k-th stand goes.
    static float StandAt(const RampCreator& ramp, int k) {
        // Tries 10001 fractions from 0 to 1 in steps of 0.0001, which is also the tolerance the
        // caller allows. If no fraction matches, -1 comes back and fails the comparison with any
        // expected position.
        for (int i = 0; i <= 10000; ++i) {
            const float x = static_cast<float>(i) / 10000.0f;
            if (ramp.ShouldCreateSupportBeam(x, k)) return x;
        }
        return -1;
    }

    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::shared_ptr<engine::Template> data;
    engine::GameObject* level = nullptr;
};

// Several stands are spread evenly from 0 to 1 and the outer two are moved in to 0.01 and 0.99; a
// single stand goes to the middle. With the override on, a single stand takes its own value and
// several take theirs from the array.
TEST_F(RampExtrasTest, StandsSitAtEvenTargetsJustInsideTheEndsOrWhereTheyAreToldTo) {
    struct Case {
        int stands;
        bool overrideThem;
        float single;
        std::vector<float> positions;
        std::vector<float> expected;
    } cases[] = {
        {1, false, 0, {}, {0.5f}},
        {3, false, 0, {}, {0.01f, 0.5f, 0.99f}},
        {2, false, 0, {}, {0.01f, 0.99f}},
        {1, true, 0.3f, {}, {0.3f}},
        {3, true, 0, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        // Too few override entries: the stands without one keep the even spacing.
        {3, true, 0, {0.2f}, {0.2f, 0.5f, 0.99f}},
    };
    for (const Case& c : cases) {
        RampCreator* ramp = Ramp("Ramp", Vector3::zero());
        ramp->SupportBeamParams.CreatSupportBeams = true;
        ramp->SupportBeamParams.NumberOfOfStands = c.stands;
        ramp->SupportBeamParams.OverrideStandPositions = c.overrideThem;
        ramp->SupportBeamParams.OverridedPosition = c.single;
        ramp->SupportBeamParams.OverridedPositionArray = c.positions;
        for (int k = 0; k < c.stands; ++k)
            EXPECT_NEAR(StandAt(*ramp, k), c.expected[static_cast<std::size_t>(k)], 1e-4f);
        // Stands are numbered from 0, so an index equal to the count is one too many and gets no
        // stand, even at the very end of the ramp.
        EXPECT_FALSE(ramp->ShouldCreateSupportBeam(1.0f, c.stands));
        ramp->SupportBeamParams.CreatSupportBeams = false;
        // With the switch off, even the first stand is refused.
        EXPECT_FALSE(ramp->ShouldCreateSupportBeam(1.0f, 0));
    }
}

// Brace levels lie at multiples of the spacing that stay short of the leg's length: 2.5 on a 10 m
// leg gives 2.5, 5 and 7.5, while a spacing of 10 gives none. A spacing of 0 must mean no braces.
// Three levels make 16 + 32 + 96 = 144 corners.
TEST_F(RampExtrasTest, AnAFrameHasACrossBeamFourLegsAndBracesStrictlyAboveTheLegsEnd) {
    struct Case {
        float length, spacing;
        int braceLevels;
    } cases[] = {{10, 5, 1}, {10, 2.5f, 3}, {10, 10, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        RampCreator* ramp = Ramp("Ramp", Vector3::zero());
        ramp->SupportBeamParams.VerticalBeamLenght = c.length;
        ramp->SupportBeamParams.DistanceBetweenHorizontalBeams = c.spacing;
        ramp->SupportBeamParams.CreatSupportBeams = true;
        ASSERT_TRUE(ramp->CreateRamp());
        // Capped cross beam 16 corners, every other beam 8.
        EXPECT_EQ(ramp->StandBuilder().Vertices.size(), 16u + 8u * 4u + 8u * 4u * static_cast<unsigned>(c.braceLevels))
            << c.spacing;
        // Empties the level object, so the next case does not share it with the ramps already
        // built.
        level->transform().DetachChildren();
    }
}

TEST_F(RampExtrasTest, AStandHangsOnTheOtherSideOfTheDeckWhereTheRampRunsAgainstTheLevel) {
    struct Case {
        Vector3 forward, levelForward;
        float side;  // +1: the cross beam above the sample, -1: below
    } cases[] = {
        {Vector3::forward(), Vector3::forward(), -1},
        {Vector3::back(), Vector3::forward(), 1},  // the far side of a loop
        {Vector3::back(), Vector3::zero(), -1},    // no level direction known
    };
    for (const Case& c : cases) {
        RampCreator* ramp = Ramp("Ramp", Vector3::zero());
        // Called directly, so neither a build nor the support switch, which is off here, plays a
        // part. The sample is at y = 5.
        ramp->SpawnSupportBeamStand(Vector3(0, 5, 0), c.forward, c.levelForward, 0);
        Vector3 centre;
        // The first eight corners belong to the cross beam, and their mean is its centre. That
        // centre is expected at y = 4.55 below the deck or 5.45 above it.
        for (int i = 0; i < 8; ++i) centre += ramp->StandBuilder().Vertices[static_cast<std::size_t>(i)] / 8.0f;
        EXPECT_NEAR(centre.y - 5.0f, c.side * (0.05f + 0.4f), 1e-3f);  // half a beam beyond the deck's thickness
    }
}

TEST_F(RampExtrasTest, CoinsFollowTheirSpacingFromTheStartAndGoToTheLevelsRegistry) {
    RampCreator* ramp = Ramp("Ramp", Vector3::zero());
    ramp->Extras.Coins.AddCoins = true;
    ASSERT_TRUE(ramp->CreateRamp());
    const auto& coins = ramp->PlacedCoins();
    // Six coins at 8 m take up about 40 m of the 100 m ramp, so the length does not limit the
    // number here.
    ASSERT_EQ(coins.size(), 6u);
    // The first at the first sample, each next one at the first sample 8 m on
    // (samples are 1 cm apart); half the coin's height plus OffsetY above the deck.
    EXPECT_NEAR(coins[0]->transform().Position().z, 0.01f, 1e-3f);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const Vector3 p = coins[i]->transform().Position();
        EXPECT_NEAR(p.y, 0.0f, 1e-3f) << i;
        if (i == 0) continue;
        const float gap = Vector3::Distance(coins[i - 1]->transform().Position(), p);
        EXPECT_GE(gap, 8.0f - 1e-4f) << i;
        // A coin can only go on a sample, so a gap may exceed 8 m by up to one step of about 1 cm.
        EXPECT_LT(gap, 8.0f + 0.0101f) << i;
    }
    auto* registry = level->GetComponentInChildren<RampCoins>();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->gameObject().Name(), "RampCoins");
    // The coins hang under the registry and not under their ramp, so a rebuild cannot rely on the
    // ramp's own children to find the old ones.
    EXPECT_EQ(&coins[0]->transform().Parent()->gameObject(), &registry->gameObject());
    ASSERT_EQ(registry->RampCoinData.size(), 1u);
    EXPECT_EQ(registry->RampCoinData[0].Coins->size(), 6u);
}

TEST_F(RampExtrasTest, RebuildingARampReplacesItsOwnCoinsAndNoOthers) {
    RampCreator* a = Ramp("A", Vector3::zero());
    RampCreator* b = Ramp("B", Vector3(10, 0, 0));
    for (RampCreator* r : {a, b}) {
        r->Extras.Coins.AddCoins = true;
        r->Extras.Coins.NumberOfCoins = 3;
        ASSERT_TRUE(r->CreateRamp());
    }
    // Copies, not references: the rebuild below replaces the list of A, and the old handles are
    // needed afterwards to see that their coins are gone.
    const std::vector<engine::Ref<Coin>> firstOfA = a->PlacedCoins();
    const std::vector<engine::Ref<Coin>> ofB = b->PlacedCoins();
    a->Extras.Coins.NumberOfCoins = 2;
    a->Extras.Coins.StartPosition01 = 0.5f;
    ASSERT_TRUE(a->CreateRamp());
    for (const auto& coin : firstOfA) EXPECT_FALSE(coin) << "old coins of A are gone at once";
    for (const auto& coin : ofB) EXPECT_TRUE(coin) << "B keeps its coins";
    ASSERT_EQ(a->PlacedCoins().size(), 2u);
    // The start is a fraction of the ramp: 0.5 of 100 m puts the first coin at z = 50, give or
    // take a sample.
    EXPECT_NEAR(a->PlacedCoins()[0]->transform().Position().z, 50.0f, 0.02f);
    auto* registry = level->GetComponentInChildren<RampCoins>();
    // Still one entry for each ramp: the rebuild replaced the entry of A and did not add a third.
    ASSERT_EQ(registry->RampCoinData.size(), 2u);
    std::vector<Coin*> all;
    registry->gameObject().GetComponentsInChildren<Coin>(all, true);
    // Two new coins of A and three of B; had the old ones of A stayed, there would be eight.
    EXPECT_EQ(all.size(), 5u);
}

TEST_F(RampExtrasTest, ArrowsStandBesideTheLeftKerbAndAReversedOneIsTurnedHalfAround) {
    for (bool reversed : {false, true}) {
        RampCreator* ramp = Ramp(reversed ? "Reversed" : "Plain", Vector3::zero());
        ramp->Extras.Arrows.CreateArrows = true;
        ramp->Extras.Arrows.ReverseArrowDirection = reversed;
        // The first number moves the arrow sideways beyond the kerb, the second lifts it. Sideways
        // this gives 1.5 + 0.5 + 0.25 = 2.25 m to the left.
        ramp->Extras.Arrows.Offset = engine::Vector2(0.25f, 1.0f);
        ASSERT_TRUE(ramp->CreateRamp());
        engine::Transform* arrows = ramp->transform().Find("Arrows");
        ASSERT_NE(arrows, nullptr);
        ASSERT_EQ(arrows->ChildCount(), 3);
        const float f = reversed ? -1.0f : 1.0f;
        for (int i = 0; i < 3; ++i) {
            const engine::Transform& arrow = *arrows->GetChild(i);
            // Left of the deck by half its width, the kerb and the offset; 10 m apart.
            EXPECT_LT(Vector3::Distance(arrow.Position(), Vector3(-(1.5f + 0.5f + 0.25f), 1.0f, 10.0f * i)), 0.05f);
            // Forward and up both change sign for a reversed arrow, which is a half turn about its
            // sideways axis; a half turn about the vertical would leave up as it was.
            EXPECT_LT(Vector3::Distance(arrow.Forward(), f * Vector3::forward()), 1e-3f);
            EXPECT_LT(Vector3::Distance(arrow.Up(), f * Vector3::up()), 1e-3f);
        }
    }
}

TEST_F(RampExtrasTest, ALaunchedCoinRisesForTwentySevenFramesAndThenHides) {
    RampCreator* ramp = Ramp("Ramp", Vector3::zero());
    ramp->Extras.Coins.AddCoins = true;
    ramp->Extras.Coins.NumberOfCoins = 1;
    // The coin settings must be in place before this tick, because the build that places the coin
    // runs in it.
    world.Tick(engine::FrameLoop::HeadlessFrameSeconds);  // the ramp builds itself
    ASSERT_TRUE(ramp->IsRampCreated);
    Coin* coin = ramp->PlacedCoins()[0].Get();
    coin->TriggerFromOutside();
    int frames = 0;
    float lastY = coin->transform().Position().y;
    // The cap of 100 frames ends the test if the coin never hides. After 26 frames the speed is 1
    // + 26 * 0.15 = 4.9, still below 5, and the 27th makes it 5.05. The coin rises in that last
    // frame too, before it hides.
    while (coin->gameObject().ActiveSelf() && frames < 100) {
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        ++frames;
        EXPECT_GT(coin->transform().Position().y, lastY);
        lastY = coin->transform().Position().y;
    }
    EXPECT_EQ(frames, 27);  // speed 1, +0.15 a frame, done once above 5
    // A reset has to undo both effects of the launch: the coin shows again, and its flag is
    // cleared.
    coin->ResetCoin();
    EXPECT_TRUE(coin->gameObject().ActiveSelf());
    EXPECT_FALSE(coin->haveIBeenTriggered);
}

}  // namespace
