// Moving platforms and the carrying zone in a bare level, with stand-in cars.
#include <functional>
#include <gtest/gtest.h>

#include "RideFixture.h"
#include "engine/scene/World.h"

namespace zonetest {
namespace {

using engine::Quaternion;
using engine::Vector3;

class Platforms : public RideFixture {};

// How a travel steps: each row sets a platform up, runs it in frames of 0.1 s
// and checks its statuses and poses.
TEST_F(Platforms, TheStatusStepsLoopSpinStopAndFollowOffsetsAndCustomTimes) {
    // `arrange` runs before any frame of the row and `check` after the last one, so a row
    // describes a whole run. The frame count times 0.1 s over the period gives the distance
    // travelled in status units.
    struct Row {
        const char* name;
        std::function<void(Ride&)> arrange;
        int frames;
        std::function<void(const Ride&)> check;
    };
    const Row rows[] = {
        {"ping-pong: an overshoot of 0.05 goes on at 0.95, reversed",
         [](Ride& r) {
             // Three frames are 0.3 s, which is 0.15 of the 2 s period. From 0.9 that reaches
             // 1.05, so the excess of 0.05 is reflected to 0.95 and the deck stands at 9.5 of its
             // 10 m.
             r.platform->IsLooping = r.platform->StartImmediately = true;
             r.platform->TimePeriod = 2;
             r.platform->Offset01 = 0.9f;
         },
         3,
         [](const Ride& r) {
             EXPECT_NEAR(r.platform->status01, 0.95f, 1e-4f);
             EXPECT_TRUE(r.platform->isReversing);
             EXPECT_NEAR(r.deck->LocalPosition().x, 9.5f, 1e-3f);
         }},
        {"from the beginning: the same overshoot goes on at 0.05, forward",
         [](Ride& r) {
             // The same 1.05 wraps to 0.05 here instead of being reflected, because the loop
             // restarts at the beginning.
             r.platform->IsLooping = r.platform->IsLoopingFromBeginning = r.platform->StartImmediately = true;
             r.platform->TimePeriod = 2;
             r.platform->Offset01 = 0.9f;
         },
         3,
         [](const Ride& r) {
             EXPECT_NEAR(r.platform->status01, 0.05f, 1e-4f);
             EXPECT_FALSE(r.platform->isReversing);
         }},
        {"no end marker: a quarter period turns the deck -90 degrees about z, and it spins on",
         [](Ride& r) {
             // Without an end marker the status drives a rotation: 0.5 s of 2 s is 0.25, and a
             // quarter of -360 degrees is -90.
             r.platform->EndTransform = nullptr;
             r.platform->IsLooping = r.platform->StartImmediately = true;
             r.platform->TimePeriod = 2;
         },
         5,
         [](const Ride& r) {
             EXPECT_TRUE(r.platform->isRotating);
             EXPECT_LT(AngleBetween(r.deck->LocalRotation(), Quaternion::Euler(0, 0, -90)), 0.1f);
             EXPECT_TRUE(r.platform->isAnimating);
         }},
        {"a spin about a given axis, past a full turn",
         [](Ride& r) {
             r.platform->EndTransform = nullptr;
             r.platform->IsLooping = r.platform->StartImmediately = true;
             // The given axis replaces z. After 1.3 s of a 1 s period the status has wrapped to
             // 0.3, and 0.3 of -360 degrees is -108.
             r.platform->RotatingAxis = {Vector3(0, 1, 0)};
             r.platform->TimePeriod = 1;
         },
         13,
         [](const Ride& r) {
             EXPECT_NEAR(r.platform->status01, 0.3f, 1e-4f);
             EXPECT_LT(AngleBetween(r.deck->LocalRotation(), Quaternion::Euler(0, -108, 0)), 0.1f);
         }},
        {"a single travel stops at its end pose",
         [](Ride& r) {
             // The travel needs 0.5 s and gets 0.8 s. Without looping the excess is dropped: the
             // status is exactly 1 and the animation is over.
             r.platform->StartImmediately = true;
             r.platform->TimePeriod = 0.5f;
         },
         8,
         [](const Ride& r) {
             EXPECT_FALSE(r.platform->isAnimating);
             EXPECT_EQ(r.platform->status01, 1.0f);
             EXPECT_NEAR(r.deck->LocalPosition().x, 10, 1e-4f);
         }},
        {"offsets: each platform from its own status",
         [](Ride& r) {
             // The single markers are cleared because a platform is described either by the pair
             // or by the arrays. The second slot has no end and so no distance to travel, yet its
             // status advances too.
             r.platform->StartTransform = nullptr;
             r.platform->EndTransform = nullptr;
             r.platform->StartTransformArray = {r.deck, r.end};
             r.platform->EndTransformArray = {r.end, nullptr};
             r.platform->OffsetArray = {0.25f, 0.5f};
             r.platform->StartImmediately = r.platform->IsLooping = true;
             r.platform->TimePeriod = 1;
         },
         1,
         [](const Ride& r) {
             // One frame adds 0.1 to each slot: 0.25 becomes 0.35 and 0.5 becomes 0.6. The
             // assertion comes first because the lines below index the status array.
             ASSERT_TRUE(r.platform->useStatusArray);
             EXPECT_NEAR(r.platform->status01Array[0], 0.35f, 1e-4f);
             EXPECT_NEAR(r.platform->status01Array[1], 0.6f, 1e-4f);
             EXPECT_NEAR(r.deck->LocalPosition().x, 3.5f, 1e-3f);
         }},
        {"custom times: each platform its own period and delay",
         [](Ride& r) {
             engine::GameObject* second = engine::GameObject::Create("Second");
             r.platform->StartTransform = nullptr;
             r.platform->EndTransform = nullptr;
             r.platform->StartTransformArray = {r.deck, &second->transform()};
             r.platform->EndTransformArray = {r.end, r.end};
             r.platform->TimePeriodArray = {1, 2};
             // A delay of 0.55 s falls between frames, so the slot first moves in the sixth frame,
             // at 0.6 s. Frames six to eleven are six steps of 0.05 at a period of 2 s, which
             // makes 0.3.
             r.platform->DelayedStartTimeArray = {0, 0.55f};
             r.platform->StartImmediately = true;
         },
         11,
         [](const Ride& r) {
             // The first slot has finished its 1 s period while the second still runs, so the end
             // of one slot must not stop the others.
             EXPECT_EQ(r.platform->status01Array[0], 1.0f);
             EXPECT_FALSE(r.platform->isAnimatingArray[0]);
             EXPECT_NEAR(r.platform->status01Array[1], 0.3f, 1e-4f) << "started after 0.6 s of running";
             EXPECT_TRUE(r.platform->isAnimatingArray[1]);
         }},
    };
    float x = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rides stand 100 m apart because those of earlier rows stay in the world while later rows
        // run.
        Ride r = MakeRide({x += 100, 0, 0}, {10, 0, 0});
        row.arrange(r);
        Frames(row.frames, 0.1);
        row.check(r);
    }
}

TEST_F(Platforms, EntriesWaitForTheStartAndTheDebounceAndSoundOnceBetweenInitialisations) {
    // The clips last 16 s, longer than this whole test, so a one-shot stays in the source's list
    // once started and counting the list counts every play so far.
    const auto start = LongClip(), end = LongClip(), moving = LongClip();
    Ride r = MakeRide({0, 0, 0}, {10, 0, 0});
    // A travel takes 0.2 s, about 12 frames, so each wait of 30 frames below leaves room for a
    // whole travel.
    r.platform->TimePeriod = 0.2f;
    r.platform->ReverseAfterExiting = true;
    r.platform->StartClip.Set(start);
    r.platform->EndClip.Set(end);
    r.platform->MovingClip.Set(moving);
    // The cars are kept 50 m and 60 m up, clear of the platform's trigger, so that only the calls
    // below count as entries and exits.
    StandInCar car = Car(true, {0, 50, 0});
    StandInCar other = Car(true, {0, 60, 0});
    engine::Collider& c = *car.parts[0]->GetComponent<engine::BoxCollider>();
    engine::Collider& o = *other.parts[0]->GetComponent<engine::BoxCollider>();
    level->gameState = GameState::NotStarted;
    Frames(1);

    // During the countdown: remembered, started by the run's start, silently.
    r.platform->OnTriggerEnter(c);
    Frames(10);
    EXPECT_FALSE(r.platform->isAnimating);
    Run();
    // Setting the state to Running is not enough to start the waiting platform; the level's start
    // event releases the remembered entry.
    level->OnGameStarted();
    EXPECT_TRUE(r.platform->isAnimating);
    EXPECT_EQ(Plays(r.platform->clipSource.Get(), start), 0);
    EXPECT_FALSE(r.platform->loopSource->isPlaying());
    Frames(30);
    r.platform->OnTriggerExit(c);
    Frames(30);
    // The exit came 0.5 s after the run's start, and the way back is already complete after
    // another 0.5 s. The start given by the run therefore did not hold this exit back for a full
    // second.
    ASSERT_EQ(r.platform->status01, 0.0f);
    // Kept as a baseline, so that the later check counts just the end sounds made after the reset.
    const int endsBefore = Plays(r.platform->clipSource.Get(), end);

    // An accepted start, then the car leaves 0.3 s after it: the reverse waits for 1 s after the start.
    r.platform->ResetToStart();
    // 70 frames are about 1.17 s, past the one-second wait, so the next entry is accepted at once.
    Frames(70);
    r.platform->OnTriggerEnter(c);
    const double started = engine::Time::GameTime();
    EXPECT_EQ(Plays(r.platform->clipSource.Get(), start), 1);
    EXPECT_TRUE(r.platform->loopSource->isPlaying());
    r.platform->OnTriggerEnter(o);  // a second car while the first is in: ignored
    EXPECT_FALSE(r.platform->delayedEnter);
    // 18 frames are 0.3 s: the 0.2 s travel is over and its moving sound has stopped, but the
    // second since the start is not.
    Frames(18);
    EXPECT_FALSE(r.platform->loopSource->isPlaying()) << "arrived";
    r.platform->OnTriggerExit(c);
    EXPECT_TRUE(r.platform->delayedExit);
    double reversedAt = 0;
    // Steps frame by frame to catch the moment of reversal. The limit of 90 frames ends the loop
    // if it never comes, and `reversedAt` then stays 0 and fails the check below.
    for (int i = 0; i < 90 && reversedAt == 0; ++i) {
        Frames(1);
        if (r.platform->isReversing) reversedAt = engine::Time::GameTime();
    }
    // The tolerance is one and a half frames, since a wait can end only on a frame.
    EXPECT_NEAR(reversedAt - started, 1.0, 1.5 / 60);
    Frames(30);
    ASSERT_EQ(r.platform->status01, 0.0f);

    // Entered again: it travels, without a second start or end sound.
    r.platform->OnTriggerEnter(c);
    EXPECT_TRUE(r.platform->isAnimating);
    Frames(30);
    EXPECT_EQ(r.platform->status01, 1.0f);
    EXPECT_EQ(Plays(r.platform->clipSource.Get(), start), 1);
    // The single added end sound belongs to the first arrival after the reset. Neither the return
    // to the start nor this second arrival adds another.
    EXPECT_EQ(Plays(r.platform->clipSource.Get(), end), endsBefore + 1);

    // An entry 0.5 s after the last accepted start moves 1 s after that start.
    Frames(70);
    // The reset puts the status back to 0 and allows the start again, although the car never left
    // through an exit.
    r.platform->ResetToStart();
    r.platform->OnTriggerEnter(c);
    const double accepted = engine::Time::GameTime();
    Frames(6);
    // This second reset clears the travel that had begun, so a status above 0 in the loop below
    // can come only from the delayed entry. It does not clear the time of the accepted start: 6
    // and 24 frames later the entry is still only 0.5 s after it.
    r.platform->ResetToStart();
    Frames(24);
    r.platform->OnTriggerEnter(c);
    EXPECT_TRUE(r.platform->delayedEnter);
    double movedAt = 0;
    for (int i = 0; i < 90 && movedAt == 0; ++i) {
        Frames(1);
        if (r.platform->status01 > 0) movedAt = engine::Time::GameTime();
    }
    EXPECT_NEAR(movedAt - accepted, 1.0, 1.5 / 60);
}

TEST_F(Platforms, AParentedCarRidesWithItsBodyInStepAndIsLetGoSevenMetresAway) {
    Ride r = MakeRide({0, 0, 0}, {10, 0, 0}, true, true);
    StandInCar car = RootedCar(true, {0, 4, 0});  // above the zone's trigger: no contact of its own
    engine::Transform& root = car.car->RootObject();
    engine::Collider& c = *car.parts[0]->GetComponent<engine::BoxCollider>();
    bool parented = false;
    // The flag is changed by the level's event alone, so it shows that both the carrying and the
    // release are announced.
    auto listening = level->OnPlayerCarParentedStatusChanged.Add([&parented](bool on) { parented = on; });
    Frames(1);
    r.zone->OnTriggerEnter(c);
    // The car's root object is what gets parented, not the car itself, so the car keeps its place
    // under its root.
    ASSERT_EQ(root.Parent(), &r.zone->transform());
    EXPECT_TRUE(car.car->isParentOverrided);
    EXPECT_TRUE(parented);

    // The deck is moved by hand, without the platform, to test the zone's carrying on its own.
    r.deck->SetLocalPosition({3, 0, 0});
    Frames(3);
    EXPECT_NEAR(car.car->transform().Position().x, 3, 1e-3f);
    EXPECT_NEAR(car.body->Position().x, 3, 1e-3f) << "the body moved with its parent";
    EXPECT_EQ(r.zone->InsideCar.Get(), car.car);

    // Driven off without a trigger exit: let go once no zone collider is within 7 m.
    Teleport(car, 10);
    Frames(3);
    EXPECT_TRUE(r.zone->IsCarInside()) << "its box 5.8 m away";
    Teleport(car, 20);
    Frames(3);
    EXPECT_FALSE(r.zone->IsCarInside());
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_FALSE(car.car->isParentOverrided);
    EXPECT_FALSE(parented);
    r.zone->OnTriggerEnter(c);
    EXPECT_FALSE(r.zone->IsCarInside()) << "re-entry within 1 s";
    // 65 frames are about 1.08 s, enough to end the one-second block.
    Frames(65);
    // The car is still at x = 20, beyond the 7 m limit, and no frame runs before the checks below,
    // since a frame would let it go again.
    r.zone->OnTriggerEnter(c);
    EXPECT_TRUE(r.zone->IsCarInside());
    // A trigger exit lets the car go and the zone forgets it: a later release touches nothing.
    r.zone->OnTriggerExit(c);
    EXPECT_FALSE(r.zone->IsCarInside());
    EXPECT_FALSE(car.car->isParentOverrided);
    // Puts the root back under the zone by hand. ForceUnparent must act on the car the zone
    // remembers, not on whatever is its child.
    root.SetParent(&r.zone->transform());
    r.zone->ForceUnparent();
    EXPECT_EQ(root.Parent(), &r.zone->transform()) << "not its car any more";
}

TEST_F(Platforms, AFollowingZoneMovesTheCarByItsOwnDisplacement) {
    Ride r = MakeRide({0, 0, 0}, {10, 0, 0}, true, true);
    // In this mode the zone adds its own movement to the car's body and leaves the hierarchy
    // alone, which is why a car without a root serves here.
    r.zone->UseNewImplementation = true;
    StandInCar car = Car(true, {0, 4, 0});
    engine::Collider& c = *car.parts[0]->GetComponent<engine::BoxCollider>();
    Frames(61);  // no entry counts in the first second after the last (none: the game's start)
    r.zone->OnTriggerEnter(c);
    for (int i = 1; i <= 10; ++i) {
        // Ten steps end at (2, 1), so a car that started at (0, 4) should arrive at (2, 5).
        r.deck->SetLocalPosition({0.2f * static_cast<float>(i), 0.1f * static_cast<float>(i), 0});
        Frames(1);
    }
    // Extra frames let the last displacement reach the body, because physics steps and frames do
    // not coincide.
    Frames(3);
    EXPECT_NEAR(car.body->Position().x, 2, 0.01f);
    EXPECT_NEAR(car.body->Position().y, 5, 0.01f);
    EXPECT_EQ(car.car->transform().Parent(), nullptr) << "never parented";
    r.zone->OnTriggerExit(c);
    // A jump of 3 m after the exit must leave the car at x = 2: the zone's movement counts only
    // while it holds the car.
    r.deck->SetLocalPosition({5, 0, 0});
    Frames(2);
    EXPECT_NEAR(car.body->Position().x, 2, 0.01f);
    r.zone->OnTriggerEnter(c);
    EXPECT_FALSE(r.zone->IsCarInside()) << "within 1 s of the exit";
}

// At the end of a forward travel the carried car is pushed once and let go a
// frame later; per-slot platforms that rest at their end do not push again.
TEST_F(Platforms, TheEndOfATravelPushesTheCarriedCarOnceAndLetsItGoAFrameLater) {
    for (const bool perSlot : {false, true}) {
        SCOPED_TRACE(perSlot ? "per-slot" : "single");
        // The lift travels straight up and the push points along x, so sideways speed can come
        // from the push alone. The second ride stands 200 m away from the first.
        Ride r = MakeRide({perSlot ? 200.0f : 0.0f, 0, 0}, {0, 5, 0}, true, true);
        engine::GameObject* dir = engine::GameObject::Create("Push");
        dir->transform().SetEulerAngles({0, 90, 0});  // forward is +x
        r.platform->TimePeriod = 0.25f;
        if (perSlot) {
            r.platform->StartTransform = r.platform->EndTransform = nullptr;
            r.platform->StartTransformArray = {r.deck};
            r.platform->EndTransformArray = {r.end};
            r.platform->ForceDirectionTransformArray = {&dir->transform()};
            r.platform->ForceAfterFinishArray = {50};
            // An offset of 0 leaves the starting point where it is. With the arrays filled, the
            // loop below has to watch the slot's own animation flag.
            r.platform->OffsetArray = {0};
        } else {
            r.platform->ForceDirectionTransform = &dir->transform();
            // The speed is checked at the end as a count of pushes: a second push would make it 2
            // m/s.
            r.platform->ForceAfterFinish = 50;  // 1 m/s in one step
        }
        StandInCar car = RootedCar(true, r.deck->Position() + Vector3(0, 4, 0));
        engine::Collider& c = *car.parts[0]->GetComponent<engine::BoxCollider>();
        Run();
        Frames(1);
        r.zone->OnTriggerEnter(c);
        // Starts the travel without an entry into the platform's trigger, so the car has entered
        // only the carrying zone.
        r.platform->TriggerManually();
        bool arrived = false;
        for (int i = 0; i < 60 && !arrived; ++i) {
            Frames(1);
            arrived = perSlot ? !r.platform->isAnimatingArray[0] : !r.platform->isAnimating;
        }
        ASSERT_TRUE(arrived);
        // The release must follow the push by a frame. A zone that let go at once would already be
        // empty here.
        EXPECT_TRUE(r.zone->IsCarInside()) << "still carried in the frame of the push";
        Frames(1);
        EXPECT_FALSE(r.zone->IsCarInside());
        // Three frames are 0.05 s, enough for at least one 0.02 s physics step to turn the force
        // into speed.
        Frames(3);
        EXPECT_NEAR(car.body->Velocity().x, 1.0f, 1e-3f);
        // Back on the resting platform later: carried, not pushed again.
        Frames(70);
        r.zone->OnTriggerEnter(c);
        Frames(30);
        EXPECT_TRUE(r.zone->IsCarInside());
        EXPECT_NEAR(car.body->Velocity().x, 1.0f, 1e-3f);
        // The car is removed before the next round, which brings its own, and the frame after it
        // lets the removal take effect.
        world.Destroy(&car.car->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace zonetest
