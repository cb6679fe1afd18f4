/*
 * Drives a car by physics: rays from the wheel nodes become spring forces, and the pedals become
 * pushes and flip torques. Start records the car's home pose and path yaw, and FixedUpdate then
 * picks one mode a step: held still, dead, thrown, police override or normal driving.
 * RaycastWheels fills wheelData, which the gas, air control, wheel spin, ramp and skid code read,
 * so it runs before them. Collisions and trigger zones end in SetDead, which acts once per car. A
 * respawn does not revive a car; it builds a new one from the template and destroys the old.
 */
#include "vehicles/CarController.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarStatType.h"
#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/IDailyTasks.h"
#include "core/SoundController.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/SameBits.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CarCollisionHandler.h"
#include "vehicles/CarEffectController.h"
#include "vehicles/CarFlips.h"
#include "vehicles/CarSoundController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/CopCar.h"
#include "vehicles/ICarLevel.h"
#include "vehicles/ICrushable.h"
#include "vehicles/IDeathRoller.h"
#include "vehicles/IEffectPool.h"
#include "vehicles/IInGameScreen.h"
#include "vehicles/ILevelPath.h"
#include "vehicles/InputController.h"
#include "vehicles/PoliceFlash.h"
#include "vehicles/Skidmarks.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float Rad2DegFactor = 57.29578f;
// A tyre spun by the engine with no ground to hold it.
constexpr float FreeSpinMagnitude = 400.0f;
// A car rolling backward with the gas down spins its tyres forward this fast.
constexpr float ReverseGasSpin = 10.0f;
// In units of compression per second, where 1 is the whole range. At a 0.02 s step the landing
// rate of 10 means that a wheel was pressed in by more than 0.2 within one step.
constexpr float LandingRate = 10.0f;
constexpr float LandingRateForFullStrength = 50.0f;
constexpr float HoldStillCompressionRate = 20.0f;
constexpr float HoldStillSearchSeconds = 1.0f;
// In m/s per second: at a 0.02 s step this takes 1 m/s off the speed each step, and the burnout
// value below takes 0.1 m/s.
constexpr float StopDeceleration = 50.0f;
constexpr float BurnoutDeceleration = 5.0f;
constexpr float PedalAgainstMotionSpeed = 5.0f;
constexpr float AirControlFactor = 0.5f * 0.9f;
constexpr float BounceSpeed = 10.0f;
constexpr float BounceGroundSeconds = 0.5f;
constexpr float RampCompression = 0.4f;
constexpr float ProbeTurnDegrees = -60.0f;
constexpr float FanAngle = 50.0f;
constexpr float MonsterFanAngle = 100.0f;
constexpr float AiLevelAngle = 5.0f;
constexpr float AiDownRay = 200.0f;
constexpr float OverrideMinSeconds = 1.0f;
constexpr float OverrideTurnBackSpeed = 500.0f;
constexpr float OverrideDoneAngle = 10.0f;
// Ground on any of these layers sets isOnPlatform, which keeps IsSkidding from asking for marks
// there.
constexpr int PlatformLayers[] = {GameLayers::Platform, GameLayers::Pushable, GameLayers::Crushable,
                                  GameLayers::RoofIgnored};
constexpr int SandLayer = GameLayers::Sand;

// Decides two things: the wider ray fan under the wheels, and whether the centre of mass is read
// from the CenterOfMass node. The flag lets a car type outside the three named ones be treated the
// same way.
bool IsMonster(Car car, bool flagged) {
    return flagged || car == Car::Monster || car == Car::Schoolbus || car == Car::MonsterPickup;
}

ICarLevel* Level() { return ICarLevel::Instance; }

// The fan's turns about the car's forward axis depend only on its spread: worked out once, not for
// every ray of every wheel each step.
using FanTurns = std::array<Quaternion, CarController::NumberOfRaycasts>;
// Spreads the rays evenly from -spread to +spread. With a spread of 50 and five rays, say, they
// would stand at -50, -25, 0, 25 and 50 degrees. The division by rays - 1 needs at least two rays.
FanTurns MakeFanTurns(float spread) {
    constexpr int rays = CarController::NumberOfRaycasts;
    FanTurns turns;
    for (int k = 0; k < rays; ++k) {
        const float angle = Mathf::Lerp(-spread, spread, static_cast<float>(k) / static_cast<float>(rays - 1));
        turns[static_cast<std::size_t>(k)] = Quaternion::AngleAxis(angle, Vector3::forward());
    }
    return turns;
}
const FanTurns kFanTurns = MakeFanTurns(FanAngle);
const FanTurns kMonsterFanTurns = MakeFanTurns(MonsterFanAngle);
// Fixed turns, worked out once.
const Quaternion kProbeTurn = Quaternion::AngleAxis(ProbeTurnDegrees, Vector3::forward());
const Quaternion kWallTurn = Quaternion::AngleAxis(-90.0f, Vector3::forward());

}  // namespace

// Lists tuning values and node references. Running state, such as wheelData, the timers and the
// override flags, is left out, so a new field that must be set from outside needs its own entry
// here.
void CarController::Describe(engine::Fields<CarController>& f) {
    f("FrontWheelRadius", &CarController::FrontWheelRadius);
    f("RearWheelRadius", &CarController::RearWheelRadius);
    f("SuspensionTravel", &CarController::SuspensionTravel);
    f("WheelGoThroughCarAmount", &CarController::WheelGoThroughCarAmount);
    f("SpringConstant", &CarController::SpringConstant);
    f("Damping", &CarController::Damping);
    f("GarageTireScaler", &CarController::GarageTireScaler);
    f("MaxWheelDeltaAngleInDegrees", &CarController::MaxWheelDeltaAngleInDegrees);
    f("ForceCurve", &CarController::ForceCurve);
    f("EngineForce", &CarController::EngineForce);
    f("MaxSpeedKMH", &CarController::MaxSpeedKMH);
    f("BrakingFactor", &CarController::BrakingFactor);
    f("BodyTiltingTorqueWhenAccelelrating", &CarController::BodyTiltingTorqueWhenAccelelrating);
    f("FlipTorqueOnGround", &CarController::FlipTorqueOnGround);
    f("FlipTorqueOnAir", &CarController::FlipTorqueOnAir);
    f("SandSlowingPercentage01", &CarController::SandSlowingPercentage01);
    f("BurnoutMaxAngle", &CarController::BurnoutMaxAngle);
    f("BurnoutFrequency", &CarController::BurnoutFrequency);
    f("WheelWidth", &CarController::WheelWidth);
    f("canTakeManyHits", &CarController::canTakeManyHits);
    f("SeverTireForce", &CarController::SeverTireForce);
    f("CarCrashExplosionForce", &CarController::CarCrashExplosionForce);
    f("CarCrashExplosionTorque", &CarController::CarCrashExplosionTorque);
    f("speedBoostMaxPercentage", &CarController::speedBoostMaxPercentage);
    f("isItMonsterCar", &CarController::isItMonsterCar);
    f("driverData", &CarController::driverData);
    f("Wheels", &CarController::Wheels);
    f("WheelModels", &CarController::WheelModels);
    f("Model", &CarController::Model);
    f("CenterOfMass", &CarController::CenterOfMass);
    f("DriftCenterPoint", &CarController::DriftCenterPoint);
    f("VisualBody", &CarController::VisualBody);
    f("wobblyFrame", &CarController::wobblyFrame);
    f("carMeshCollider", &CarController::carMeshCollider);
    f("CarType", &CarController::CarType);
    f.Method("ReleaseHold", &CarController::ReleaseHold);
}

// ---- lifecycle ------------------------------------------------------------

void CarController::Awake() {
    // Sized from Wheels, so that list has to be filled before Awake. From here on wheelData[i],
    // prevCompressions[i] and Wheels[i] mean the same wheel, and the loops depend on it.
    wheelData.assign(Wheels.size(), WheelData{});
    prevCompressions.assign(Wheels.size(), 0.0f);
    // Every car keeps its contact list; templates need not carry the handler.
    collisionHandler_ = GetComponent<CarCollisionHandler>();
    if (!collisionHandler_) collisionHandler_ = gameObject().AddComponent<CarCollisionHandler>();
    // Set outright, so contacts are reported to this controller whatever the handler found by
    // searching its parents.
    if (CarCollisionHandler* handler = collisionHandler_.Get()) handler->car = this;
}

void CarController::Start() {
    Transform& t = transform();
    // This point and the yaw below define the vertical plane the car is kept in: HoldStill pins x
    // and z to the point, and StraightenCar pulls the car back to the plane through it.
    originalPostion = t.Position();
    currentYRotation = t.EulerAngles().y;
    basicParent = t.Parent();
    RB = GetComponent<Rigidbody>();
    checkpointreached = false;
    checkpointPosition = t.Position();
    checkpointRotation = t.Rotation();
    if (Rigidbody* rb = RB.Get()) defaulconstraints = rb->constraints;
    // The node above the car's own root. SetParentOverrided(false) hangs the root back here after
    // something else has carried the car.
    parent = t.Parent() ? t.Parent()->Parent() : nullptr;
    if (Transform* centre = DriftCenterPoint.Get()) centre->ReserveChildren(1);  // the body a burnout steals
    lastPosition = t.Position();
    flips_ = GetComponent<CarFlips>();
    started_ = true;
    aiCarBahaviour = GetComponent<AiCarBahaviour>();
    // A police car is never the player's, whatever its spot said.
    isCop = GetComponentInParent<CopCar>(true) != nullptr;
    if (isCop) IsPlayer = false;

    if (Rigidbody* rb = RB.Get()) {
        // Other cars get their balance point at the body's own origin, even if they have a
        // CenterOfMass node.
        const bool centred = IsBike() || IsMonster(CarType, isItMonsterCar);
        rb->SetCenterOfMass(centred && CenterOfMass ? CenterOfMass->LocalPosition() : Vector3::zero());
    }

    // A garage car stops here: it is not registered with the level, gets no upgrade bonuses and
    // does not listen for respawns. isGarageCar then keeps it in HoldStill for good.
    ICarLevel* level = Level();
    if (!level || (GameManager::Instance && GameManager::Instance->IsGarageOpen)) {
        isGarageCar = true;
        return;
    }
    Listen(level->CheckpointActivatedEvent(), [this] { GotoCheckPoint(); });
    SetSkidmarkVisibility();
    if (level->IsStartBurnoutEnabled()) isChangingBurnoutAngle = true;
    if (IsPlayer) {
        // The bought upgrade level's bonuses, at every level start.
        const CarUpgradeStorage::Bonuses b = CarDataManager::GetUpgradeLevelBonuses(CarType);
        // These bonuses multiply the fields in place, so they must be applied once per car object.
        // A respawned car starts from the template's values and earns them again in its own Start.
        FlipTorqueOnAir *= 1.0f + b[static_cast<int>(CarStatType::FLIP_SPEED)];
        FlipTorqueOnGround *= 1.0f + b[static_cast<int>(CarStatType::FLIP_SPEED)];
        EngineForce *= 1.0f + b[static_cast<int>(CarStatType::HORSE_POWER)];
        const float upgradeFactor = 1.0f + b[static_cast<int>(CarStatType::TOP_SPEED)];
        const float levelMax = level->MaxSpeed();
        // Replaces the described MaxSpeedKMH. With a level maximum of 100, a boost of 10 percent
        // and a top speed bonus of 0.2, the cap is 100 + 1.2 * 100 * 10 / 100 = 112; without the
        // bonus it is 110.
        MaxSpeedKMH = levelMax + upgradeFactor * levelMax * speedBoostMaxPercentage / 100.0f;
    }
    if (isCop) {
        // Its effects and sounds are made now, while it waits: its wake makes nothing.
        if (auto* effects = GetComponent<CarEffectController>()) effects->PrepareHidden();
        if (auto* sounds = GetComponent<CarSoundController>()) sounds->PrepareHidden();
        std::vector<PoliceFlash*> lights;
        transform().Root().gameObject().GetComponentsInChildren(lights, true);
        for (PoliceFlash* light : lights) light->PrepareSprite();
        // Its bodies leave the physics while it hides: room for them to come back in.
        engine::GameObject* frameObject = wobblyFrame.Get();
        std::vector<engine::Collider*> colliders;
        for (Rigidbody* body : {RB.Get(), frameObject ? frameObject->GetComponent<Rigidbody>() : nullptr}) {
            if (!body) continue;
            colliders.clear();
            body->gameObject().GetComponentsInChildren(colliders, true);
            engine::Physics::ReserveBody(body->gameObject(), 0, static_cast<int>(colliders.size()));
        }
        // Hidden until its police region wakes it.
        if (engine::GameObject* frame = wobblyFrame.Get()) frame->SetActive(false);
        // Start runs on after this, so a hidden police car is still handed to the level and can
        // still get its curve constraints.
        gameObject().SetActive(false);
    }
    level->SetCar(this);
    if (Skidmarks* marks = Skidmarks::Instance) marks->MARK_WIDTH = WheelWidth;
    if (FollowsItsOwnLane() || (ILevelPath::Instance && ILevelPath::Instance->IsCurvedLevel())) SetCurveConstraints();
    if (engine::GameObject* frame = wobblyFrame.Get())
        carCapsuleCollider = frame->GetComponentInChildren<engine::CapsuleCollider>(true);
}

void CarController::Update() { sinceLastSparks += engine::Time::DeltaTime(); }

// The first mode that fits ends the choice, so the order is a priority: holding beats death, and
// death beats any override. In normal driving AiTesti comes before RaycastWheels and therefore
// decides on the wheel contacts of the previous step, while gas and torque use the fresh ones. The
// task counters run in each mode that gets past the two early returns.
void CarController::FixedUpdate() {
    if (ShouldHoldStill()) {
        StraightenCar();
        HoldStill();
        return;
    }
    // The first step that is no longer held must give the bodies their constraints back before
    // anything pushes them, or they would stay frozen.
    if (wheelsHoldPositionSet) ReleaseHold();
    if (!IsAlive) {
        // Wheels still roll and spring on a wreck until the tyres have been torn off; after that
        // the models belong to bodies of their own and must not be placed from here.
        if (!tiresRemoved) {
            RaycastWheels();
            UpdateWheelRotation();
        }
        return;
    }
    if (IsOverrided) {
        UpdateOverrided();
        UpdateWheelRotation();
    } else if (isCopOverrided) {
        RaycastWheels();
        UpdateWheelRotation();
        SetSkidMarks();
    } else {
        AiTesti();
        CorrectOverridedAngle();
        StraightenCar();
        RaycastWheels();
        if (IsAnyWheelOnGround()) {
            UpdateTorqueWhenStuck();
            UpdateGas();
        } else if (IsTouchingSomething()) {
            UpdateTorqueWhenStuck();
        } else {
            UpdateAirControl();
        }
        StabilizeBounces();
        UpdateWheelRotation();
        SetSkidMarks();
        UpdateCarBehaviourOnRampExit();
    }
    UpdateDailyTaskCounters();
}

void CarController::UpdateDailyTaskCounters() {
    // The tasks are the player's: a computer car's metres would complete them for nobody.
    if (!IsPlayer) return;
    // Each counter restarts once it passes its mark; the daily tasks take the
    // whole metres and seconds of a normal pass, and a pass of more than twice
    // the mark (a teleport, a respawn) is dropped.
    const Vector3 p = transform().Position();
    // The x and z moves are added separately, so 3 along x and 4 along z count as 7, not 5. Height
    // does not count.
    DistanceDrivenSinceLastCheck += Mathf::Abs(p.x - lastPosition.x) + Mathf::Abs(p.z - lastPosition.z);
    if (DistanceDrivenSinceLastCheck > 10) {
        // With the mark at 10, a sum of 10.4 reports 10 metres and starts again from 0, while a
        // jump to 25 is thrown away whole.
        if (DistanceDrivenSinceLastCheck <= 20)
            IDailyTasks::Report(DailyTaskType::DistanceDriven, static_cast<int>(DistanceDrivenSinceLastCheck));
        DistanceDrivenSinceLastCheck = 0;
    }
    if (!IsAnyWheelOnGround()) {
        // Landing does not clear this, so several short jumps add up to the 5 second mark.
        AirTimeSinceLastCheck += engine::Time::FixedDeltaTime();
        if (AirTimeSinceLastCheck > 5) {
            if (AirTimeSinceLastCheck > 10) AirTimeSinceLastCheck = 0;
            IDailyTasks::Report(DailyTaskType::AirTimeTotal, static_cast<int>(AirTimeSinceLastCheck));
            AirTimeSinceLastCheck = 0;
        }
    }
    lastPosition = p;
}

// ---- pedals and properties ------------------------------------------------

bool CarController::IsLevelOver() const { return Level() && Level()->GetGameState() == GameState::GameOver; }

// Computer cars answer from the flags that AiTesti and SetAiCarCommands set. For the player a
// finished level makes all the pedals read as released, here and in the three methods below, so
// nothing that asks through them needs its own check for input after the end.
bool CarController::IsGasDown() const {
    if (!IsPlayer) return aiGas;
    return !IsLevelOver() && InputController::IsGasDown();
}

bool CarController::IsBrakeDown() const {
    if (!IsPlayer) return aiBrake;
    return !IsLevelOver() && InputController::IsBrakeDown();
}

bool CarController::IsFlipForwardDown() const {
    if (!IsPlayer) return aiFlipForward;
    return !IsLevelOver() && InputController::IsFlipForwardDown();
}

bool CarController::IsFlipBackwardDown() const {
    if (!IsPlayer) return aiFlipBackward;
    return !IsLevelOver() && InputController::IsFlipBackwardDown();
}

// Looked up on each call and null without a frame or a body on it, so callers test the result.
engine::Rigidbody* CarController::wobblyBody() const {
    engine::GameObject* frame = wobblyFrame.Get();
    return frame ? frame->GetComponent<Rigidbody>() : nullptr;
}

// Reads zero while a level exists and is not running, whatever the body does. Code that needs the
// physical speed in other states, such as UpdateGas and UpdateWheelRotation, reads the Rigidbody
// itself.
Vector3 CarController::Velocity() const {
    if (const ICarLevel* level = Level(); level && level->GetGameState() != GameState::Running) return Vector3::zero();
    const Rigidbody* rb = RB.Get();
    return rb ? rb->Velocity() : Vector3::zero();
}

bool CarController::IsGoingForward() const {
    const Rigidbody* rb = RB.Get();
    if (!rb) return false;
    const Vector3 v = rb->Velocity();
    // A car at a complete stop counts as going forward, since a zero vector has no angle to
    // compare. Without this the answer at rest would hang on how that angle is worked out.
    if (v.x == 0 && v.y == 0 && v.z == 0) return true;
    return Vector3::Angle(v, Forward()) < 90.0f;
}

bool CarController::IsTouchingSomething() const {
    const CarCollisionHandler* handler = collisionHandler_.Get();
    return handler && handler->IsTouchingSomething();
}

// True for garage cars, before the level has started, and for a computer car whose AiCarBahaviour
// has not been triggered. FixedUpdate asks each step, so the hold ends on the first step where
// none of these applies.
bool CarController::ShouldHoldStill() const {
    if (isGarageCar) return true;
    const ICarLevel* level = Level();
    if (level && (level->GetGameState() == GameState::Null || level->GetGameState() == GameState::NotStarted))
        return true;
    // A computer car waits at its spot until it is woken.
    const AiCarBahaviour* ai = aiCarBahaviour.Get();
    return ai && !ai->IsTriggered();
}

// Themes belong to the level data; until the level exposes its theme no
// level counts as an ocean level.
bool CarController::IsOceanLevel() const {
    // Can be true just before the start, when HoldStill asks. There it keeps the car from being
    // frozen, so on such a level it goes on riding its springs while it waits.
    const ILevelRun* level = Level();
    return level && level->GetGameState() == GameState::NotStarted && level->Theme() == Theme::Ocean;
}

bool CarController::IsAnyWheelOnGround() const {
    for (const WheelData& w : wheelData) {
        if (w.IsOnGround) return true;
    }
    return false;
}

// Not the opposite of IsAnyWheelOnGround: with some wheels down and others up both are true, and
// with no wheels at all both are false.
bool CarController::IsAnyWheelOnAir() const {
    for (const WheelData& w : wheelData) {
        if (!w.IsOnGround) return true;
    }
    return false;
}

// Wheel 0 is the front wheel of a bike; other cars have wheels 0 and 1 in front.
bool CarController::IsFrontWheelOnGround() const {
    if (wheelData.empty()) return false;
    if (IsBike()) return wheelData[0].IsOnGround;
    return wheelData[0].IsOnGround || (wheelData.size() > 1 && wheelData[1].IsOnGround);
}

bool CarController::IsRearWheelOnGround() const {
    // Read without a size check, so a bike must have two entries in Wheels.
    if (IsBike()) return wheelData[1].IsOnGround;
    // On vehicles with more than four wheels each wheel from index 2 on counts as a rear wheel,
    // and one of them touching is enough.
    for (std::size_t i = 2; i < wheelData.size(); ++i) {
        if (wheelData[i].IsOnGround) return true;
        if (wheelData.size() <= 4 && i == 3) break;
    }
    return false;
}

float CarController::CurrentForce() const {
    const Rigidbody* rb = RB.Get();
    const float kmh = rb ? rb->Velocity().Magnitude() * 3.6f : 0.0f;
    // The curve is clamped to 0..1, so EngineForce is the peak before the other factors. With a
    // curve value of 0.5, EngineForce 100 and a sand factor of 0.4 the result is 20; a player with
    // engine part 5 gets 10 percent more, 22.
    float force = Mathf::Clamp01(ForceCurve.Evaluate(kmh)) * EngineForce;
    if (isOnSand) force *= SandSlowingPercentage01;
    if (const CarVisualsController* visuals = visuals_.Get(); visuals && IsPlayer)
        force *= 1.0f + 0.02f * static_cast<float>(visuals->currentEngine);
    return force;
}

// Gives zero until Start has run, which PlayExplosion avoids by testing started_ first.
Vector3 CarController::Position() const { return started_ ? transform().Position() : Vector3::zero(); }

// Follows the stored path yaw and ignores the body's pitch and roll, so it stays level while the
// car flips.
Vector3 CarController::LevelPathForward() const {
    return Quaternion::AngleAxis(currentYRotation, Vector3::up()) * Vector3::forward();
}

Vector3 CarController::WheelPosition(std::size_t index) const {
    // The index and the node are not checked here. Front and rear positions ask for indices 0 to
    // 3, or 0 and 1 on a bike, and those wheels must exist.
    const Transform& node = *Wheels[index];
    // The point taken for the wheel's ray is the node's position while nothing has moved it since.
    if (index < wheelFrames_.size()) {
        const WheelFrame& f = wheelFrames_[index];
        if (f.taken && f.node == &node && node.Version() == f.version) return f.origin;
    }
    return node.Position();
}

Vector3 CarController::FrontWheelPosition() const {
    if (IsBike()) return WheelPosition(0);
    return (WheelPosition(0) + WheelPosition(1)) * 0.5f;
}

Vector3 CarController::RearWheelPosition() const {
    if (IsBike()) return WheelPosition(1);
    return (WheelPosition(2) + WheelPosition(3)) * 0.5f;
}

float CarController::SpeedKMH() const {
    const Rigidbody* rb = RB.Get();
    return rb ? rb->Velocity().Magnitude() * 3.6f : 0.0f;
}

int CarController::NumberOfFlips() const {
    const CarFlips* flips = flips_.Get();
    return flips ? flips->NumberOfForwardFlips() + flips->NumberOfBackFlips() : 0;
}

// ---- operations -------------------------------------------------------------

void CarController::InitializeCar(bool isPlayer, Car carType, const std::vector<int>* parts) {
    IsPlayer = isPlayer;
    CarType = carType;
    visuals_ = GetComponent<CarVisualsController>();
    CarVisualsController* visuals = visuals_.Get();
    if (!visuals) return;
    // A player's car is fitted out even without a part list, by way of an empty one. A computer
    // car without parts gets just its basic tyres, and a car without a visuals component keeps the
    // type and player flag set above.
    if ((parts && !parts->empty()) || isPlayer) {
        visuals->Initialize(carType, parts ? *parts : std::vector<int>{});
    } else {
        visuals->SetCarPart(CarPart::Tire, 0);
    }
}

// Last as long as AiTesti leaves them alone. For a computer car that is not a police car it sets
// the gas anew in each normal driving step, while a brake given here stays until the goal is
// reached.
void CarController::SetAiCarCommands(bool gas, bool brake) {
    aiGas = gas;
    aiBrake = brake;
}

// Both bodies get the same speed; setting one alone would leave the frame and the car pulling
// against each other.
void CarController::SetAiCarVelocity(const Vector3& velocity) {
    if (Rigidbody* rb = RB.Get()) rb->SetVelocity(velocity);
    if (Rigidbody* wb = wobblyBody()) wb->SetVelocity(velocity);
}

void CarController::TemporaryOverrideMaxSpeed(bool on, float kmh) {
    isMaxSpeedOverrided = on;
    overridedMaxSpeedKMH = kmh;
}

// Moves the plane the car is held to, not the car itself; StraightenCar then closes half of the
// remaining gap each step. A null argument leaves that part of the plane as it was.
void CarController::ResetCarOrientation(const Vector3* position, const Vector3* forward) {
    if (position) originalPostion = *position;
    if (forward) currentYRotation = Quaternion::LookRotation(*forward, Vector3::up()).EulerAngles().y;
}

void CarController::CurvePathDEBUG(float yAngle, const Vector3& pos) {
    currentYRotation = yAngle;
    originalPostion = pos;
}

void CarController::SetCurveConstraints() {
    // Rotation about x stays free, so the car can still pitch and flip. The value is also stored,
    // because ReleaseHold puts the stored constraints back on the body.
    constraints = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
    if (Rigidbody* rb = RB.Get()) rb->constraints = constraints;
}

// Does nothing unless HoldStill has frozen the bodies, so an extra call cannot overwrite
// constraints set by someone else. The search timer goes back to zero, and a later hold has to
// wait its full time again.
void CarController::ReleaseHold() {
    if (!wheelsHoldPositionSet) return;
    findingHoldPositionTimer = 0;
    wheelsHoldPositionSet = false;
    if (Rigidbody* rb = RB.Get()) rb->constraints = constraints;
    if (Rigidbody* wb = wobblyBody()) wb->constraints = RigidbodyConstraints::None;
}

void CarController::OverrideTireCompression(float compression01) {
    // 1 is fully pressed in and 0 fully hanging: with a travel of 0.4 a value of 0.25 puts each
    // tyre 0.3 below its node. Just the models move; wheelData and the springs are untouched.
    const float c = Mathf::Clamp01(compression01);
    for (std::size_t i = 0; i < WheelModels.size(); ++i)
        PlaceTyreModel(static_cast<int>(i), SuspensionTravel * (1 - c));
}

Vector3 CarController::GetCheckointPosition() const {
    // A stored point within a millimetre of the origin on all three axes is taken as not set, and
    // the car's present position is given instead.
    const bool unset = Mathf::Abs(checkpointPosition.x) < 0.001f && Mathf::Abs(checkpointPosition.y) < 0.001f &&
                       Mathf::Abs(checkpointPosition.z) < 0.001f;
    return unset ? Position() : checkpointPosition;
}

void CarController::SetIgnoereCollision() {
    Transform* root = &CarRoot();
    std::vector<engine::Collider*> colliders;
    root->gameObject().GetComponentsInChildren<engine::Collider>(colliders, true);
    for (engine::Collider* c : colliders) {
        // Colliders that are already off are not recorded, so ResetColliders does not switch on
        // something that was meant to stay off, such as a crash hull that waits for the car's
        // death. A second call adds nothing for those the first one disabled.
        if (!c->enabled) continue;
        c->enabled = false;
        disabledColliders_.push_back(c);
    }
}

Transform& CarController::CarRoot() {
    // The template instance, not the top of the hierarchy: the car lives under its level.
    if (Transform* root = basicParent.Get()) return *root;
    Transform& t = transform();
    return t.Parent() ? *t.Parent() : t;
}

void CarController::ResetColliders() {
    for (const auto& ref : disabledColliders_) {
        if (engine::Collider* c = ref.Get()) c->enabled = true;
    }
    disabledColliders_.clear();
}

// ---- the physics step -----------------------------------------------------

void CarController::HoldStill() {
    // Works in two phases. First the car rests on its springs with just x and z pinned; once all
    // wheels are down, the springs are calm and the search time has passed, both bodies are frozen
    // at that height. From then on no rays are cast and the speeds are cleared each step.
    Rigidbody* rb = RB.Get();
    Rigidbody* wb = wobblyBody();
    if (wheelsHoldPositionSet) {
        for (Rigidbody* body : {rb, wb}) {
            if (!body) continue;
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    } else {
        const float dt = engine::Time::FixedDeltaTime();
        findingHoldPositionTimer += dt;
        RaycastWheels();
        bool allOnGround = !wheelData.empty();
        for (const WheelData& w : wheelData) allOnGround = allOnGround && w.IsOnGround;
        if (allOnGround) {
            if (!hasPrevCompressions) {
                for (std::size_t i = 0; i < wheelData.size(); ++i) prevCompressions[i] = wheelData[i].Compression;
                hasPrevCompressions = true;
            } else {
                bool settled = true;
                for (std::size_t i = 0; i < wheelData.size(); ++i) {
                    // Compared with the compressions noted on the first step that had all wheels
                    // down. At a 0.02 s step a difference of more than 0.4 is 20 per second and
                    // counts as not settled.
                    if (Mathf::Abs(prevCompressions[i] - wheelData[i].Compression) / dt > HoldStillCompressionRate)
                        settled = false;
                }
                if (settled && findingHoldPositionTimer > HoldStillSearchSeconds && !IsOceanLevel() && rb) {
                    wheelsHoldPositionSet = true;
                    yHoldPosition = transform().Position().y;
                    // Must be saved before FreezeAll is written, or ReleaseHold would put the
                    // freeze back instead of the driving constraints.
                    constraints = rb->constraints;
                    rb->constraints = RigidbodyConstraints::FreezeAll;
                    if (wb) wb->constraints = RigidbodyConstraints::FreezeAll;
                }
            }
        }
    }
    const Vector3 p = transform().Position();
    const float y = wheelsHoldPositionSet ? yHoldPosition : p.y;
    const Vector3 held(originalPostion.x, y, originalPostion.z);
    // Written only when the car has drifted, so a resting car's transform is not touched each
    // step.
    if (!p.Equals(held)) transform().SetPosition(held);
    // Lets the player swing the body on the start line during a countdown, although the normal
    // driving branch is not running yet.
    if (!isGarageCar && Level() && Level()->ShouldUseCountdown()) UpdateBurnoutAngle();
}

// The level path keeps a car in its plane on curved and straight levels;
// without one the body's constraints do, and only the swing runs here.
void CarController::StraightenCar() {
    UpdateBurnoutAngle();
    const ILevelPath* path = ILevelPath::Instance;
    if (!path) return;
    Transform& t = transform();
    if (path->IsCurvedLevel() || FollowsItsOwnLane()) {
        // Pull the car halfway back into the vertical plane of its stretch of
        // path each step, so a curve can't throw it sideways off the road.
        const Vector3 along = Quaternion::Euler(0, currentYRotation, 0) * Vector3::forward();
        const Vector3 normal = Vector3::Cross(Vector3::up(), along);
        const Vector3 p = t.Position();
        // With a yaw of 0 the normal is +x, so a car 0.8 to the side of the plane moves to 0.4
        // this step and 0.2 the next. Its place along the path and its height are left alone.
        const Vector3 onPlane = p - normal * Vector3::Dot(p - originalPostion, normal);
        t.SetPosition(Vector3::Lerp(p, onPlane, 0.5f));
        // The pitch is the nose's height alone (past the vertical in a flip): a
        // heading that lags the bend must not count as pitch, or it ratchets the
        // nose up round every bend and throws the car off a climbing road.
        const Vector3 f = t.Forward();
        const float flat = Mathf::Sqrt(f.x * f.x + f.z * f.z);
        // Nose up is negative. A nose raised 30 degrees gives -30; the same rise with the car
        // facing backward along the path gives -150, because the flat part turns negative. A
        // backflip therefore passes through -90 without a jump.
        const float pitch = Mathf::Atan2(-f.y, Vector3::Dot(f, along) < 0 ? -flat : flat) * Mathf::Rad2Deg;
        t.SetRotation(Quaternion::Lerp(t.Rotation(), Quaternion::Euler(pitch, currentYRotation, 0), 0.5f));
        if (Rigidbody* rb = RB.Get()) {
            const Vector3 right = t.Right();
            const Vector3 v = rb->Velocity();
            // Takes out the sideways part of the speed, so tyres seem to grip without any side
            // friction. Right is read after the turn above, to match the pose the car has now.
            rb->SetVelocity(v - right * Vector3::Dot(v, right));
        }
        return;
    }
    if (path->LevelPlaneNormal().SqrMagnitude() == 0) return;  // no plane until the path is set up
    const float off = Vector3::Angle(t.Right(), path->LevelPlaneNormal());
    // Near 0 or 180 degrees the car lies in the level's plane, facing one way or the other, and is
    // left to the physics. Outside the 5 degree margin its local yaw and roll are cleared and the
    // pitch is kept.
    if (off > 5 && off < 175) KeepOnlyPitch(t);
}

// A chase car's driver moves its lane (lane changes, side roads): it is kept
// in that lane's plane as every car is on a curved level, straight levels too.
bool CarController::FollowsItsOwnLane() const {
    const AiCarBahaviour* ai = aiCarBahaviour.Get();
    using Kind = AiCarBahaviour::AiCarBehaviourType;
    return ai && (ai->BehaviourType == Kind::ChaseCar || ai->BehaviourType == Kind::LaneSwitcherChaseCar);
}

// Driver for computer cars other than police cars: full gas on the ground, and flips used to level
// the car. The goal releases gas, brake and both flips, which makes UpdateGas bring the car to a
// stop.
void CarController::AiTesti() {
    if (IsPlayer || isCop) return;
    if (IsGoalReached) {
        aiGas = aiBrake = aiFlipForward = aiFlipBackward = false;
        return;
    }
    aiGas = true;
    const bool front = !wheelData.empty() && wheelData[0].IsOnGround;
    // With fewer than three wheels the rear one is index 1, otherwise 2. One wheel per axle is
    // enough for the decisions below.
    const int rearIndex = wheelData.size() < 3 ? 1 : 2;
    const bool rear = static_cast<int>(wheelData.size()) > rearIndex && wheelData[rearIndex].IsOnGround;
    if (front && rear) {
        aiFlipForward = aiFlipBackward = false;
    } else if (front) {
        aiFlipForward = false;
        // With just the front down the tail is up; the backward flip raises the nose and so lowers
        // the rear wheels. The next case is the mirror image.
        aiFlipBackward = true;
    } else if (rear) {
        aiFlipForward = true;
        aiFlipBackward = false;
    } else {
        aiGas = aiFlipForward = aiFlipBackward = false;
        // In the air the gas is off and the car is turned to match the ground below, or world up
        // when no ground lies within the ray's length. Below 1 m/s it does not try.
        if (Velocity().Magnitude() >= 1.0f) {
            engine::RaycastHit hit;
            const int mask = ~(1 << CarLayer);
            const Vector3 n = engine::Physics::Raycast(Position(), Vector3::down(), hit, AiDownRay, mask)
                                  ? hit.normal
                                  : Vector3::up();
            // Measured about the car's left axis, so nose up is positive. A nose 20 degrees above
            // the slope gives +20 and asks for a forward flip; within 5 degrees either way neither
            // flip is pressed, which keeps it from rocking to and fro.
            const float a = Vector3::SignedAngle(n, Up(), -Right());
            aiFlipBackward = a < -AiLevelAngle;
            aiFlipForward = a > AiLevelAngle;
        }
    }
}

void CarController::ApplyFlipTorque(float torque) {
    if (IsLevelOver()) return;
    // Forward wins when both flips are pressed. The torque is an acceleration, so the car's mass
    // does not change how fast it turns.
    const bool forward = IsFlipForwardDown();
    if (!forward && !IsFlipBackwardDown()) return;
    const float s = forward ? 1.0f : -1.0f;
    if (Rigidbody* rb = RB.Get()) rb->AddTorque(Right() * (s * torque), engine::ForceMode::Acceleration);
}

void CarController::UpdateTorqueWhenStuck() { ApplyFlipTorque(FlipTorqueOnGround); }

// The factor is 0.45, so a FlipTorqueOnAir of 100 turns the car with 45.
void CarController::UpdateAirControl() { ApplyFlipTorque(FlipTorqueOnAir * AirControlFactor); }

void CarController::UpdateGas() {
    Rigidbody* rb = RB.Get();
    if (!rb) return;
    const float dt = engine::Time::FixedDeltaTime();
    // After the end the car is slowed to rest while a wheel touches ground, and no pedal acts any
    // more. This test has to come first, since the level's end already makes the player's pedals
    // read as released.
    const bool stopAtEnd = (IsPlayer && IsLevelOver()) || (!IsPlayer && IsGoalReached);
    if (stopAtEnd) {
        if (IsAnyWheelOnGround())
            rb->SetVelocity(Vector3::MoveTowards(rb->Velocity(), Vector3::zero(), StopDeceleration * dt));
        return;
    }
    const bool gas = IsGasDown();
    const bool brake = IsBrakeDown();
    // Both pedals at once mean a burnout: no push, just a gentle slowing, while UpdateBurnoutAngle
    // may swing the body.
    if (gas && brake) {
        rb->SetVelocity(Vector3::MoveTowards(rb->Velocity(), Vector3::zero(), BurnoutDeceleration * dt));
        return;
    }
    const float dir = gas ? 1.0f : (brake ? -1.0f : 0.0f);
    if (dir == 0) return;
    const float v = rb->Velocity().Magnitude();
    // The drive sits on the rear axle: without a rear wheel down the pedals below have no effect
    // on speed.
    if (!IsRearWheelOnGround()) return;
    const bool forward = IsGoingForward();
    // A pedal against the motion works as a hard brake above 5 m/s. Below that it falls through to
    // the push, so a slowing car goes over into driving the other way. The torque dips the nose
    // when braking and lifts it when the gas stops a backward roll.
    if (v > PedalAgainstMotionSpeed && ((forward && brake) || (!forward && gas))) {
        rb->SetVelocity(Vector3::MoveTowards(rb->Velocity(), Vector3::zero(), StopDeceleration * dt));
        rb->AddRelativeTorque(Vector3(-dir * BodyTiltingTorqueWhenAccelelrating, 0, 0),
                              engine::ForceMode::Acceleration);
        return;
    }
    const float cap = isMaxSpeedOverrided ? overridedMaxSpeedKMH : MaxSpeedKMH;
    // Just withholds the push: a car already faster, say downhill, is not slowed. The speed is
    // taken in any direction, so falling counts too. A cap of 120 km/h is met at about 33.3 m/s.
    if (v * 3.6f >= cap) return;

    const float f = CurrentForce();
    // The turn from the ground's normal to the push depends on the path yaw alone: worked out again
    // only when the yaw changes.
    if (!pushTurnTaken_ || !engine::SameBits(pushTurnYaw_, currentYRotation)) {
        const Vector3 p = LevelPathForward();
        const Vector3 planeAxis = Vector3::Cross(Vector3::up(), p);
        pushTurn_ = Quaternion::AngleAxis(90.0f, planeAxis);
        pushTurnYaw_ = currentYRotation;
        pushTurnTaken_ = true;
    }
    // The turn tips the ground's normal 90 degrees along the path: with a yaw of 0 a flat normal
    // (0, 1, 0) becomes (0, 0, 1). On a slope the push comes out parallel to the surface instead
    // of into it.
    Vector3 g = pushTurn_ * wheelData[RearWheelIndex()].GroundNormal;
    // Reversing uses the same direction turned round and scaled: a BrakingFactor of 0.5 backs up
    // with half the force.
    if (brake) g = g * -BrakingFactor;
    Vector3 point = RearWheelPosition();

    // Steeply up a wall the push moves to the front axle, along the wall.
    if (!brake && (IsFrontWheelOnGround() || wheelData[0].IsRightAboveGround)) {
        const Vector3 t = kWallTurn * wheelData[0].GroundNormal;
        const float a = Vector3::SignedAngle(g, t, -Vector3::forward());
        const Vector3 carForward = Forward();
        // Both tests must hold: the front wheel's surface has to differ strongly from the rear's,
        // and the nose has to point more than about 44 degrees up (a height over 0.7). On ordinary
        // ramps the push stays at the rear.
        if (a > 50.0f && a < 115.0f && carForward.y > 0.7f) {
            point = FrontWheelPosition();
            // Halfway between the wall's direction and the nose. The half keeps the push from
            // growing beyond its former length when both are unit vectors.
            g = (t + carForward) * (g.Magnitude() * 0.5f);
        }
    }
    // The step length is part of the push: a force of 1000 at a 0.02 s step gives an acceleration
    // of 20. EngineForce values are therefore tied to the fixed step, and changing the step
    // changes how cars pull.
    rb->AddForceAtPosition(g * (f * dt), point, engine::ForceMode::Acceleration);
}

void CarController::StabilizeBounces() {
    if (IsAnyWheelOnGround()) {
        wasAllWheelsOnAirLastFrame = false;
        wheelOnFloorTimer += engine::Time::FixedDeltaTime();
        return;
    }
    Rigidbody* rb = RB.Get();
    // Acts on the first step in the air after a short touch at speed. After 0.3 s on the ground at
    // 15 m/s the spin is cleared, so a hop doesn't tumble the car; after 0.8 s the car has driven
    // there and keeps its rotation, as off a ramp.
    if (!wasAllWheelsOnAirLastFrame && rb && rb->Velocity().Magnitude() > BounceSpeed &&
        wheelOnFloorTimer < BounceGroundSeconds)
        rb->SetAngularVelocity(Vector3::zero());
    wasAllWheelsOnAirLastFrame = true;
    wheelOnFloorTimer = 0;
}

// Watches for the moment the front axle has left a ramp while the rear is still pressed into it,
// when the rear springs would kick the tail up. Steps with both axles pressed are counted; enough
// of them followed by a rear-only step set isRampExitInProgress. While that lasts RaycastWheels
// leaves the spring forces out and the spin is cleared here. Too little speed, or the rear coming
// free, ends it.
void CarController::UpdateCarBehaviourOnRampExit() {
    const float v = Velocity().Magnitude();
    if (v < minSpeed) {
        numberOfFramesInsideRamp = 0;
        isRampExitInProgress = false;
        return;
    }
    const WheelData& frontWheel = wheelData[0];
    const WheelData& rearWheel = wheelData[RearWheelIndex()];
    bool frontIn = frontWheel.IsOnGround && frontWheel.Compression > RampCompression;
    const bool rearIn = rearWheel.IsOnGround && rearWheel.Compression > RampCompression;
    // A front wheel that has just lost pressure gets a second look with a ray one metre longer
    // than its reach. Ground that close still counts as the ramp, so a small bump does not pass
    // for its end.
    if (rearIn && numberOfFramesInsideRamp > 1 && !frontIn) {
        const Transform& node = *Wheels[0];
        const float length = FrontWheelRadius * (isGarageCar ? GarageTireScaler : 1.0f) + SuspensionTravel + 1.0f;
        frontIn = engine::Physics::Raycast(node.Position(), -node.Up(), length, engine::Physics::AllLayers);
    }
    if (rearIn && frontIn) {
        ++numberOfFramesInsideRamp;
        return;
    }
    if (rearIn) {
        if (isRampExitInProgress) {
            if (Rigidbody* rb = RB.Get()) rb->SetAngularVelocity(Vector3::zero());
        } else if (numberOfFramesInsideRamp < countNeeded) {
            // Too few steps on the ramp make it a bump: the count starts over and the springs keep
            // working.
            numberOfFramesInsideRamp = 0;
        } else {
            isRampExitInProgress = true;
        }
        return;
    }
    numberOfFramesInsideRamp = 0;
    isRampExitInProgress = false;
}

// ---- wheels -----------------------------------------------------------------

float CarController::EffectiveRadius(int index) const {
    const float radius = IsRearWheel(index) ? RearWheelRadius : FrontWheelRadius;
    return radius * (isGarageCar ? GarageTireScaler : 1.0f);
}

float CarController::GetFronWheelRadius() const { return FrontWheelRadius * (isGarageCar ? GarageTireScaler : 1.0f); }
float CarController::GetRearWheelRadius() const { return RearWheelRadius * (isGarageCar ? GarageTireScaler : 1.0f); }

float CarController::VelocityToWheelAngle(float velocity, float radius) const {
    // A spin for the eye rather than exact rolling: 20 m/s at a 0.02 s step and a radius of 0.4
    // gives about 91 degrees, where rolling without slip would give about 57. The radius must not
    // be zero.
    return velocity * 10.0f * engine::Time::FixedDeltaTime() * Rad2DegFactor / (2.0f * Mathf::PI * radius);
}

void CarController::PlaceTyreModel(int index, float drop) {
    SetTyrePosition(static_cast<std::size_t>(index), Vector3::down() * drop);
}

void CarController::SetTyrePosition(std::size_t index, const Vector3& local) {
    if (index >= WheelModels.size()) return;
    // Tyres that wait have their place noted instead of written; the bit marks which entries hold
    // a value that the model does not show yet.
    if (index < waitingPlace_.size() && TyresWait()) {
        placeWaiting_ |= 1u << index;
        waitingPlace_[index] = local;
        return;
    }
    // A direct write makes a noted place out of date. Without clearing the bit, the next
    // WriteWaitingTyres would move the tyre back to it.
    if (index < waitingPlace_.size()) placeWaiting_ &= ~(1u << index);
    if (Transform* model = WheelModels[index].Get()) model->SetLocalPosition(local);
}

int CarController::WheelRayMask() {
    if (!carLayerMaskSet_) {
        // Each layer except the cars' own, so a wheel's ray cannot take a collider on the car
        // layer for ground.
        carLayerMask_ = ~(1 << CarLayer);
        carLayerMaskSet_ = true;
    }
    return carLayerMask_;
}

bool CarController::DoRaycast(const Vector3& position, const Vector3& dir, float distance, engine::RaycastHit& hit) {
    WheelRayMask();
    // The player's car on a level casts a fan, which also finds edges in front of and behind the
    // point under the axle. Other cars and garage cars make do with the single ray along dir.
    const int rays = IsPlayer && !isGarageCar ? NumberOfRaycasts : 1;
    if (rays == 1) return engine::Physics::Raycast(position, dir, hit, distance, carLayerMask_);
    const FanTurns& turns = IsMonster(CarType, isItMonsterCar) ? kMonsterFanTurns : kFanTurns;
    std::array<Vector3, NumberOfRaycasts> directions;
    for (int k = 0; k < rays; ++k) directions[static_cast<std::size_t>(k)] = turns[static_cast<std::size_t>(k)] * dir;
    std::array<engine::RaycastHit, NumberOfRaycasts> hits;
    const std::uint32_t hitRays = engine::Physics::RaycastFan(
        position, std::span<const Vector3>(directions.data(), static_cast<std::size_t>(rays)), hits, distance,
        carLayerMask_);
    // The nearest; the first of equals.
    bool found = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(rays); ++k) {
        // Bit k says whether ray k hit; entries of hits without their bit are skipped. With no bit
        // set, hit is left as the caller passed it and the result is false.
        if (!((hitRays >> k) & 1u)) continue;
        if (!found || hits[k].distance < hit.distance) hit = hits[k];
        found = true;
    }
    return found;
}

void CarController::TakeWheelFrames() {
    // The wheel nodes share a parent: its matrix and turn are read once for them all.
    const Transform* lastParent = nullptr;
    const engine::Matrix4x4* parentMatrix = nullptr;
    Quaternion parentRotation;
    for (std::size_t i = 0; i < wheelFrames_.size(); ++i) {
        WheelFrame& f = wheelFrames_[i];
        const Transform* node = i < wheelData.size() && i < Wheels.size() ? Wheels[i].Get() : nullptr;
        // A slot without a wheel is marked, so PrepareWheelRays and WheelPosition pass over it
        // instead of using an older frame.
        f.taken = node != nullptr;
        f.node = node;
        if (!node) continue;
        // A node's world point and turn are its parent's matrix on its local point and its parent's
        // turn times its own, the very sums its own update does: taken from the parent, the node's
        // own matrix (moved by the body every step) is not worked out for nothing but these two.
        if (const Transform* parent = node->Parent()) {
            if (parent != lastParent) {
                parentMatrix = &parent->LocalToWorldMatrix();
                parentRotation = parent->Rotation();
                lastParent = parent;
            }
            f.origin = parentMatrix->MultiplyPoint3x4(node->LocalPosition());
            f.up = (parentRotation * node->LocalRotation()) * Vector3::up();
        } else {
            f.origin = node->Position();
            f.up = node->Up();
        }
        // Noted with the point it belongs to: once the node's version differs, WheelPosition drops
        // the stored point and asks the node.
        f.version = node->Version();
    }
}

void CarController::PrepareWheelRays() {
    std::array<Vector3, 2 * MaxPreparedWheels> points;
    std::size_t count = 0;
    for (std::size_t i = 0; i < wheelFrames_.size(); ++i) {
        const WheelFrame& f = wheelFrames_[i];
        if (!f.taken) continue;
        points[count++] = f.origin;
        // Start and end of the very ray that RaycastWheels casts for this wheel, such as 0.35 +
        // 0.3 = 0.65 long. If the reach changes there it must change here as well.
        points[count++] = f.origin - f.up * (EffectiveRadius(static_cast<int>(i)) + SuspensionTravel);
    }
    engine::Physics::PrepareRays(std::span<const Vector3>(points.data(), count), WheelRayMask());
}

// The suspension. Each wheel's ray gives a compression, its change since the last step gives the
// damping, and both give a force along the ground's normal. The forces are summed per axle and
// applied after the loop, at the contact points. On the way the ground flags, the material, the
// tyre models and wheelData are brought up to date for the rest of the step.
void CarController::RaycastWheels() {
    Rigidbody* rb = RB.Get();
    const float dt = engine::Time::FixedDeltaTime();
    isOnPlatform = false;
    isOnSand = false;
    Vector3 frontSum = Vector3::zero();
    Vector3 rearSum = Vector3::zero();
    bool landing = false;
    float strength = 0;
    bool materialDecided = false;
    const float verticalSpeed = rb ? rb->Velocity().y : 0.0f;
    // Damping doubles when the car rises or falls faster than 5 m/s, which takes more of the
    // bounce out of a hard landing.
    const float dampingFactor = Mathf::Abs(verticalSpeed) > 5.0f ? 2.0f : 1.0f;
    // Nothing in the loop moves a wheel node (a tyre model hangs below its node), so each is read once.
    TakeWheelFrames();
    // One ray a wheel (not a fan): the car's rays walk the physics' tree once between them.
    if (!(IsPlayer && !isGarageCar)) PrepareWheelRays();

    for (std::size_t i = 0; i < wheelData.size(); ++i) {
        WheelData& w = wheelData[i];
        const int index = static_cast<int>(i);
        const Transform* node = Wheels[i].Get();
        if (!node) continue;
        w.IsRightAboveGround = false;
        const float r = EffectiveRadius(index);
        const float length = r + SuspensionTravel;
        const bool taken = i < wheelFrames_.size();
        const Vector3 origin = taken ? wheelFrames_[i].origin : node->Position();
        const Vector3 nodeUp = taken ? wheelFrames_[i].up : node->Up();
        engine::RaycastHit hit;
        const bool hitGround = DoRaycast(origin, -nodeUp, length, hit);
        if (hitGround) {
            const float d = hit.distance;
            const Vector3 n = hit.normal;
            const engine::Collider* collider = hit.collider.Get();
            // The first wheel that hits a collider decides the material for the whole car; the
            // sand and platform flags, by contrast, are set if any wheel stands on such ground.
            if (!materialDecided && collider) {
                GroundMaterial = collider->CompareTag("wood")     ? ::GroundMaterial::Wood
                                 : collider->CompareTag("gravel") ? ::GroundMaterial::Gravel
                                                                  : ::GroundMaterial::Default;
                materialDecided = true;
            }
            if (collider) {
                const int layer = collider->gameObject().Layer();
                for (int platform : PlatformLayers) isOnPlatform = isOnPlatform || layer == platform;
                if (layer == SandLayer) isOnSand = true;
            }
            // With a short travel the whole ray counts: radius 0.35, travel 0.3 and ground at 0.39
            // give 1 - 0.39 / 0.65 = 0.4. With a longer travel just the part below the tyre
            // counts: radius 0.35, travel 0.5 and ground at 0.6 give 1 - 0.25 / 0.5 = 0.5, and it
            // stays at 1 once the ground reaches the tyre.
            const float c =
                SuspensionTravel < 0.35f ? 1.0f - d / length : 1.0f - Mathf::Max(d - r, 0.0f) / SuspensionTravel;
            // Needs the compression of the previous step, which is why w.Compression is
            // overwritten further down and not here.
            const float rate = (c - w.Compression) / dt;
            if (rate > LandingRate) {
                landing = true;
                // The hardest wheel sets the strength: going from 0 to 0.4 in a 0.02 s step is a
                // rate of 20 and gives 0.4.
                strength = Mathf::Max(strength, Mathf::Clamp01(rate / LandingRateForFullStrength));
            }
            // Spring plus damper, weakened as the wheel leans away from the ground's normal: at 60
            // degrees half of it is left.
            const float k = (c * SpringConstant + rate * Damping * dampingFactor) * Vector3::Dot(n, nodeUp);
            Vector3 force = n * k;
            // Ground inside the tyre while the spring is slowly extending: the force grows with
            // the square of the depth, up to five times. At half the radius the depth is 0.5 and
            // the factor 1 + 4 * 0.25 = 2.
            if (d < r && rate < 0 && Mathf::Abs(rate) < 3.0f) {
                const float depth = 1.0f - d / r;
                force = force * Mathf::Lerp(1.0f, 5.0f, depth * depth);
            }
            // During a ramp exit the axle sums stay zero, so the body gets no spring push;
            // compression and contact data are still kept up to date.
            if (!isRampExitInProgress) {
                if (CountsAsRear(index)) {
                    rearSum += force;
                } else {
                    frontSum += force;
                }
            }
            // Loose bodies feel the wheel's reaction; crushable props are dented.
            if (collider && collider->gameObject().Layer() == GameLayers::Crushable) {
                if (auto* prop = collider->gameObject().GetComponentInParent<ICrushable>())
                    prop->TakeTireDamage(hit.point);
            } else if (collider && collider->gameObject().Layer() == GameLayers::Pushable) {
                if (Rigidbody* other = collider->gameObject().GetComponentInChildren<Rigidbody>())
                    other->AddForceAtPosition(-force, hit.point, engine::ForceMode::Force);
            }
            w.Compression = c;
            w.GroundPoint = hit.point;
            w.GroundNormal = n;
            // While the parent is overridden the tyres ease a quarter of the way to their place
            // each step instead of jumping. The easing starts from the noted place if one waits,
            // since the model does not show it yet.
            if (isParentOverrided) {
                if (index < static_cast<int>(WheelModels.size())) {
                    if (const Transform* model = WheelModels[i].Get()) {
                        const Vector3 target = Vector3::down() * Mathf::Max(d - r, 0.0f);
                        const bool waiting = i < waitingPlace_.size() && ((placeWaiting_ >> i) & 1u);
                        const Vector3 at = waiting ? waitingPlace_[i] : model->LocalPosition();
                        SetTyrePosition(i, Vector3::Lerp(at, target, 0.25f));
                    }
                }
            } else {
                // A negative drop lifts the tyre above its node: ground at 0.30 under a radius of
                // 0.35 raises it by 0.05, and WheelGoThroughCarAmount is the limit, so it cannot
                // push further through the bodywork.
                PlaceTyreModel(index, Mathf::Max(d - r, -WheelGoThroughCarAmount));
            }
        } else {
            // Off the ground the spring relaxes by 1 per second, so a fully pressed tyre takes a
            // second to hang down. The next landing rate is measured from this faded value.
            w.Compression = Mathf::Clamp01(w.Compression - dt);
            PlaceTyreModel(index, SuspensionTravel * (1.0f - w.Compression));
            // The player's wheels 0 and 1 feel ahead for a wall with a slanted ray of twice the
            // length. The normal it finds is what UpdateGas uses to move the push to the front
            // axle; IsOnGround stays false for the wheel.
            if (IsPlayer && index < 2) {
                const Vector3 probe = kProbeTurn * -nodeUp;
                if (!carLayerMaskSet_) {
                    carLayerMask_ = ~(1 << CarLayer);
                    carLayerMaskSet_ = true;
                }
                engine::RaycastHit probeHit;
                if (engine::Physics::Raycast(origin, probe, probeHit, 2.0f * length, carLayerMask_)) {
                    w.IsRightAboveGround = true;
                    w.GroundPoint = probeHit.point;
                    w.GroundNormal = probeHit.normal;
                }
            }
        }
        w.IsOnGround = hitGround;
    }

    if (landing) {
        // Several wheels touching down in one step make one landing, with the greatest strength
        // among them.
        ++numberOfLandings_;
        OnJumpLanded(strength);
    }
    if (!rb) return;
    // A bike has one wheel per axle, so each sum goes whole to its own wheel; both entries are
    // read without a size check.
    if (IsBike()) {
        if (wheelData[0].IsOnGround) rb->AddForceAtPosition(frontSum, wheelData[0].GroundPoint);
        if (wheelData[1].IsOnGround) rb->AddForceAtPosition(rearSum, wheelData[1].GroundPoint);
        return;
    }
    const std::size_t applied = wheelData.size() < 4 ? wheelData.size() : 4;
    for (std::size_t i = 0; i < applied; ++i) {
        if (!wheelData[i].IsOnGround) continue;
        // Each wheel that is down gets half of its axle's sum: left 300 and right 100 become 200
        // on each side, which keeps uneven ground from rolling the car. With one wheel of the axle
        // down, that wheel applies half of its own force.
        const Vector3& sum = i < 2 ? frontSum : rearSum;
        rb->AddForceAtPosition(sum * 0.5f, wheelData[i].GroundPoint);
    }
}

void CarController::UpdateWheelRotation() {
    const Rigidbody* rb = RB.Get();
    const float v = rb ? rb->Velocity().Magnitude() : 0.0f;
    const bool gas = IsGasDown();
    const bool brake = IsBrakeDown();
    float frontMagnitude = 0;
    // With the rear wheels free the engine spins them, and without a pedal they keep their last
    // speed. The front wheels follow the car's speed while they touch ground and otherwise keep
    // turning as before.
    if (!IsRearWheelOnGround()) {
        if (gas) {
            previousRearWheelMagnitude = FreeSpinMagnitude;
        } else if (brake) {
            previousRearWheelMagnitude = FreeSpinMagnitude * BrakingFactor;
        }
        if (IsFrontWheelOnGround()) {
            previousFrontWheelMagnitude = v;
            frontMagnitude = v;
        } else {
            frontMagnitude = previousFrontWheelMagnitude;
        }
    } else if (gas && brake) {
        previousFrontWheelMagnitude = v;
        frontMagnitude = v;
        // In a burnout the rear wheels spin free while the front ones turn with the car.
        previousRearWheelMagnitude = FreeSpinMagnitude;
    } else {
        const bool forward = IsGoingForward();
        // Returning here leaves all angles as they are, so braked wheels look locked and a nearly
        // still car's wheels stand.
        if (v < 0.1f || (forward && brake)) return;
        float c;
        if (!forward && gas) {
            c = ReverseGasSpin;
        } else if (forward && !brake) {
            c = v;
        } else {
            // Rolling or driving backward turns the wheels the other way.
            c = -v;
        }
        previousFrontWheelMagnitude = c;
        previousRearWheelMagnitude = c;
        frontMagnitude = c;
    }
    const float front = VelocityToWheelAngle(frontMagnitude, FrontWheelRadius);
    SetFrontWheelRotation(front);
    const float rear = VelocityToWheelAngle(previousRearWheelMagnitude, RearWheelRadius);
    SetRearWheelRotation(rear);
}

void CarController::SetWheelAngle(int index, float deltaAngle) {
    if (index < 0 || index >= static_cast<int>(wheelData.size())) return;
    // Limits the turn of one call. A free wheel of radius 0.4 would turn by about 1824 degrees in
    // a 0.02 s step; it gets MaxWheelDeltaAngleInDegrees instead, in either direction.
    const float limited = Mathf::Clamp(deltaAngle, -MaxWheelDeltaAngleInDegrees, MaxWheelDeltaAngleInDegrees);
    WheelData& w = wheelData[static_cast<std::size_t>(index)];
    // Added up even when the model is not written, so a later WriteSpin shows the right angle
    // however many steps were skipped.
    w.CurrentAngle += limited;
    const auto i = static_cast<std::size_t>(index);
    const bool steered = index == 0 || (index == 1 && !IsBike());
    const float steer = steered ? tireAngle : 0.0f;
    if (i < waitingSteer_.size() && TyresWait()) {
        spinWaiting_ |= 1u << i;
        waitingSteer_[i] = steer;
        return;
    }
    WriteSpin(i, steer);
}

// Computer cars on a level in a headless run: nobody sees their tyres, so the model transforms are
// written just when something needs them.
bool CarController::TyresWait() const { return !IsPlayer && !isGarageCar && engine::Application::IsHeadless(); }

void CarController::WriteSpin(std::size_t index, float steer) const {
    // Clears the mark before writing, so the same turn is not written again by WriteWaitingTyres.
    if (index < waitingSteer_.size()) spinWaiting_ &= ~(1u << index);
    if (index >= WheelModels.size()) return;
    if (Transform* model = WheelModels[index].Get())
        model->SetLocalRotation(Quaternion::Euler(wheelData[index].CurrentAngle, steer, 0));
}

// Brings the models up to the noted turns and places. Code that reads or moves a tyre model
// directly has to call this first, as SeverTires does. Both loops stop as soon as no bit is left,
// so a call with nothing waiting costs next to nothing.
void CarController::WriteWaitingTyres() const {
    for (std::size_t i = 0; spinWaiting_ != 0 && i < waitingSteer_.size(); ++i) {
        if ((spinWaiting_ >> i) & 1u) WriteSpin(i, waitingSteer_[i]);
    }
    for (std::size_t i = 0; placeWaiting_ != 0 && i < waitingPlace_.size(); ++i) {
        if (!((placeWaiting_ >> i) & 1u)) continue;
        placeWaiting_ &= ~(1u << i);
        if (Transform* model = i < WheelModels.size() ? WheelModels[i].Get() : nullptr)
            model->SetLocalPosition(waitingPlace_[i]);
    }
}

void CarController::SetFrontWheelRotation(float deltaAngle) {
    SetWheelAngle(0, deltaAngle);
    // Odd wheels turn by the opposite sign, here and at the rear, so a wheel's index has to keep
    // matching its side of the car.
    SetWheelAngle(1, -deltaAngle);
}

void CarController::SetRearWheelRotation(float deltaAngle) {
    for (int i = 2; i < static_cast<int>(wheelData.size()); ++i)
        SetWheelAngle(i, i % 2 == 0 ? deltaAngle : -deltaAngle);
}

void CarController::SetAllWheelRotation(float deltaAngle) {
    SetFrontWheelRotation(deltaAngle);
    SetRearWheelRotation(deltaAngle);
}

// ---- body swing and overrides ------------------------------------------------

void CarController::KeepOnlyPitch(Transform& t) { t.SetLocalRotation(Quaternion::Euler(t.LocalEulerAngles().x, 0, 0)); }

// Hangs the visible body under the drift centre without moving it in the world, so that turning
// the centre swings the body while the physics stays put. The home pose is saved first. A call
// while the body is already there would save the wrong pose, which is why the swing code tests
// bodyStolen beforehand.
void CarController::StealBody() {
    Transform* body = VisualBody.Get();
    Transform* centre = DriftCenterPoint.Get();
    bodyStolen = true;
    if (!body || !centre) return;
    bodyOGpos = body->LocalPosition();
    bodyOGrot = body->LocalRotation();
    body->SetParent(centre, true);
}

void CarController::ReturnStolenBody() {
    Transform* centre = DriftCenterPoint.Get();
    if (centre) centre->SetLocalRotation(Quaternion::AngleAxis(currentBurnoutAngle, Vector3::up()));
    bodyStolen = false;
    Transform* body = VisualBody.Get();
    engine::GameObject* frame = wobblyFrame.Get();
    if (!body || !frame) return;
    // Keeps no world pose: the saved local pose is set right after, so the body lands exactly
    // where it was taken from on the frame.
    body->SetParent(&frame->transform(), false);
    body->SetLocalPositionAndRotation(bodyOGpos, bodyOGrot);
}

void CarController::SetOverrided(bool value) {
    IsOverrided = value;
    timeOverrided = 0;
    if (value) {
        StealBody();
    } else {
        // Ending the override by hand leaves the centre to be turned back over the next steps by
        // CorrectOverridedAngle, just as a landing does.
        isCorrectingOverridedAngle = true;
        ReturnStolenBody();
    }
}

void CarController::SetCopCarOverrided(bool isOverrided) {
    Rigidbody* rb = RB.Get();
    if (isOverrided) {
        isCopOverrided = true;
        // A police car being thrown may tumble about all axes; switching the override off puts
        // back the constraints recorded in Start.
        if (rb) rb->constraints = RigidbodyConstraints::None;
        bodyStolen = true;
        engine::GameObject* frame = wobblyFrame.Get();
        Transform* centre = DriftCenterPoint.Get();
        // The frame's first child is taken as the body, replacing what VisualBody named, so the
        // order of the frame's children matters here.
        if (frame && frame->transform().ChildCount() > 0) VisualBody = frame->transform().GetChild(0);
        if (Transform* body = VisualBody.Get()) {
            bodyOGpos = body->LocalPosition();
            bodyOGrot = body->LocalRotation();
            if (centre) body->SetParent(centre, true);
        }
        return;
    }
    isCopOverrided = false;
    if (bodyStolen) {
        Transform* body = VisualBody.Get();
        engine::GameObject* frame = wobblyFrame.Get();
        if (body && frame) {
            body->SetParent(&frame->transform(), false);
            body->SetLocalPositionAndRotation(bodyOGpos, bodyOGrot);
        }
        bodyStolen = false;
    }
    if (rb) rb->constraints = defaulconstraints;
}

void CarController::SetParentOverrided(bool isOverrided) {
    isParentOverrided = isOverrided;
    // A car carried by something else leaves no skid marks, and its bodies are not interpolated,
    // since their motion now comes from the parent.
    areSkidmarksDisabled = isOverrided;
    if (!isOverrided) {
        CarRoot().SetParent(parent.Get(), true);
    }
    const auto mode = isOverrided ? engine::RigidbodyInterpolation::None : engine::RigidbodyInterpolation::Interpolate;
    if (Rigidbody* rb = RB.Get()) rb->interpolation = mode;
    if (Rigidbody* wb = wobblyBody()) wb->interpolation = mode;
}

void CarController::SetDriftAngle(float angle) {
    if (Mathf::Abs(angle) < 0.001f) {
        ReturnStolenBody();
        // Has to follow ReturnStolenBody, which sets the centre to the current burnout angle.
        if (Transform* centre = DriftCenterPoint.Get()) centre->SetLocalRotation(Quaternion::identity());
        return;
    }
    if (!bodyStolen) StealBody();
}

void CarController::UpdateBurnoutAngle() {
    const bool gas = IsGasDown();
    const bool brake = IsBrakeDown();
    const bool both = gas && brake;
    // Neither swinging nor starting to: the speed is not needed.
    if (!both && !isChangingBurnoutAngle) return;
    const float v = Velocity().Magnitude();
    const float dt = engine::Time::FixedDeltaTime();
    if (both && !isChangingBurnoutAngle) {
        // A swing only starts standing, on level ground.
        if (v > 1.0f || Mathf::Abs(Forward().y) > 0.2f) return;
    }
    if (isChangingBurnoutAngle && !both) {
        // A car left standing with no pedal keeps its slanted pose until it moves or a pedal is
        // pressed.
        if (!gas && !brake && v < 1.0f) return;
        currentBurnoutState01 = Mathf::MoveTowards(currentBurnoutState01, 1.0f, dt / BurnoutFrequency);
        // State 1 is a whole swing, where the angle is back at zero, so the body can be handed
        // back here without a visible jump.
        if (currentBurnoutState01 >= 0.99f) {
            isChangingBurnoutAngle = false;
            currentBurnoutAngle = 0;
            currentBurnoutState01 = 0;
            ReturnStolenBody();
            KeepOnlyPitch(transform());
            if (Transform* centre = DriftCenterPoint.Get()) centre->SetLocalRotation(Quaternion::identity());
            if (gameObject().ActiveInHierarchy()) StartRoutine(CorrectDriftAnglesRoutine());
            return;
        }
    }
    if (!bodyStolen) StealBody();
    const float phase = currentBurnoutState01 + dt / BurnoutFrequency;
    currentBurnoutState01 = phase - std::floor(phase);
    // One state from 0 to 1 is one swing: 0.25 gives +BurnoutMaxAngle, 0.5 gives 0 and 0.75 gives
    // -BurnoutMaxAngle. BurnoutFrequency is the time a swing takes with both pedals held: at 2 it
    // lasts two seconds.
    currentBurnoutAngle = BurnoutMaxAngle * Mathf::Sin(2.0f * Mathf::PI * currentBurnoutState01);
    if (Transform* centre = DriftCenterPoint.Get())
        centre->SetLocalRotation(Quaternion::AngleAxis(currentBurnoutAngle, Vector3::up()));
    isChangingBurnoutAngle = true;
}

engine::Routine CarController::CorrectDriftAnglesRoutine() {
    co_await engine::WaitForSeconds{1.0f};
    // A second is long enough for a new burnout or throw to begin; straightening then would fight
    // with it, so the routine gives up.
    if (IsDoingBurnout() || isChangingBurnoutAngle || IsOverrided) co_return;
    KeepOnlyPitch(transform());
    if (Transform* centre = DriftCenterPoint.Get()) centre->SetLocalRotation(Quaternion::identity());
}

void CarController::UpdateOverrided() {
    RaycastWheels();
    timeOverrided += engine::Time::FixedDeltaTime();
    // Wheels that still touch in the first second, as at take-off, do not end the throw.
    if (timeOverrided >= OverrideMinSeconds && IsAnyWheelOnGround()) {
        IsOverrided = false;
        timeOverrided = 0;
        isCorrectingOverridedAngle = true;
        ReturnStolenBody();
    }
}

void CarController::OnOverridedCollision() {
    if (timeOverrided < OverrideMinSeconds) return;
    const Transform* centre = DriftCenterPoint.Get();
    // After the first second a hit lands the car if its drift centre still points up at all
    // clearly: 0.1 allows a lean of about 84 degrees. Beyond that the same hit is a crash.
    if (centre && centre->Up().y > 0.1f) {
        IsOverrided = false;
        timeOverrided = 0;
        isCorrectingOverridedAngle = true;
        ReturnStolenBody();
        return;
    }
    SetDead(FailReason::Crash);
}

void CarController::CorrectOverridedAngle() {
    if (!isCorrectingOverridedAngle) return;
    Transform* centre = DriftCenterPoint.Get();
    if (!centre) {
        isCorrectingOverridedAngle = false;
        return;
    }
    // At a 0.02 s step this is 10 degrees, so a half turn takes 18 steps. It is done when the
    // Model's own rotation is within 10 degrees of straight, and the centre then snaps the rest of
    // the way.
    const float step = OverrideTurnBackSpeed * engine::Time::FixedDeltaTime();
    centre->SetLocalRotation(Quaternion::RotateTowards(centre->LocalRotation(), Quaternion::identity(), step));
    const Transform* model = Model.Get();
    if (!model || Quaternion::Angle(model->LocalRotation(), Quaternion::identity()) < OverrideDoneAngle) {
        centre->SetLocalRotation(Quaternion::identity());
        isCorrectingOverridedAngle = false;
    }
}

// ---- deaths -------------------------------------------------------------------

void CarController::SetDead(FailReason theReasonWhy) {
    if (!IsAlive) return;
    ICarLevel* level = Level();
    // A player who has won cannot die.
    if (IsPlayer && level && level->GetGameResult() == GameResult::Victory) return;
    // Set before anything else is told, so a call that comes back here through the level, the
    // screen or the effects finds the car dead and returns.
    IsAlive = false;
    if (level) {
        if (IsPlayer) {
            level->SetPlayerDead(theReasonWhy);
        } else {
            level->SetNonPlayerCarDead(this);
            if (IInGameScreen::Instance) IInGameScreen::Instance->OnCarDied(PlayerName, false);
        }
    }
    SoundController* sound = SoundController::Instance;
    // The reason decides what comes off: a crash, electricity and the saw lose the tyres and free
    // the body, squeezing loses the tyres but leaves the constraints, and spikes free the body
    // with its tyres on. The last four reasons leave the car as it is.
    switch (theReasonWhy) {
        case FailReason::Crash:
            PlayExplosion();
            ReleaseBody();
            break;
        case FailReason::Spikes:
            if (Rigidbody* rb = RB.Get()) rb->constraints = RigidbodyConstraints::None;
            if (sound) sound->PlayCrashSound(1);
            break;
        case FailReason::KillZoned:
            // No explosion yet: HandleCollision sets it off at the first contact after a death in
            // a kill zone, when isKillZoned is armed.
            if (sound && level && level->Theme() == ::Theme::Arizona) sound->PlayWindBlowingSound();
            break;
        case FailReason::Squeezed:
            PlayExplosion();
            break;
        case FailReason::Electrified:
            if (auto* effects = GetComponent<CarEffectController>()) effects->SetElectricityDeathEffect();
            if (sound) sound->PlayElectricDeathSound();
            SeverTires();
            ReleaseBody();
            break;
        case FailReason::CircleSaw:
            if (sound) sound->PlayCrashSound(1);
            SeverTires();
            ReleaseBody();
            break;
        case FailReason::TrainDefeat:
        case FailReason::RaceDefeat:
        case FailReason::Drawned:
        case FailReason::Lava:
            break;
    }
    OnCarDied();
}

// Lets the wreck tumble about all axes and switches on its mesh collider.
void CarController::ReleaseBody() {
    if (Rigidbody* rb = RB.Get()) rb->constraints = RigidbodyConstraints::None;
    if (engine::MeshCollider* crash = carMeshCollider.Get()) crash->enabled = true;
}

void CarController::PlayExplosion() {
    // Before Start Position() is zero, so the explosion would appear at the world's origin.
    if (!started_) return;
    if (IEffectPool::Instance) IEffectPool::Instance->SetExplosion(Position(), 1.5f);
    SeverTires();
    if (SoundController::Instance) SoundController::Instance->PlayCarExplosionSound();
}

void CarController::SeverTires() {
    if (tiresRemoved) return;
    // Also tells FixedUpdate to stop casting rays and placing tyre models for the dead car.
    tiresRemoved = true;
    // A severed tyre keeps the pose it has in the world.
    WriteWaitingTyres();
    ICarLevel* level = Level();
    Transform* levelRoot = level ? &level->LevelTransform()->transform() : nullptr;
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& ref : WheelModels) {
        Transform* tyre = ref.Get();
        if (!tyre) continue;
        // The tyres move out from under the car so that they lie where they fall; without a level
        // they go to the top of the scene. RespawnFrom has to destroy them separately because of
        // this.
        tyre->SetParent(levelRoot, true);
        engine::GameObject& go = tyre->gameObject();
        go.SetLayer(SeveredTyreLayer);
        renderers.clear();
        go.GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) {
            engine::GameObject& part = r->gameObject();
            part.SetLayer(SeveredTyreLayer);
            auto* hull = part.AddComponent<engine::MeshCollider>();
            // A mesh collider on a moving body has to be convex to collide with other meshes.
            hull->convex = true;
            if (const auto* filter = part.GetComponent<engine::MeshFilter>())
                hull->SetSharedMesh(filter->sharedMesh.Shared());
        }
        Rigidbody* body = go.GetComponent<Rigidbody>();
        if (!body) body = go.AddComponent<Rigidbody>();
        body->mass = 20;
        const Vector3 push(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                           engine::Random::Range(-1.0f, 1.0f));
        // A change of velocity, so the tyre's mass plays no part: a SeverTireForce of 5 throws it
        // at up to 5 m/s along each axis, in a random direction.
        body->AddForce(push * SeverTireForce, engine::ForceMode::VelocityChange);
    }
}

void CarController::StopAllEffects() {
    if (auto* effects = GetComponent<CarEffectController>()) effects->StopAllEffects();
}

void CarController::Drown(float drag, bool kills) {
    IsDrowned = true;
    if (Rigidbody* rb = RB.Get()) {
        rb->drag = drag;
        rb->angularDrag = 12;
    }
    // The drag of the liquid tells the two deaths apart: 20 or less is drowning, more is lava.
    // Without kills the car is just slowed and marked as drowned.
    if (kills) SetDead(drag > 20 ? FailReason::Lava : FailReason::Drawned);
}

// ---- contacts -----------------------------------------------------------------

void CarController::OnCollisionEnter(const engine::Collision& collision) { HandleCollision(collision); }

void CarController::ForwardedCollision(const engine::Collision& collision) { HandleCollision(collision); }

void CarController::ThrowFromHit(const Vector3& point) {
    Rigidbody* rb = RB.Get();
    if (!rb) return;
    const Vector3 position = Position();
    // Away from the contact towards the car's centre, but applied at the contact, so an off-centre
    // hit also turns the car.
    rb->AddForceAtPosition((position - point).Normalized() * CarCrashExplosionForce, point,
                           engine::ForceMode::VelocityChange);
    rb->angularDrag = 0;
    rb->maxAngularVelocity = 10;
    // Tilts the spin axis by a random angle within 10 degrees of the car's length, so throws
    // differ; the sign depends on whether the hit came from lower or higher z.
    const float a = static_cast<float>(engine::Random::Range(-10, 10)) * Mathf::Deg2Rad;
    const float side = point.z < position.z ? -1.0f : 1.0f;
    rb->AddRelativeTorque(Vector3(Mathf::Sin(a), 0, Mathf::Cos(a)) * (CarCrashExplosionTorque * side),
                          engine::ForceMode::VelocityChange);
}

void CarController::HandleCollision(const engine::Collision& collision) {
    // The first contact stands for the whole collision below, so one without contacts is ignored.
    if (collision.ContactCount() == 0) return;
    const Vector3 p = collision.GetContact(0).point;
    const engine::Collider* other = collision.collider.Get();
    const bool otherIsCar = other && (other->CompareTag("car") || other->gameObject().Layer() == CarLayer);
    // A police car counts everything it touches as a hit.
    if ((isCop && IsAlive) || otherIsCar) {
        if (IsAlive && !IsPlayer) {
            // With 3 hits left a computer car dies at the third; a value of 0 or 1 makes the first
            // fatal. The player loses none here and is just thrown.
            canTakeManyHits -= 1;
            if (canTakeManyHits <= 0) {
                if (IEffectPool::Instance) IEffectPool::Instance->SetExplosion(Position(), 1);
                SetDead(FailReason::Crash);
            }
        }
        ThrowFromHit(p);
    }
    if (other && other->CompareTag("train") && IsAlive) {
        SetDead(FailReason::Crash);
        // Comes after SetDead, whose crash branch has freed the rotation, so the push from the
        // train can send the wreck tumbling.
        if (Rigidbody* rb = RB.Get()) rb->AddForce((rb->Position() - p).Normalized() * 2000000.0f);
    }
    if (other && other->CompareTag("circlesaw") && IsAlive) {
        SetDead(FailReason::CircleSaw);
        if (auto* carSound = GetComponent<CarSoundController>()) carSound->PlayCircleSawHitSound();
        if (IEffectPool::Instance) IEffectPool::Instance->SetSparks(p);
    }
    if (other && other->CompareTag("spikes") && IsAlive) {
        SetDead(FailReason::Spikes);
        StopAllEffects();
        // Must come before AddCar: the roller is given the drift centre, and the body has to hang
        // under it by then, as the car's root is switched off next.
        StealBody();
        if (auto* roller = other->GetComponentInParent<IDeathRoller>()) {
            roller->AddCar(DriftCenterPoint.Get(), p, IsPlayer);
            CarRoot().gameObject().SetActive(false);
        }
    }
    // Limits how often sparks appear while a car scrapes along something; the timer runs in
    // Update.
    if (sinceLastSparks > SparksInterval) {
        if (IEffectPool::Instance) IEffectPool::Instance->SetSparks(p);
        sinceLastSparks = 0;
    }
    if (!IsAlive && isKillZoned) {
        // Cleared first, so a wreck that bounces explodes once.
        isKillZoned = false;
        PlayExplosion();
    }
}

// ---- trigger zones ------------------------------------------------------------------

void CarController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    if (zone.CompareTag("checkpoint")) {
        TakeCheckpoint(other);
    } else if (zone.CompareTag("goal")) {
        // A dead car cannot finish, and driving through the goal again does not report it twice.
        if (IsAlive && !IsGoalReached) {
            IsGoalReached = true;
            if (ICarLevel* level = Level()) level->SetGoalReached(this, false);
        }
    } else if (zone.CompareTag("killzone")) {
        SetDead(FailReason::KillZoned);
        // Armed only for a car that is dead now; a winner ignores the zone.
        if (!IsAlive) isKillZoned = true;
    } else if (zone.CompareTag("lightning")) {
        SetDead(FailReason::Electrified);
    } else if (zone.CompareTag("traincar")) {
        // Keeps the car moving with the train car while it stands on it; OnTriggerExit hangs it
        // back under its own root.
        transform().SetParent(&other.transform(), true);
    }
}

void CarController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("traincar")) transform().SetParent(basicParent.Get(), true);
}

void CarController::TakeCheckpoint(engine::Collider& trigger) {
    if (!IsAlive) return;
    // Start stores the car's own position as its first checkpoint, so a trigger close to the start
    // is ignored, as is one close to the checkpoint held now.
    if (Vector3::Distance(Position(), checkpointPosition) <= CheckpointNearDistance) return;
    engine::GameObject& zone = trigger.gameObject();
    const Vector3 at = zone.transform().Position();
    // The checkpoint and the screen are the player's: a computer car only
    // keeps its own respawn pose and leaves the trigger for the player.
    if (IsPlayer) zone.SetTag("Untagged");
    // Worked out against the old checkpoint, so it has to come before the new position is stored.
    // It keeps a second trigger next to the last one from repeating the text, effect and sound.
    const bool near = checkpointreached && Vector3::Distance(at, checkpointPosition) < CheckpointNearDistance;
    if (IsPlayer && IInGameScreen::Instance) IInGameScreen::Instance->SetPlayerHasPassedACheckpoint(true);
    checkpointreached = true;
    ILevelPath* path = ILevelPath::Instance;
    if (path && path->IsCurvedLevel()) {
        Vector3 onPath = path->PutPointToPath(at, true);
        // The path gives the place in the plan, the trigger gives the height.
        onPath.y = at.y;
        checkpointPosition = onPath;
        checkpointRotation = Quaternion::Euler(0, currentYRotation, 0);
    } else {
        // On a straight level the car's own z is kept, so the respawned car stands in the plane it
        // was driving in and not in the middle of the trigger.
        checkpointPosition = Vector3(at.x, at.y, Position().z);
    }
    checkpointAngle = currentYRotation;
    if (near || !IsPlayer) return;
    if (IInGameScreen::Instance) IInGameScreen::Instance->SetCheckpointText();
    if (auto* effect = zone.GetComponentInChildren<engine::ParticleSystem>()) effect->Play();
    if (ICarLevel* level = Level()) level->SetCheckointReachedForAnalytics(at);
    if (SoundController::Instance) SoundController::Instance->PlayCheckpointSound();
}

// ---- respawn ------------------------------------------------------------------------

void CarController::GotoCheckPoint() {
    // The template may arrive later, when this car is gone; the reference lets the callback notice
    // that and do nothing.
    engine::Ref<CarController> self = this;
    auto respawn = [self](engine::Template* carTemplate) {
        CarController* car = self.Get();
        if (car && carTemplate) car->RespawnFrom(*carTemplate);
    };
    if (GameData::Instance) {
        GameData::Instance->GetCarTemplateAsync(CarType, respawn);
        return;
    }
    // Without the game's data (tools, tests) the template comes straight
    // from the resources.
    engine::AssetDatabase* assets = engine::AssetDatabase::Of(engine::World::Current());
    if (!assets) return;
    std::string error;
    const std::shared_ptr<engine::Template> t =
        assets->Load<engine::Template>("templates/cars/" + CarExtensionMethods::GetEnumName(CarType), error);
    respawn(t.get());
}

void CarController::RespawnFrom(const engine::Template& carTemplate) {
    // First, so that the root is back in the level: the new car is created under the old root's
    // parent.
    if (isParentOverrided) SetParentOverrided(false);
    // A police car is not recreated: it keeps chasing as it is.
    if (isCop) return;
    const bool endless = GameManager::Instance && GameManager::Instance->IsEndless;
    Transform& oldRoot = CarRoot();
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.Instantiate(carTemplate, checkpointPosition, checkpointRotation, oldRoot.Parent());
    CarController* fresh = root ? root->GetComponentInChildren<CarController>() : nullptr;
    // If the template holds no car the old one is left as it is, since nothing has been destroyed
    // yet.
    if (!fresh) return;
    if (endless && Level()) Level()->SetCar(fresh);
    fresh->InitializeCar(IsPlayer, CarType);
    ILevelPath* path = ILevelPath::Instance;
    if (path && path->IsCurvedLevel()) {
        // On a curved level the car's plane changes along the road, so the new car gets the yaw
        // and point stored at the checkpoint.
        fresh->currentYRotation = checkpointAngle;
        fresh->originalPostion = checkpointPosition;
        fresh->SetCurveConstraints();
    }
    // Severed tyres lie in the level, no longer under the old root. Both leave
    // the physics at once: the new car may stand where the wreck lies, and a
    // step before the end of the frame would count the wreck as a car hit.
    for (const auto& ref : WheelModels) {
        if (Transform* tyre = ref.Get()) {
            tyre->gameObject().SetActive(false);
            world.Destroy(&tyre->gameObject());
        }
    }
    oldRoot.gameObject().SetActive(false);
    world.Destroy(&oldRoot.gameObject());
    // A car riding a train car sits under the train, outside its root.
    if (!transform().IsChildOf(oldRoot)) {
        gameObject().SetActive(false);
        world.Destroy(&gameObject());
    }
}

// ---- skid marks -----------------------------------------------------------------------

bool CarController::IsSkidding() const {
    // Covers computer cars, cars that are being carried, and platforms: those surfaces can move or
    // break, and marks are placed at world points.
    if (!IsPlayer || areSkidmarksDisabled || isOnPlatform) return false;
    const bool gas = IsGasDown();
    const bool brake = IsBrakeDown();
    if ((gas && brake) || isChangingBurnoutAngle || IsLevelOver()) return true;
    if (!gas && !brake) return false;
    const bool forward = IsGoingForward();
    // A pedal against the motion drags the tyres: gas while rolling back or brake while going
    // forward.
    if ((gas && !forward) || (brake && forward)) return true;
    if (brake) return false;
    // Gas alone while going forward: the wheels spin up at low speed.
    return Velocity().Magnitude() < SkidSpinUpSpeed;
}

void CarController::SetSkidMarks() {
    Skidmarks* marks = Skidmarks::Instance;
    if (DoNotShowSkidmarks || !marks) return;
    const bool skidding = IsSkidding();
    const Rigidbody* rb = RB.Get();
    // The contact points are from before this step's move, so the mark is put where the wheel will
    // be: at 30 m/s and a 0.02 s step, 0.6 m further on.
    const Vector3 ahead = rb ? rb->Velocity() * engine::Time::FixedDeltaTime() : Vector3::zero();
    for (WheelData& w : wheelData) {
        if (skidding && w.IsOnGround) {
            // The width belongs to the shared Skidmarks object, so it is set again before each
            // mark in case another car has changed it.
            marks->MARK_WIDTH = WheelWidth;
            w.LastSkidIndex = marks->AddSkidMark(w.GroundPoint + ahead, w.GroundNormal, SkidIntensity, w.LastSkidIndex);
        } else {
            // Breaks the trail: -1 makes the next mark start a new strip instead of joining up
            // with the last one across the gap.
            w.LastSkidIndex = -1;
        }
    }
}

void CarController::SetSkidmarkVisibility() {
    // Asked once, from Start: a level turns marks off by holding an object with this name, and the
    // lowest quality level does so everywhere. A later change of quality does not reach cars that
    // have already started.
    DoNotShowSkidmarks =
        engine::GameObject::Find("NoSkidmarks") != nullptr || engine::QualitySettings::GetQualityLevel() == 0;
}
