// What every listening level object shares: its state after a checkpoint
// revive (one, and a second right after), and that a level's objects stop
// listening when the level goes, so that the next level never calls them.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ZoneFixture.h"
#include "level/Coin.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"

namespace zonetest {
namespace {

using engine::Vector3;

class LevelObjectContract : public ZoneFixture {
public:
    // for the rows of the revive table
    using ZoneFixture::Car;
    using ZoneFixture::Frames;
    using ZoneFixture::level;
    using ZoneFixture::MakeZone;
};

/// One row per type: put an object of it in the state a run leaves, then
/// check the state a revive gives. Later types add their rows here.
struct ReviveRow {
    const char* type;
    std::function<std::function<void()>(LevelObjectContract&)> arrange;  // returns the check
};

TEST_F(LevelObjectContract, EachTypeReturnsToItsReviveStateAfterOneReviveAndASecondAtOnce) {
    auto& self = *this;
    const std::vector<ReviveRow> rows = {
        {"AddForce: no one inside, the car may be pushed again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<AddForce>({0, 0, 0});
             zone->direction = &zone->transform();
             t.Frames(1);
             zone->isPlayerInside = zone->hasGivenForce = true;
             return [zone] {
                 EXPECT_FALSE(zone->isPlayerInside);
                 EXPECT_FALSE(zone->hasGivenForce);
             };
         }},
        {"SlowDownZone: nothing inside, may act again",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowDownZone>({100, 0, 0});
             zone->CanActivateOnlyOncePerCP = true;
             auto car = t.Car(true, {100, 0, 0});
             car.body->SetVelocity({10, 0, 0});
             t.Frames(3);
             EXPECT_TRUE(zone->activatedThisCp);
             return [zone, c = car.car] {
                 EXPECT_FALSE(zone->activatedThisCp);
                 EXPECT_FALSE(zone->IsInside(c));
             };
         }},
        {"SlowMaxSpeedZone: the cap released, no colliders counted",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowMaxSpeedZone>({200, 0, 0});
             auto car = t.Car(false, {200, 0, 0});
             t.Frames(3);
             EXPECT_TRUE(car.car->isMaxSpeedOverrided);
             return [zone, c = car.car] {
                 EXPECT_FALSE(c->isMaxSpeedOverrided);
                 EXPECT_EQ(zone->CollidersInside(c), 0);
             };
         }},
        {"SlowTimeZone: flags cleared, normal time",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<SlowTimeZone>({300, 0, 0});
             t.Car(true, {300, 0, 0});
             t.Frames(60);
             EXPECT_LT(engine::Time::TimeScale(), 0.6f);
             return [zone] {
                 EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
                 EXPECT_FALSE(zone->isInside || zone->isChanging || zone->isPaused);
             };
         }},
        {"QuickTransformPosition: the moved object stays",
         [](LevelObjectContract& t) -> std::function<void()> {
             auto* zone = t.MakeZone<QuickTransformPosition>({400, 0, 0});
             engine::GameObject* moved = engine::GameObject::Create("Moved");
             engine::GameObject* spot = engine::GameObject::Create("Spot");
             spot->transform().SetPosition({400, 30, 5});
             zone->objectToMove = moved;
             zone->newPositionObject = spot;
             t.Car(true, {400, 0, 0});
             t.Frames(3);
             EXPECT_EQ(moved->transform().Position(), Vector3(400, 30, 5));
             return [moved] { EXPECT_EQ(moved->transform().Position(), Vector3(400, 30, 5)); };
         }},
        {"Coin: a collected coin stays collected",
         [](LevelObjectContract& t) -> std::function<void()> {
             engine::GameObject* o = engine::GameObject::Create("Coin");
             o->transform().SetPosition({500, 0, 0});
             o->AddComponent<engine::BoxCollider>()->isTrigger = true;
             Coin* coin = o->AddComponent<Coin>();
             t.Car(true, {500, 0, 0});
             t.Frames(3);
             EXPECT_TRUE(coin->haveIBeenTriggered);
             return [coin, &t] {
                 EXPECT_TRUE(coin->haveIBeenTriggered);
                 EXPECT_EQ(t.level->CoinsCollected, 1);
             };
         }},
    };
    std::vector<std::function<void()>> checks;
    for (const ReviveRow& row : rows) checks.push_back(row.arrange(self));
    for (int revives = 1; revives <= 2; ++revives) {
        level->OnBeforeCheckpointActivated();
        level->OnCheckpointActivated();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i].type) + ", revive " + std::to_string(revives));
            checks[i]();
        }
    }
}

TEST_F(LevelObjectContract, ALevelThatGoesLeavesNoListenerBehindForTheNext) {
    const auto listeners = [this] {
        return level->OnCheckpointActivated.ListenerCount() + level->OnPlayerCarSet.ListenerCount() +
               level->OnGameReseted.ListenerCount() + level->OnGameAborted.ListenerCount();
    };
    const std::size_t before = listeners();
    const auto makeLevel = [this] {
        engine::GameObject* root = engine::GameObject::Create("Level");
        const auto under = [root](engine::Component* c) { c->transform().SetParent(&root->transform(), true); };
        under(MakeZone<AddForce>({0, 0, 0}));
        under(MakeZone<SlowDownZone>({10, 0, 0}));
        under(MakeZone<SlowMaxSpeedZone>({20, 0, 0}));
        under(MakeZone<SlowTimeZone>({30, 0, 0}));
        under(MakeZone<QuickTransformPosition>({40, 0, 0}));
        engine::GameObject* wind = engine::GameObject::Create("Wind");
        wind->transform().SetParent(&root->transform(), false);
        wind->AddComponent<AddConstantForce>()->ConstantForce = {1, 0, 0};
        return root;
    };
    engine::GameObject* first = makeLevel();
    Frames(1);
    const std::size_t withLevel = listeners();
    EXPECT_EQ(withLevel - before, 8u) << "each listening object subscribed on its first frame, once";
    Frames(5);
    EXPECT_EQ(listeners(), withLevel);

    world.Destroy(first);
    Frames(1);
    EXPECT_EQ(listeners(), before);
    // A handler of the gone slow-motion zone would put the clock back to 1.
    engine::Time::SetTimeScale(0.3f);
    level->OnCheckpointActivated();
    level->OnGameReseted();
    level->OnGameAborted();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);

    makeLevel();
    Frames(1);
    EXPECT_EQ(listeners(), withLevel);
    level->OnCheckpointActivated();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the new level's zone listens";
}

}  // namespace
}  // namespace zonetest
