// A coin counts once for the player's car and never for others, and its
// pickup rise is counted in frames, whatever their length.
#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "engine/physics/SphereCollider.h"
#include "level/Coin.h"

namespace zonetest {
namespace {

class CoinTest : public ZoneFixture {
protected:
    Coin* MakeCoin(engine::Vector3 at) {
        engine::GameObject* o = engine::GameObject::Create("Coin");
        o->transform().SetPosition(at);
        auto* sphere = o->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.8f;
        return o->AddComponent<Coin>();
    }
};

TEST_F(CoinTest, OnlyThePlayersCarCollectsAndItsManyCollidersCountOnce) {
    Coin* taken = MakeCoin({0, 0, 0});
    Coin* passed = MakeCoin({0, 0, 10});
    StandInCar player = Car(true, {-10, 0, 0}, 3);
    StandInCar opponent = Car(false, {-10, 0, 10}, 3);
    // Each car drives through its coin with all its colliders.
    player.body->SetVelocity({20, 0, 0});
    opponent.body->SetVelocity({20, 0, 0});
    Frames(90);
    ASSERT_GT(player.body->Position().x, 5);
    EXPECT_EQ(level->CoinsCollected, 1);
    EXPECT_TRUE(taken->haveIBeenTriggered);
    EXPECT_FALSE(passed->haveIBeenTriggered);
    EXPECT_TRUE(passed->gameObject().ActiveSelf());
}

TEST_F(CoinTest, AFlipCoinCountsNothing) {
    Coin* coin = MakeCoin({0, 0, 0});
    Frames(1);
    coin->TriggerFromOutside();
    Frames(40);
    EXPECT_EQ(level->CoinsCollected, 0);
    EXPECT_FALSE(coin->gameObject().ActiveSelf());
}

TEST_F(CoinTest, ThePickupRiseTakesTwentySevenFramesAtAnyFrameRate) {
    for (const double frame : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(frame);
        Coin* coin = MakeCoin({0, 0, 0});
        StandInCar player = Car(true, {0, 0, 0});
        // The first physics step meets the coin; that frame's update already rises.
        for (int i = 0; i < 3 && !coin->haveIBeenTriggered; ++i) world.Tick(frame);
        ASSERT_TRUE(coin->haveIBeenTriggered);
        int frames = 1;
        while (coin->gameObject().ActiveSelf() && frames < 100) {
            world.Tick(frame);
            ++frames;
        }
        EXPECT_EQ(frames, 27);
        world.Destroy(&player.car->gameObject());
        world.Destroy(&coin->gameObject());
        world.Tick(frame);
    }
}

}  // namespace
}  // namespace zonetest
