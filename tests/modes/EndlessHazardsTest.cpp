// The endless road's hazards and jumps: the death box under the road, the
// flame rings on a flight, and the generated jump of a hand-made part.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/FailReason.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Template.h"
#include "level/LevelMetaData.h"
#include "modes/EndlessFixture.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessJump.h"
#include "modes/endless/FlameWheel.h"

namespace {

using endlesstest::EndlessFixture;
using engine::Vector3;

class EndlessHazardsTest : public EndlessFixture {
protected:
    EndlessHazardsTest() {
        // The level is the endless one: ring passes count.
        engine::GameObject::Create("Level")->AddComponent<LevelMetaData>()->Name = "Endless";
    }
    engine::GameObject* Make(const std::string& path, const Vector3& at) {
        std::string error;
        std::shared_ptr<engine::Template> made = session.Assets()->Load<engine::Template>(path, error);
        EXPECT_TRUE(made) << error;
        templates_.push_back(made);
        return made ? world->Instantiate(*made, at, engine::Quaternion::identity()) : nullptr;
    }

private:
    std::vector<std::shared_ptr<engine::Template>> templates_;
};

TEST_F(EndlessHazardsTest, TheDeathBoxTakesOneFloorEntryAFrameAndOnlyWhileTheCarIsAboveIt) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandIn({30, 0, 0});
    Frames(1);
    box->AddToQueue(0, 0, false);
    box->AddToQueue(10, -10, false);
    box->AddToQueue(20, -20, false);
    for (float floor : {-50.0f, -60.0f, -70.0f}) {
        Frames(1);
        EXPECT_FLOAT_EQ(box->yPosition, floor);
        EXPECT_FLOAT_EQ(box->transform().Position().y, floor);
        EXPECT_FLOAT_EQ(box->transform().Position().x, 30) << "it follows the car";
    }
    EXPECT_TRUE(box->positions.Empty());
    // A car already 50 below the next entry keeps the box where it is.
    box->AddToQueue(40, -20, false);
    MoveCar(car, {50, -70, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(box->yPosition, -70);
    EXPECT_EQ(box->positions.Size(), 1u);
    MoveCar(car, {50, -69.9f, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(box->yPosition, -70);
    EXPECT_TRUE(box->positions.Empty());
}

TEST_F(EndlessHazardsTest, ACinematicEntryAtTheHeadDisarmsTheBoxUntilItIsTaken) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandIn({0, 0, 0});
    Frames(1);
    box->AddToQueue(-10, 0, false);
    box->AddToQueue(30, -2000, true);
    box->AddToQueue(60, 0, false);
    Frames(1);
    EXPECT_TRUE(box->IsArmed());
    Frames(1);
    EXPECT_FALSE(box->IsArmed()) << "the cinematic entry is next";
    // The box is where the car was: the entry is taken once the box has come past it.
    MoveCar(car, {35, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(box->yPosition, -2050);
    EXPECT_FALSE(box->IsArmed());
    Frames(1);
    EXPECT_TRUE(box->IsArmed());
}

TEST_F(EndlessHazardsTest, TouchingTheBoxEndsTheCarsLifeOnceWithKillZoned) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandInWithBody({0, 5, 0});
    Frames(1);
    box->AddToQueue(-10, 0, false);
    Frames(2);
    ASSERT_FLOAT_EQ(box->yPosition, -50);
    // Something else falling in changes nothing.
    engine::GameObject* other = engine::GameObject::Create("Crate");
    other->transform().SetPosition({0, -50, 0});
    other->AddComponent<engine::Rigidbody>()->isKinematic = true;
    other->AddComponent<engine::BoxCollider>();
    Frames(3);
    EXPECT_FALSE(box->Once);
    EXPECT_TRUE(car->IsAlive);
    MoveCar(car, {0, -49, 0});
    Frames(3);
    EXPECT_TRUE(box->Once);
    EXPECT_FALSE(car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::KillZoned);
}

// The road restarts near the origin behind a biome change: the entries queued after that
// lie there, far "behind" the car still on the old road.
TEST_F(EndlessHazardsTest, AfterARoadRestartTheBoxKeepsTheNewRoadsFloorForTheCarMovedThere) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandInWithBody({5000, 0, 0});
    Frames(1);
    box->AddToQueue(4990, 0, false);
    box->AddToQueue(5100, -12 - EndlessDeathBox::CinematicDepth, true);  // the biome-change piece
    box->backToOrigo = true;
    for (float x = 260; x < 400; x += 4) box->AddToQueue(x, 0, false);
    Frames(2);
    ASSERT_FLOAT_EQ(box->yPosition, -50);
    // A revive on the change piece, still on the old road: only the old road's entries go.
    box->UpdatePlanksAndDeathBox(5030);
    ASSERT_FALSE(box->positions.Empty());
    EXPECT_FLOAT_EQ(box->positions.Front().Position.x, 5100);
    EXPECT_EQ(box->positions.Size(), 36u) << "the restarted road's entries stay";
    // Past the piece's marker, then moved back with the piece near the origin.
    MoveCar(car, {5110, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(box->yPosition, -2062);
    MoveCar(car, {130, 0, 0});
    Frames(2);
    EXPECT_FALSE(box->backToOrigo);
    EXPECT_FLOAT_EQ(box->yPosition, -50) << "the restarted road's floor, not the piece's deep one";
    // Falling off there ends the life within a few seconds, not some 2000 units down.
    for (int frame = 0; frame < 240 && car->IsAlive; ++frame) {
        MoveCar(car, {130, -0.5f * 9.81f * (frame / 60.0f) * (frame / 60.0f), 0});
        Frames(1);
    }
    EXPECT_FALSE(car->IsAlive);
    EXPECT_EQ(level->failReason, FailReason::KillZoned);
    EXPECT_GT(car->transform().Position().y, -60);
}

// Over a cinematic piece, or the gap before it, the box is off or deep below; a car that
// is 50 below the piece's marker has left it for good all the same.
TEST_F(EndlessHazardsTest, ACarFarBelowACinematicPieceIsLostWhetherItsEntryIsNextOrTaken) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandIn({0, 0, 0});
    Frames(1);
    box->AddToQueue(-10, 0, false);
    box->AddToQueue(100, -12 - EndlessDeathBox::CinematicDepth, true);
    box->AddToQueue(300, 0, false);
    Frames(2);
    ASSERT_FALSE(box->IsArmed()) << "the piece's entry is next";
    struct Case {
        float x;  ///< before the marker (in the gap), or past it (the deep floor taken)
        const char* what;
    };
    for (const Case c : {Case{5, "in the gap before the piece"}, Case{150, "past the piece's marker"}}) {
        car->IsAlive = true;
        box->Once = false;
        MoveCar(car, {c.x, -61, 0});
        Frames(3);
        EXPECT_TRUE(car->IsAlive) << c.what << ": still within reach of the piece";
        MoveCar(car, {c.x, -63, 0});
        Frames(1);
        EXPECT_FALSE(car->IsAlive) << c.what;
        EXPECT_TRUE(box->Once) << c.what;
    }
    EXPECT_FLOAT_EQ(box->yPosition, -2062) << "the deep floor was taken on the way";
}

// A new life may put the car further on than the box's next entries, and lower (the road
// goes down): those entries can never be taken, and must not hold up the ones under the car.
TEST_F(EndlessHazardsTest, EntriesLeftBehindACarPutFurtherOnAndLowerAreDroppedNotTaken) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    CarController* car = StandInWithBody({0, 0, 0});
    Frames(1);
    // A road going down at 45 degrees from x 0 to 400.
    for (float x = 0; x <= 400; x += 4) box->AddToQueue(x, -x, false);
    Frames(2);
    const float floorBefore = box->yPosition;
    MoveCar(car, {250, -249, 0});
    Frames(2);  // the box comes along in the first
    EXPECT_GE(box->positions.Front().Position.x, 196) << "the entries the car is 50 below are gone at once";
    EXPECT_LE(box->yPosition, floorBefore) << "the floor never rose over the car";
    Frames(30);
    EXPECT_NEAR(box->yPosition, -250 - 50, 4) << "the floor is the road's under the car";
    // Falling off there ends the life.
    for (int frame = 0; frame < 240 && car->IsAlive; ++frame) {
        MoveCar(car, {250, -249 - 0.5f * 9.81f * (frame / 60.0f) * (frame / 60.0f), 0});
        Frames(1);
    }
    EXPECT_FALSE(car->IsAlive);
}

TEST_F(EndlessHazardsTest, TheFloorQueueNeverGrowsPastItsReservation) {
    auto* box = Make("templates/endless/DeathBox", {0, -5, 0})->GetComponent<EndlessDeathBox>();
    StandIn({0, 0, 0});
    Frames(1);
    // A car that takes no entries (far below them) while the road goes on being laid.
    const int n = 3 * EndlessDeathBox::ReservedPositions;
    for (int i = 0; i < n; ++i) box->AddToQueue(100.0f + i, 1000, false);
    EXPECT_EQ(box->positions.Growths(), 0);
    EXPECT_EQ(box->positions.Size(), static_cast<std::size_t>(EndlessDeathBox::ReservedPositions));
    EXPECT_FLOAT_EQ(box->positions.Back().Position.x, 100.0f + n - 1) << "the newest kept";
}

TEST_F(EndlessHazardsTest, ARingFiresOnceAndHidesItself0Point3SecondsAfterThePass) {
    auto* ring = Make("templates/endless/FlameWheel", {50, 0, 0})->GetComponent<FlameWheel>();
    // Facing along +x, as the road turns a ring on a level flight.
    ring->transform().SetLocalRotation(engine::Quaternion::AngleAxis(90, Vector3::forward()));
    ring->LockWheelOnSet();
    CarController* car = StandInWithBody({30, 0, 0});
    Frames(1);
    int frame = 0;
    while (!ring->AlreadyTriggered && frame++ < 60) {
        MoveCar(car, {30 + frame * 1.0f, 0, 0});
        Frames(1);
    }
    ASSERT_TRUE(ring->AlreadyTriggered) << "the car drove through it";
    EXPECT_EQ(level->FlameWheelsThrough, 1);
    Seconds(0.25);
    EXPECT_TRUE(ring->IsShown()) << "it bursts for a moment";
    EXPECT_TRUE(ring->canBeMoved) << "free for the pool at once";
    Seconds(0.1);
    EXPECT_FALSE(ring->IsShown());
    // Back through the hidden ring: it counts no second time.
    for (int i = 0; i < 40; ++i) {
        MoveCar(car, {70 - i * 1.0f, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(level->FlameWheelsThrough, 1);
}

TEST_F(EndlessHazardsTest, AMissedRingFreesItselfOnceTheCarIs100Past) {
    auto* ring = Make("templates/endless/FlameWheel", {200, 50, 0})->GetComponent<FlameWheel>();
    ring->LockWheelOnSet();
    CarController* car = StandIn({100, 0, 0});
    Frames(1);
    MoveCar(car, {185, 0, 0});
    Frames(1);
    EXPECT_TRUE(ring->inSpecialArea);
    MoveCar(car, {299, 0, 0});
    Frames(1);
    EXPECT_TRUE(ring->IsShown());
    EXPECT_FALSE(ring->canBeMoved);
    MoveCar(car, {300.5f, 0, 0});
    Frames(1);
    EXPECT_FALSE(ring->IsShown());
    EXPECT_TRUE(ring->canBeMoved);
    EXPECT_EQ(level->FlameWheelsThrough, 0);
}

TEST_F(EndlessHazardsTest, AJumpAt45DegreesAnd25UnitsASecondFlies3Point6SecondsAnd63Point7Units) {
    std::string error;
    auto wheel = session.Assets()->Load<engine::Template>("templates/endless/FlameWheel", error);
    ASSERT_TRUE(wheel) << error;
    engine::GameObject* part = engine::GameObject::Create("Jump");
    part->SetActive(false);
    part->transform().SetPosition({100, 10, 0});
    auto* jump = part->AddComponent<EndlessJump>();
    auto child = [&](const char* name, const Vector3& at) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetParent(&part->transform(), false);
        o->transform().SetLocalPosition(at);
        return &o->transform();
    };
    for (int i = 0; i < 3; ++i) {
        jump->jumpPlanks.emplace_back(child("JumpPlank", {6.0f * i, 0, 0}));
        jump->landingPlanks.emplace_back(child("LandPlank", {40 + 6.0f * i, 0, 0}));
    }
    jump->landingRamp = child("Landing", {40, 0, 0});
    jump->EndPos = child("End", {60, 0, 0});
    jump->deathBoxHeight = child("DeathBoxMarker", {60, -10, 0});
    engine::Transform* boxObject = child("Box", {0, 0, 0});
    auto* box = boxObject->gameObject().AddComponent<engine::BoxCollider>();
    box->size = {9, 0.5f, 6};
    jump->boxCol = box;
    jump->wheelTemplate.Set(wheel);
    jump->minAngle = jump->maxAngle = 45;
    part->SetActive(true);
    ASSERT_EQ(jump->wheels.size(), 3u);

    jump->ResetJump();
    jump->CreateJumpAndLanding();
    EXPECT_FLOAT_EQ(jump->jumpAngle, 45);
    EXPECT_NEAR(jump->flightTime, 3.604f, 0.002f);
    EXPECT_NEAR(jump->flightDistance, 63.71f, 0.02f);
    // The kicker curves up in three steps, the last plank at two thirds of the angle.
    float pitch = jump->jumpPlanks.back()->EulerAngles().x;
    if (pitch > 180) pitch -= 360;
    EXPECT_NEAR(pitch, -30, 1e-3f);
    // The landing lies a flight beyond the lip; the top ring halfway, about 15.9 above the lip's rings.
    EXPECT_NEAR(jump->landingRamp->Position().x - jump->startPosJump.x,
                jump->jumpPlanks.back()->LocalPosition().x + std::cos(30 * 3.14159265f / 180) * 3 + 63.71f, 0.05f);
    const Vector3 top = jump->wheels[0]->transform().Position();
    EXPECT_NEAR(top.x, jump->startPosJump.x + 63.71f / 2, 0.02f);
    EXPECT_NEAR(top.y, jump->startPosJump.y + 2 + 25 * 25 * 0.5f / (2 * 9.81f), 0.02f);
    EXPECT_NEAR(jump->wheels[1]->transform().Position().y, jump->wheels[2]->transform().Position().y, 1e-4f);
    EXPECT_NEAR(jump->EndPos->Position().x, jump->landingRamp->Position().x + 3, 1e-3f);
    // Placed again, it starts again from its recorded pose.
    jump->ResetJump();
    EXPECT_NEAR(jump->landingRamp->LocalPosition().x, 40, 1e-5f);
    EXPECT_NEAR(jump->jumpPlanks.back()->LocalPosition().x, 12, 1e-5f);
}

}  // namespace
