#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/FailReason.h"
#include "core/GameLayers.h"
#include "core/ICarSetUp.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/runtime/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "vehicles/DriverDataSO.h"
#include "vehicles/GroundMaterial.h"

namespace engine {
struct RaycastHit;
class Collision;
class Collider;
class Template;
}  // namespace engine
class AiCarBahaviour;
class CarFlips;
class CarCollisionHandler;
class CarVisualsController;

/// The one car model of the game: player, computer-driven, police, garage and
/// photo cars. A rigid body that rides on wheel rays; engine, brake, flip and
/// steadying forces are applied in each physics step.
class CarController : public engine::Behaviour, public ICarSetUp {
public:
    /// One wheel node's ray state, in wheel order (0, 1 front; 2, 3 rear; a
    /// bike has front 0 and rear 1).
    struct WheelData {
        bool IsOnGround = false;
        /// 0..1, 1 = fully compressed.
        float Compression = 0;
        engine::Vector3 GroundNormal;
        engine::Vector3 GroundPoint;
        /// The wheel's last skid-mark section, -1 for none.
        int LastSkidIndex = -1;
        /// Accumulated spin of the tyre model, degrees.
        float CurrentAngle = 0;
        /// A front wheel off the ground sees ground along its slanted probe.
        bool IsRightAboveGround = false;
    };

    static void Describe(engine::Fields<CarController>& f);

    /// Rays per wheel of the player's car.
    static constexpr int NumberOfRaycasts = 7;
    /// The layer of every car's colliders; the wheel rays ignore it.
    static constexpr int CarLayer = GameLayers::Car;

    // ---- tuning, per template ---------------------------------------------
    float FrontWheelRadius = 0.5f;
    float RearWheelRadius = 0.5f;
    float SuspensionTravel = 0;
    /// How far a tyre model may rise into the body, m.
    float WheelGoThroughCarAmount = 0;
    float SpringConstant = 30000;
    float Damping = 3000;
    /// Wheel radius factor of garage cars.
    float GarageTireScaler = 1;
    float MaxWheelDeltaAngleInDegrees = 80;
    /// Engine factor (0..1 after clamping) over speed in km/h.
    engine::AnimationCurve ForceCurve;
    float EngineForce = 1000;
    float MaxSpeedKMH = 250;
    /// Brake and reverse force factor.
    float BrakingFactor = 0.3f;
    /// Torque when the pedal opposes the motion.
    float BodyTiltingTorqueWhenAccelelrating = 1000;
    float FlipTorqueOnGround = 15;
    float FlipTorqueOnAir = 10;
    float SandSlowingPercentage01 = 0.5f;
    /// Burnout swing: largest angle (degrees) and seconds per swing.
    float BurnoutMaxAngle = 15;
    float BurnoutFrequency = 3;
    float WheelWidth = 0.35f;
    int canTakeManyHits = 5;
    float SeverTireForce = 10;
    float CarCrashExplosionForce = 10;
    float CarCrashExplosionTorque = 100;
    /// Top-speed headroom of the player's car, percent.
    float speedBoostMaxPercentage = 0;
    bool isItMonsterCar = false;
    engine::AssetRef<DriverDataSO> driverData;
    std::vector<engine::Ref<engine::Transform>> Wheels;
    std::vector<engine::Ref<engine::Transform>> WheelModels;
    engine::Ref<engine::Transform> Model;
    engine::Ref<engine::Transform> CenterOfMass;
    engine::Ref<engine::Transform> DriftCenterPoint;
    engine::Ref<engine::Transform> VisualBody;
    engine::Ref<engine::GameObject> wobblyFrame;
    engine::Ref<engine::MeshCollider> carMeshCollider;

    // ---- run-time state ---------------------------------------------------
    bool IsAlive = true;
    /// The player's car, as opposed to computer-driven, police and garage cars.
    bool IsPlayer = false;
    std::string PlayerName = "玩家";
    Car CarType = Car::Camaro;
    bool IsGoalReached = false;
    bool IsDrowned = false;
    /// A scripted override holds the car.
    bool IsOverrided = false;
    /// Under the first grounded wheel, as of the last step with ground contact.
    ::GroundMaterial GroundMaterial = ::GroundMaterial::Default;
    bool isOnSand = false;
    bool isOnPlatform = false;
    bool isCop = false;
    bool isCopOverrided = false;
    /// The computer driver on the car object, if any.
    engine::Ref<AiCarBahaviour> aiCarBahaviour;
    /// Started without a level or with the garage open: it only holds still.
    bool isGarageCar = false;
    bool isKillZoned = false;
    /// A moving zone carries the car.
    bool isParentOverrided = false;
    bool isMaxSpeedOverrided = false;
    float overridedMaxSpeedKMH = 0;
    bool aiGas = false;
    bool aiBrake = false;
    bool aiFlipForward = false;
    bool aiFlipBackward = false;
    /// Yaw shown on the front tyre models, degrees.
    float tireAngle = 0;
    bool areSkidmarksDisabled = false;
    bool DoNotShowSkidmarks = false;
    /// The car's path yaw: it is held upright in the vertical plane of this yaw.
    float currentYRotation = 0;
    /// A point of that vertical plane.
    engine::Vector3 originalPostion;
    bool checkpointreached = false;
    engine::Vector3 checkpointPosition;
    engine::Quaternion checkpointRotation;
    float checkpointAngle = 0;
    engine::Ref<engine::Transform> basicParent;
    engine::Ref<engine::Transform> parent;
    engine::RigidbodyConstraints defaulconstraints = engine::RigidbodyConstraints::None;
    /// Restored when the hold ends.
    engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None;
    float DistanceDrivenSinceLastCheck = 0;
    float AirTimeSinceLastCheck = 0;
    engine::Vector3 lastPosition;
    float sinceLastSparks = 0;
    bool tiresRemoved = false;
    std::vector<WheelData> wheelData;

    // Holding still and leaving ramps.
    bool wheelsHoldPositionSet = false;
    float findingHoldPositionTimer = 0;
    /// Compressions of the first step in which every wheel touched the ground.
    std::vector<float> prevCompressions;
    bool hasPrevCompressions = false;
    float yHoldPosition = 0;
    bool wasAllWheelsOnAirLastFrame = true;
    float wheelOnFloorTimer = 0;
    /// Suspension forces are off while the car leaves a ramp.
    bool isRampExitInProgress = false;
    int numberOfFramesInsideRamp = 0;
    int countNeeded = 5;
    float minSpeed = 20;

    // Wheel spin.
    float previousFrontWheelMagnitude = 0;
    float previousRearWheelMagnitude = 0;

    // Body swing and overrides.
    bool bodyStolen = false;
    engine::Vector3 bodyOGpos;
    engine::Quaternion bodyOGrot;
    bool isChangingBurnoutAngle = false;
    float currentBurnoutAngle = 0;
    float currentBurnoutState01 = 0;
    float timeOverrided = 0;
    bool isCorrectingOverridedAngle = false;

    // ---- events -----------------------------------------------------------
    engine::Event<> OnCarDied;
    /// A wheel landed hard; strength 0..1.
    engine::Event<float> OnJumpLanded;

    // ---- properties -------------------------------------------------------
    engine::Ref<engine::Rigidbody> RB;
    engine::Ref<engine::CapsuleCollider> carCapsuleCollider;
    engine::Rigidbody* wobblyBody() const;
    bool IsBike() const { return Wheels.size() == 2; }
    float GetEngineForce() const { return EngineForce; }
    float GetFlipTorqueOnGround() const { return FlipTorqueOnGround; }
    float GetFlipTorqueOnAir() const { return FlipTorqueOnAir; }
    bool IsGasDown() const;
    bool IsBrakeDown() const;
    bool IsFlipForwardDown() const;
    bool IsFlipBackwardDown() const;
    bool IsDoingBurnout() const { return IsGasDown() && IsBrakeDown(); }
    /// Zero while a level exists that is not running; else the body's velocity.
    engine::Vector3 Velocity() const;
    bool IsGoingForward() const;
    bool IsGoingRightDirection() const { return IsGasDown() == IsGoingForward(); }
    bool IsTouchingSomething() const;
    /// The player's tyres skid: burnout, spinning up, pedal against the motion, level over.
    bool IsSkidding() const;
    bool ShouldHoldStill() const;
    bool IsAnyWheelOnGround() const;
    bool IsAnyWheelOnAir() const;
    bool IsFrontWheelOnGround() const;
    bool IsRearWheelOnGround() const;
    float SuspTravel() const { return SuspensionTravel; }
    float WheelRadius() const { return RearWheelRadius * (isGarageCar ? GarageTireScaler : 1.0f); }
    /// The engine force at the body's present speed.
    float CurrentForce() const;
    /// The car object's position; zero before the car has started.
    engine::Vector3 Position() const;
    engine::Vector3 Forward() const { return transform().Forward(); }
    engine::Vector3 Right() const { return transform().Right(); }
    engine::Vector3 Up() const { return transform().Up(); }
    /// World forward turned about the vertical by the path yaw.
    engine::Vector3 LevelPathForward() const;
    engine::Vector3 FrontWheelPosition() const;
    engine::Vector3 RearWheelPosition() const;
    float YRotation() const { return currentYRotation; }
    bool IsOceanLevel() const;

    /// For reports: the body's speed in km/h, flips made, hard landings raised.
    float SpeedKMH() const;
    int NumberOfFlips() const;
    int NumberOfLandings() const { return numberOfLandings_; }

    // ---- operations -------------------------------------------------------
    void InitializeCar(bool isPlayer, Car carType, const std::vector<int>* parts = nullptr) override;
    void InitializeCarControllerForGarage(Car carType) { CarType = carType; }
    void SetName(const std::string& name) { PlayerName = name; }
    void OverrideEngineForce(float force) { EngineForce = force; }
    void SetMaxSpeed(float kmh) { MaxSpeedKMH = kmh; }
    void SetAiCarCommands(bool gas, bool brake);
    void SetAiCarVelocity(const engine::Vector3& velocity);
    void SetTireAngle(float angle) { tireAngle = angle; }
    void TemporaryOverrideMaxSpeed(bool on, float kmh);
    void ResetCarOrientation(const engine::Vector3* position, const engine::Vector3* forward);
    void CurvePathDEBUG(float yAngle, const engine::Vector3& pos);
    void SetCurveConstraints();
    /// Kills the car once, with the effects of its cause, and raises OnCarDied.
    void SetDead(FailReason theReasonWhy);
    void PlayExplosion();
    /// Throws the tyre models off into the level, once per car.
    void SeverTires();
    void StopAllEffects();
    /// Sinking in a substance of this drag; lava is thicker than water.
    void Drown(float drag, bool kills);
    /// Replaces the car with a fresh one from its template at its checkpoint.
    void GotoCheckPoint();
    /// A hit on a collider of the car that sits on another body.
    void ForwardedCollision(const engine::Collision& collision);
    /// Hits a computer car takes before it explodes; a fresh car's count.
    static constexpr int DefaultHits = 5;
    /// A checkpoint this close to the stored one is the same checkpoint.
    static constexpr float CheckpointNearDistance = 7.0f;
    static constexpr float SparksInterval = 0.1f;
    /// Severed tyres fall on their own layer.
    static constexpr int SeveredTyreLayer = GameLayers::SeveredTyre;
    /// Lays one section per grounded wheel while skidding; ends each mark otherwise.
    void SetSkidMarks();
    /// No marks on the lowest quality or in a level with an object "NoSkidmarks".
    void SetSkidmarkVisibility();
    /// Gas alone skids below this speed, m/s.
    static constexpr float SkidSpinUpSpeed = 25.0f;
    static constexpr float SkidIntensity = 0.6f;
    void ReleaseHold();
    void OverrideTireCompression(float compression01) override;
    engine::Vector3 GetCheckointPosition() const;
    const std::vector<engine::Ref<engine::Transform>>& GetWheels() const { return Wheels; }
    /// The tyre models, their spin and place written first if they wait.
    const std::vector<engine::Ref<engine::Transform>>& GetWheelModels() const {
        WriteWaitingTyres();
        return WheelModels;
    }
    engine::Transform* GetCarModel() const { return Model.Get(); }
    engine::Transform* GetVisualModel() const { return VisualBody.Get(); }
    engine::Transform* GetDriftingModel() const { return DriftCenterPoint.Get(); }
    void SetIgnoereCollision();
    void ResetColliders();

    // Wheels.
    void RaycastWheels();
    /// The wheels' single rays, for one walk of the physics' tree between them.
    void PrepareWheelRays();
    static constexpr std::size_t MaxPreparedWheels = 8;
    /// Each wheel node's world point and up, read once a step for its ray and its spring.
    void TakeWheelFrames();
    struct WheelFrame {
        engine::Vector3 origin, up;
        bool taken = false;
        /// The node it was taken of and that node's version then.
        const engine::Transform* node = nullptr;
        std::uint64_t version = 0;
    };
    const WheelFrame& WheelFrameAt(std::size_t index) const { return wheelFrames_[index]; }
    /// The layers the wheels' rays look at: all but the cars'.
    int WheelRayMask();
    /// The nearest hit of the wheel's ray fan.
    bool DoRaycast(const engine::Vector3& position, const engine::Vector3& dir, float distance,
                   engine::RaycastHit& hit);
    void UpdateWheelRotation();
    void SetWheelAngle(int index, float deltaAngle);
    /// Without a window a computer car's tyre spin and drop are kept here and the models are
    /// turned and placed only when something reads them (a severed tyre, GetWheelModels).
    bool TyresWait() const;
    void SetTyrePosition(std::size_t index, const engine::Vector3& local);
    void WriteWaitingTyres() const;
    void WriteSpin(std::size_t index, float steer) const;
    void SetFrontWheelRotation(float deltaAngle);
    void SetRearWheelRotation(float deltaAngle);
    void SetAllWheelRotation(float deltaAngle);
    float VelocityToWheelAngle(float velocity, float radius) const;
    float GetFronWheelRadius() const;
    float GetRearWheelRadius() const;

    // Body swing and overrides.
    void StealBody();
    void ReturnStolenBody();
    void SetOverrided(bool value);
    void SetCopCarOverrided(bool isOverrided);
    void SetParentOverrided(bool isOverrided);
    void SetDriftAngle(float angle);
    /// The car's template instance, which a carrying zone holds as its child.
    engine::Transform& RootObject() { return CarRoot(); }
    void UpdateBurnoutAngle();
    void UpdateOverrided();
    void CorrectOverridedAngle();
    /// A collision while a scripted override holds the car.
    void OnOverridedCollision();

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void HoldStill();
    void StraightenCar();
    void AiTesti();
    bool FollowsItsOwnLane() const;
    void UpdateTorqueWhenStuck();
    void UpdateAirControl();
    void UpdateGas();
    void StabilizeBounces();
    void UpdateCarBehaviourOnRampExit();
    void UpdateDailyTaskCounters();
    void ApplyFlipTorque(float torque);
    engine::Routine CorrectDriftAnglesRoutine();
    /// The wheel node's world position.
    engine::Vector3 WheelPosition(std::size_t index) const;
    /// Rear wheel index for the ground tests: 1 on a bike, else 2.
    int RearWheelIndex() const { return IsBike() ? 1 : 2; }
    bool IsRearWheel(int index) const { return IsBike() ? index == 1 : (index == 2 || index == 3); }
    bool CountsAsRear(int index) const { return IsBike() ? index == 1 : index >= 2; }
    float EffectiveRadius(int index) const;
    void PlaceTyreModel(int index, float drop);
    bool IsLevelOver() const;
    static void KeepOnlyPitch(engine::Transform& t);
    void HandleCollision(const engine::Collision& collision);
    void ThrowFromHit(const engine::Vector3& point);
    /// Frees the body of its constraints and switches the crash collider on.
    void ReleaseBody();
    void TakeCheckpoint(engine::Collider& trigger);
    void RespawnFrom(const engine::Template& carTemplate);
    /// The car's template instance (the car object's parent at start).
    engine::Transform& CarRoot();

    bool started_ = false;
    int numberOfLandings_ = 0;
    std::array<WheelFrame, MaxPreparedWheels> wheelFrames_{};
    // Tyres whose spin or place waits (a bit each), with the steer each had when it was last set and
    // the place it was last given.
    mutable std::uint32_t spinWaiting_ = 0;
    std::array<float, MaxPreparedWheels> waitingSteer_{};
    mutable std::uint32_t placeWaiting_ = 0;
    std::array<engine::Vector3, MaxPreparedWheels> waitingPlace_{};
    int carLayerMask_ = 0;
    bool carLayerMaskSet_ = false;
    // The engine push's turn off the ground's normal, for the path yaw it was worked out at.
    bool pushTurnTaken_ = false;
    float pushTurnYaw_ = 0;
    engine::Quaternion pushTurn_;
    engine::Ref<CarFlips> flips_;
    engine::Ref<CarCollisionHandler> collisionHandler_;
    engine::Ref<CarVisualsController> visuals_;
    std::vector<engine::Ref<engine::Collider>> disabledColliders_;
};
