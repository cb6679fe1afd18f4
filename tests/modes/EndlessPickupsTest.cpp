// Fuel and coins of the endless road: the tank that empties once the car has
// moved, the cans that show themselves by the fuel left, and the coin that
// counts once.
#include <gtest/gtest.h>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessGasManager.h"
#include "modes/endless/EndlessGasPickUp.h"
#include "modes/endless/NewEndlessCoin.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

// Works without the endless level: the fuel manager stands on an object of its own. The fixed seed
// makes the random choices of the cans repeat from run to run, which keeps the share checks below
// stable. Physics is on for the coin that is really driven through.
class EndlessPickupsTest : public EndlessFixture {
protected:
    EndlessPickupsTest() : EndlessFixture(test_support::TestSession{.physics = true, .seed = 99}) {
        gas = engine::GameObject::Create("Fuel")->AddComponent<EndlessGasManager>();
    }
    // The active state is set before the component is added, so a hard variant made inactive
    // doesn't wake until its can hands over to it.
    EndlessGasPickUp* Can(const Vector3& at, bool active = true) {
        engine::GameObject* o = engine::GameObject::Create("Can");
        o->transform().SetPosition(at);
        o->SetActive(active);
        return o->AddComponent<EndlessGasPickUp>();
    }
    /// Shares of `n` cans that stay shown, and of those that handed over to their hard variant.
    std::pair<double, double> Decide(float fuel, int n, bool withHardVariants) {
        int shown = 0, handedOver = 0;
        for (int i = 0; i < n; ++i) {
            EndlessGasPickUp* can = Can({0, 0, 0});
            EndlessGasPickUp* hard = withHardVariants ? Can({0, 5, 0}, false) : nullptr;
            can->hardGasPickUp = hard;
            // Fuel is set just before the decision and SetNewPickUp is called directly, so no car
            // and no distance play a part here.
            gas->SetGasCurrent(fuel);
            gas->SetNewPickUp(*can);
            shown += can->gameObject().ActiveSelf() ? 1 : 0;
            handedOver += hard && hard->gameObject().ActiveSelf() ? 1 : 0;
            // Cleared away every round, so hundreds of decided cans don't pile up in the world.
            world->Destroy(&can->gameObject());
            if (hard) world->Destroy(&hard->gameObject());
        }
        return {static_cast<double>(shown) / n, static_cast<double>(handedOver) / n};
    }

    EndlessGasManager* gas = nullptr;
};

// Makes OnTriggerEnter public, so a test can deliver a second touch by hand.
struct TestCoin final : NewEndlessCoin {
    using NewEndlessCoin::OnTriggerEnter;
};

TEST_F(EndlessPickupsTest, ACanShowsItselfByTheFuelLeft) {
    Frames(1);
    EXPECT_EQ(Decide(80, 50, false).first, 0.0) << "above three quarters every can hides";
    EXPECT_EQ(Decide(20, 50, false).first, 1.0) << "at a quarter or less every can shows";
    EXPECT_EQ(Decide(25, 50, false).first, 1.0);
    // One in three of 600 is 200 cans. The bounds allow 162 to 240, wide enough for the scatter of
    // a random draw.
    const double atHalf = Decide(50, 600, false).first;
    EXPECT_GT(atHalf, 0.27) << "about one in three";
    EXPECT_LT(atHalf, 0.40);
    // A can that stays hands over to its hard variant about half the time.
    const auto [shown, handedOver] = Decide(20, 600, true);
    // The two shares add up to one: a can either stays or has its hard variant in its place.
    EXPECT_NEAR(shown + handedOver, 1.0, 1e-9);
    EXPECT_GT(handedOver, 0.42);
    EXPECT_LT(handedOver, 0.58);
}

TEST_F(EndlessPickupsTest, ACanDecidesWhenTheCarIsFirstWithin100OfItAndAHardVariantThenDecidesItself) {
    Frames(1);
    CarController* car = StandIn({0, 1, 0});
    Frames(1);
    std::vector<std::pair<EndlessGasPickUp*, EndlessGasPickUp*>> cans;
    for (int i = 0; i < 40; ++i) {
        EndlessGasPickUp* can = Can({150, 1, 0});
        can->hardGasPickUp = Can({150, 5, 0}, false);
        cans.emplace_back(can, can->hardGasPickUp.Get());
    }
    // At 20 every can shows, so the only chance left is whether it hands over to its hard variant.
    gas->SetGasCurrent(20);
    Frames(2);
    for (const auto& [can, hard] : cans) EXPECT_FALSE(can->onlyOnce) << "150 ahead: not yet";
    // Now 90 away from the cans, inside the 100 at which they decide.
    car->transform().SetPosition({60, 1, 0});
    // More than one frame is needed: a hard variant is switched on by its can's decision and makes
    // its own afterwards.
    Frames(3);
    int handedOver = 0;
    for (const auto& [can, hard] : cans) {
        EXPECT_TRUE(can->onlyOnce);
        if (!hard->gameObject().ActiveSelf()) continue;
        ++handedOver;
        EXPECT_FALSE(can->gameObject().ActiveSelf());
        EXPECT_TRUE(hard->onlyOnce) << "the hard variant decided on its own first frame";
    }
    // Both outcomes must occur. With about even odds, 40 cans all choosing alike is practically
    // impossible.
    EXPECT_GT(handedOver, 0);
    EXPECT_LT(handedOver, 40);
}

TEST_F(EndlessPickupsTest, ACanAddsAQuarterTankUpToAFullOne) {
    Frames(1);
    StandIn({0, 1, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(gas->gasCurrent(), 100);
    EXPECT_FLOAT_EQ(gas->quaterTank, 25);
    gas->SetGasCurrent(90);
    // 90 and a quarter tank of 25 would make 115, so the cap at 100 applies.
    gas->AddGas(1);
    EXPECT_FLOAT_EQ(gas->gasCurrent(), 100);
    gas->SetGasCurrent(40);
    // The argument counts quarter tanks: 40 + 2 * 25 = 90.
    gas->AddGas(2);
    EXPECT_FLOAT_EQ(gas->gasCurrent(), 90);
    EXPECT_EQ(gas->gasAmountPrecent(), 90);
}

TEST_F(EndlessPickupsTest, AFullTankLasts100SecondsOnceTheCarHasLeftItsSpot) {
    Frames(1);
    CarController* car = StandIn({0, 1, 0});
    Frames(1);
    // Rocking within a unit of the spot burns nothing.
    car->transform().SetPosition({0.9f, 1, 0});
    Seconds(10);
    EXPECT_FLOAT_EQ(gas->gasCurrent(), 100);
    // More than one unit from the spot, so burning starts and goes on although the car then stands
    // still. At one unit a second, 99.9 s leave 0.1, which the next 0.15 s use up.
    car->transform().SetPosition({1.5f, 1, 0});
    Seconds(99.9);
    EXPECT_TRUE(car->IsAlive);
    EXPECT_NEAR(gas->gasCurrent(), 0.1f, 0.02f);
    Seconds(0.15);
    EXPECT_FALSE(car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::KillZoned);
    const float left = gas->gasCurrent();
    Seconds(1);
    EXPECT_FLOAT_EQ(gas->gasCurrent(), left) << "a dead car burns no more";
    // A new car has a full tank again.
    StandIn({400, 1, 0});
    // Read without a frame in between, so the tank has to be refilled as soon as the new car is
    // there.
    EXPECT_FLOAT_EQ(gas->gasCurrent(), 100);
}

TEST_F(EndlessPickupsTest, ACoinCountsOnceRisesForASecondAndHides) {
    CarController* car = StandInWithBody({0, 0, 0});
    engine::GameObject* o = engine::GameObject::Create("Coin");
    o->transform().SetPosition({10, 0, 0});
    o->AddComponent<engine::SphereCollider>()->isTrigger = true;
    auto* coin = o->AddComponent<TestCoin>();
    coin->yAngle = 3;
    Frames(1);
    // Drives one unit a frame and stops at the touch, so the height noted below is from the start
    // of the rise.
    for (int i = 1; i <= 12 && !coin->haveIBeenTriggered; ++i) {
        MoveCar(car, {1.0f * i, 0, 0});
        Frames(1);
    }
    ASSERT_TRUE(coin->haveIBeenTriggered) << "the car drove through it";
    EXPECT_EQ(level->CoinsCollected, 1);
    // A second touch while it rises counts nothing.
    coin->OnTriggerEnter(*car->carCapsuleCollider.Get());
    EXPECT_EQ(level->CoinsCollected, 1);
    const float y = o->transform().Position().y;
    Seconds(0.5);
    // Half a second is 30 frames, so about 30 units of rise. The check asks for 20 to leave some
    // slack.
    EXPECT_GT(o->transform().Position().y, y + 20) << "one unit a frame";
    Seconds(0.55);
    EXPECT_TRUE(coin->collected);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(EndlessPickupsTest, APassedCoinHidesOnceTheCarIs100AwayUnlessItBelongsToAHandMadePiece) {
    CarController* car = StandIn({0, 0, 0});
    std::vector<NewEndlessCoin*> coins;
    // Index 0 becomes the ordinary coin and index 1 the hand-made piece's, at the same place.
    for (bool handmade : {false, true}) {
        engine::GameObject* o = engine::GameObject::Create("Coin");
        o->transform().SetPosition({10, 5, 0});
        coins.push_back(o->AddComponent<NewEndlessCoin>());
        coins.back()->handcraftedPiece = handmade;
    }
    Frames(1);
    // 99 past the coin at x 10: passed, but still within the 100. At 111 the distance is 101.
    car->transform().SetPosition({109, 0, 0});
    Frames(1);
    EXPECT_TRUE(coins[0]->passedBy);
    EXPECT_FALSE(coins[0]->collected);
    car->transform().SetPosition({111, 0, 0});
    Frames(1);
    EXPECT_TRUE(coins[0]->collected);
    EXPECT_FALSE(coins[0]->gameObject().ActiveSelf());
    EXPECT_TRUE(coins[1]->gameObject().ActiveSelf()) << "a hand-made piece's coin stays";
    EXPECT_EQ(level->CoinsCollected, 0);
}

}  // namespace
