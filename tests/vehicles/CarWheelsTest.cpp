// Tyre spin, ground materials, and the wheel rays of a dead car.
#include "CarTestWorld.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/math/SameBits.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "level_objects/DeformMesh.h"
#include "vehicles/GroundMaterialHelpers.h"

namespace vehicles_test {
namespace {

using engine::Vector3;

// Checks how the car's wheels turn, where their rays start and what those rays do to the ground
// and props they hit. Each driving test builds its own world with a running level or a settled
// car, holds pedals for a number of fixed steps and compares the wheel data with values worked out
// from the car's own radii, limits and factors. The ray and tyre model tests compare floats
// exactly, since a value taken early or worked out late must equal the one read directly. The last
// two tests let a car fall, once dead and once onto a crushable surface.
TEST(GroundMaterialHelpersTest, TagsAndNames) {
    const struct {
        const char* tag;
        GroundMaterial material;
        const char* name;
    } cases[] = {{"wood", GroundMaterial::Wood, "wood"},
                 {"gravel", GroundMaterial::Gravel, "gravel"},
                 {"Untagged", GroundMaterial::Default, "default"},
                 {"Wood", GroundMaterial::Default, "default"},
                 {"", GroundMaterial::Default, "default"}};
    // Matching is exact, so a capital letter or an empty tag gives the default material. The way
    // back is not the reverse: the default is named \"default\", not \"Untagged\".
    for (const auto& c : cases) {
        EXPECT_EQ(GroundMaterialHelpers::GetGroundMaterialFromTag(c.tag), c.material) << c.tag;
        EXPECT_EQ(GroundMaterialHelpers::GetTag(c.material), c.name);
    }
}

// The angle is a running total that tests subtract directly. At 80 degrees a step it passes 360
// within five steps, so wrapping it would break their differences.
float RearSpin(const CarController& car, int index) {
    return car.wheelData[static_cast<std::size_t>(index)].CurrentAngle;
}

TEST(CarWheelsTest, InTheAirThePedalsSpinTheRearTyresAtTheStepLimit) {
    const struct {
        Pedals pedals;
        float frontPerStep;
        float rearPerStep;
    } cases[] = {{{.gas = true}, 0, 80}, {{.brake = true}, 0, 80}, {{}, 0, 0}};
    for (const auto& c : cases) {
        CarWorld w;
        w.MakeLevel(GameState::Running);
        // From 30 up the car cannot reach the track in the five steps of this test, a tenth of a
        // second.
        CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 30, 0));
        ASSERT_NE(car, nullptr);
        w.Hold(c.pedals);
        // The first two steps take in the car's start, so the difference below covers exactly
        // three full steps.
        w.Steps(2);
        const float front = car->wheelData[0].CurrentAngle;
        const float rear2 = RearSpin(*car, 2);
        const float rear3 = RearSpin(*car, 3);
        w.Steps(3);
        ASSERT_FALSE(car->IsAnyWheelOnGround());
        EXPECT_FLOAT_EQ(car->wheelData[0].CurrentAngle - front, 3 * c.frontPerStep)
            << "a front tyre in the air keeps its spin";
        EXPECT_FLOAT_EQ(RearSpin(*car, 2) - rear2, 3 * c.rearPerStep);
        // With the gas held, three steps turn wheel 2 by 240 degrees and wheel 3 by -240: the sign
        // belongs to the side, not to the pedal.
        EXPECT_FLOAT_EQ(RearSpin(*car, 3) - rear3, -3 * c.rearPerStep) << "the other side turns the other way";
    }
}

TEST(CarWheelsTest, BelowTheStepLimitTheBrakeSpinsTheRearTyresAtTheBrakingFactorOfTheGas) {
    // With the step limit out of the way the pedals' own spins show: 400 for
    // the gas, 400 x BrakingFactor for the brake, turned into degrees per step.
    std::vector<float> perStep;
    float factor = 0;
    for (const Pedals& pedals : {Pedals{.gas = true}, Pedals{.brake = true}}) {
        CarWorld w;
        w.MakeLevel(GameState::Running);
        CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 30, 0));
        ASSERT_NE(car, nullptr);
        // The default limit of 80 degrees would cut both spins to the same value and hide the
        // braking factor.
        car->MaxWheelDeltaAngleInDegrees = 1e6f;
        factor = car->BrakingFactor;
        w.Hold(pedals);
        w.Steps(2);
        const float rear = RearSpin(*car, 2);
        w.Steps(3);
        ASSERT_FALSE(car->IsAnyWheelOnGround());
        perStep.push_back((RearSpin(*car, 2) - rear) / 3);
        // For a radius of 0.4 this is 400 x 10 x 0.02 = 80, times 57.29578 and divided by 2.513,
        // about 1824 degrees a step.
        const float gasPerStep = 400 * 10 * Step * 57.29578f / (2 * 3.14159265f * car->RearWheelRadius);
        // Guards the reason for lifting the limit: it holds for any radius below about 9.1.
        EXPECT_GT(gasPerStep, 80.0f) << "a spin the default step limit would cut";
        if (pedals.gas) {
            EXPECT_NEAR(perStep.back(), gasPerStep, gasPerStep * 1e-4f);
        }
    }
    ASSERT_EQ(perStep.size(), 2u);
    // The loop runs the gas first, so entry 0 is the gas and entry 1 the brake.
    EXPECT_NEAR(perStep[1], perStep[0] * factor, perStep[0] * 1e-4f) << "the brake spins at the braking factor";
    // With a factor of 1 the check above could not tell the brake from the gas.
    EXPECT_LT(factor, 1.0f);
}

TEST(CarWheelsTest, RollingTyresTurnWithTheCarsSpeed) {
    CarWorld w;
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    ASSERT_NE(car, nullptr);
    w.SettleAndStart(*car);
    w.Hold({.gas = true});
    w.Seconds(0.5f);
    const float before = car->wheelData[0].CurrentAngle;
    // Taken before the step, because the step itself changes the velocity and the angle is worked
    // out from the earlier value.
    const float v = car->RB->Velocity().Magnitude();  // what the next step reads
    w.Steps();
    const float expected = v * 10 * Step * 57.29578f / (2 * 3.14159265f * car->FrontWheelRadius);
    // At a speed of 1 and a radius of 0.4 a tyre turns about 4.6 degrees a step, so the limit of
    // 80 is met near a speed of 17.5. The smaller of the two is expected, as the controller cuts
    // there.
    EXPECT_NEAR(car->wheelData[0].CurrentAngle - before, std::min(expected, car->MaxWheelDeltaAngleInDegrees),
                expected * 0.001f);
}

// The wheels' rays start where the nodes are, to the bit, while the body drives and turns.
TEST(CarWheelsTest, EachWheelsRayStartsAtItsNodeAndPointsDownItsUp) {
    const struct {
        const char* name;
        float height;
        Pedals pedals;
    } cases[] = {{"driving", 0, {.gas = true}}, {"turning over in the air", 30, {.flipForward = true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CarWorld w;
        w.MakeLevel(GameState::Running);
        CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, c.height, 0));
        ASSERT_NE(car, nullptr);
        w.Hold(c.pedals);
        for (int step = 0; step < 40; ++step) {
            w.Steps();
            // The step has just moved the nodes, so the frames are taken anew; those from within
            // the step could belong to an earlier pose.
            car->TakeWheelFrames();
            for (std::size_t i = 0; i < car->Wheels.size(); ++i) {
                const engine::Transform& node = *car->Wheels[i].Get();
                const CarController::WheelFrame& f = car->WheelFrameAt(i);
                ASSERT_TRUE(f.taken);
                const Vector3 at = node.Position(), up = node.Up();
                // Compared with == and not within a tolerance: an origin worked out by another
                // route, right but for rounding, fails here.
                ASSERT_TRUE(f.origin.x == at.x && f.origin.y == at.y && f.origin.z == at.z) << step << " " << i;
                ASSERT_TRUE(f.up.x == up.x && f.up.y == up.y && f.up.z == up.z) << step << " " << i;
            }
        }
        EXPECT_GT(car->Position().x + std::abs(car->Up().z) + std::abs(car->Up().x), 0.5f) << "the body moved";
    }
}

// The engine pushes at the wheels' positions: taken with the wheels' rays while the nodes stand, read
// again from a node that has moved since; the node's own position to the bit either way.
TEST(CarWheelsTest, TheWheelPositionsAreTheNodesToTheBit) {
    enum class Move { Nothing, TheCar, ARearWheel };
    const struct {
        const char* name;
        Move move;
    } cases[] = {
        {"as taken", Move::Nothing}, {"the car moved", Move::TheCar}, {"a rear wheel moved", Move::ARearWheel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CarWorld w;
        w.MakeLevel(GameState::Running);
        CarController* car = w.Spawn(Car::Camaro, false);
        ASSERT_NE(car, nullptr);
        w.Hold({.gas = true});
        w.Seconds(1);
        car->TakeWheelFrames();
        // A copy of the origin as it was taken, kept to tell afterwards whether the node has
        // moved.
        const Vector3 taken = car->WheelFrameAt(2).origin;
        if (c.move == Move::TheCar) car->transform().SetPosition(car->Position() + Vector3(0.5f, 0.25f, 0));
        engine::Transform& rear = *car->Wheels[2].Get();
        // Here the body stands still and one wheel moves below it, so a check on the car's own
        // transform would miss that the taken position is out of date.
        if (c.move == Move::ARearWheel) rear.SetLocalPosition(rear.LocalPosition() + Vector3(0, 0.1f, 0));
        const Vector3 front = car->FrontWheelPosition();
        const Vector3 back = car->RearWheelPosition();
        // The expected midpoint is the sum times a half. The same point worked out as one position
        // plus half the difference could round differently and fail.
        EXPECT_TRUE(engine::SameBits(front, (car->Wheels[0]->Position() + car->Wheels[1]->Position()) * 0.5f));
        EXPECT_TRUE(engine::SameBits(back, (rear.Position() + car->Wheels[3]->Position()) * 0.5f));
        // Proves that each case did what its name says: the node still stands at the taken origin
        // only when nothing was moved.
        EXPECT_EQ(engine::SameBits(rear.Position(), taken), c.move == Move::Nothing);
    }
}

// Without a window a computer car's tyre models are turned and placed only when read; what a
// reader sees, through the car or on a severed tyre, is what a window would have shown.
TEST(CarWheelsTest, AComputerCarsTyresShowTheSameWithOrWithoutAWindow) {
    enum class Read { ThroughTheCar, Severed, HeldByAParent };
    struct Pose {
        std::vector<engine::Quaternion> turns;
        std::vector<Vector3> places;
    };
    const auto run = [](bool window, Read read) {
        Pose pose;
        CarWorld w;
        w.MakeLevel(GameState::Running);
        // Set before the car is spawned, so that the car lives its whole life with or without a
        // window.
        engine::Application::SetHeadless(!window);
        CarController* car = w.Spawn(Car::Camaro, false);
        EXPECT_NE(car, nullptr);
        if (!car) return pose;
        car->SetTireAngle(12);
        w.Seconds(1);
        // A held car eases its tyres toward the ground from where they are.
        if (read == Read::HeldByAParent) {
            // Easing starts from the last pose, so a pose that was put off has to be brought up to
            // date before the first eased step, or the error carries on into the next ones.
            car->SetParentOverrided(true);
            w.Steps(3);
        }
        // Steered after the last step: the front tyres keep the steer they were last turned with.
        car->SetTireAngle(-20);
        if (read == Read::Severed) car->SeverTires();
        for (const auto& tyre : car->GetWheelModels()) {
            // A severed tyre no longer hangs on the car, so its world pose is compared; the others
            // are read relative to their parents.
            pose.turns.push_back(read == Read::Severed ? tyre->Rotation() : tyre->LocalRotation());
            pose.places.push_back(read == Read::Severed ? tyre->Position() : tyre->LocalPosition());
        }
        // The setting is static and outlives this world, so it is put back before the next run.
        engine::Application::SetHeadless(true);
        return pose;
    };
    const struct {
        const char* name;
        Read read;
    } cases[] = {{"read through the car", Read::ThroughTheCar},
                 {"severed", Read::Severed},
                 {"held by a parent", Read::HeldByAParent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pose shown = run(true, c.read);
        const Pose waited = run(false, c.read);
        ASSERT_EQ(shown.turns.size(), 4u);
        ASSERT_EQ(waited.turns.size(), shown.turns.size());
        for (std::size_t i = 0; i < shown.turns.size(); ++i) {
            SCOPED_TRACE(i);
            const engine::Quaternion &a = shown.turns[i], &b = waited.turns[i];
            // Both runs take the same steps and inputs, so late work must give the same floats,
            // not merely close ones.
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
            const Vector3 &p = shown.places[i], &q = waited.places[i];
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z);
        }
        // Two runs that never turned a tyre would also agree; these checks show that the compared
        // poses are not the resting ones.
        if (c.read == Read::ThroughTheCar) {
            EXPECT_GT(engine::Quaternion::Angle(shown.turns[2], engine::Quaternion::identity()), 1.0f)
                << "a rear tyre rolled";
            EXPECT_GT(engine::Quaternion::Angle(shown.turns[0], engine::Quaternion::identity()), 1.0f)
                << "a front tyre steered";
            EXPECT_LT(shown.places[0].y, 0.0f) << "a tyre hangs below its node";
        }
    }
}

TEST(CarWheelsTest, ADeadCarStillCastsItsWheelRays) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 3, 0));
    ASSERT_NE(car, nullptr);
    int died = 0;
    auto sub = car->OnCarDied.Add([&] { ++died; });
    w.Steps();
    // A death that leaves the tyres on (a crash throws them off, and the rays stop with them).
    car->SetDead(FailReason::KillZoned);
    // The second call has another reason and still must not raise the event again.
    car->SetDead(FailReason::Spikes);
    EXPECT_EQ(died, 1) << "a car dies once";
    EXPECT_FALSE(car->IsAlive);
    w.Hold({.gas = true});
    w.Seconds(2);
    // Contact is known from the wheel rays. The car died in the air, so a ground contact now shows
    // that the rays went on after its death.
    EXPECT_TRUE(car->IsAnyWheelOnGround()) << "it came to rest on its springs";
    EXPECT_NEAR(car->Up().y, 1, 1e-3f);
    EXPECT_LT(car->RB->Velocity().Magnitude(), 0.05f) << "the gas moves nothing";
}

TEST(CarWheelsTest, WheelsLandingOnACrushableSurfaceDentThePropAboveIt) {
    CarWorld w;
    w.MakeLevel(GameState::Running);
    CarController* car = w.Spawn(Car::Camaro, true, Vector3(0, 3, 0));
    ASSERT_NE(car, nullptr);
    w.Steps();
    const Vector3 at = car->Position();
    // The shelf is centred at height 1 and 0.2 thick, so its top is at 1.1; the car has to be well
    // above that for the fall to mean anything.
    ASSERT_GT(at.y, 2.0f);
    // A shelf over the track under the falling car; the prop's collider sits
    // on a child, as a wreck's body does.
    engine::GameObject* wreck = engine::GameObject::Create("Wreck");
    wreck->transform().SetPosition({at.x, 1.0f, at.z});
    wreck->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
    auto* prop = wreck->AddComponent<DeformMesh>();
    engine::GameObject* surface = engine::GameObject::Create("Surface");
    // The rays hit the child while DeformMesh sits on its parent, so the prop must be found from
    // the hit collider upwards.
    surface->transform().SetParent(&wreck->transform(), false);
    surface->SetLayer(16);
    surface->AddComponent<engine::BoxCollider>()->size = {8, 0.2f, 8};
    w.Steps();
    // The surface is in place but no wheel has reached it yet, so its mere presence must not crush
    // the prop.
    EXPECT_FALSE(prop->isCrushed);
    w.Seconds(1.5f);
    EXPECT_TRUE(prop->isCrushed) << "a wheel ray hit layer 16";
    surface->SetLayer(0);
    // Clears the crushed state with the car still there. The layer has already changed and no step
    // lies between, so no ray can crush the prop again on layer 16.
    prop->OnCheckPoint();
    w.Seconds(0.5f);
    EXPECT_FALSE(prop->isCrushed) << "other layers dent nothing";
}

}  // namespace
}  // namespace vehicles_test
