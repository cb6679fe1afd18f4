#pragma once

#include "core/RingQueue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "level/IEndlessLives.h"

class CarController;
class EndlessRoadGapManager;
class EndlessSupportHandler;
class SpecialLevelCinematic;
namespace engine {
template <class T>
class Fields;
class Transform;
}  // namespace engine

/// The endless run's lives. A death ends a life (KillZoned from the road);
/// a revive, a new life, puts a fresh car at the latest checkpoint of the
/// road ahead of the place of death, resets the missions, counts down two
/// seconds and throws the car forward. Every call works without the
/// component: the death still kills.
class EndlessNewLife : public engine::Behaviour, public IEndlessLives {
public:
    static void Describe(engine::Fields<EndlessNewLife>& f);
    static EndlessNewLife* Instance;

    /// One checkpoint: a stretch's start, or the spawn marker of a special
    /// part or cinematic piece.
    struct NewLifeManager {
        engine::Ref<engine::Transform> trans;
        engine::Ref<EndlessRoadGapManager> gapManager;
        engine::Ref<SpecialLevelCinematic> cinematic;
    };

    /// The most checkpoints kept.
    static constexpr int MaxManagers = 64;
    static constexpr float TeleportDelay = 0.1f;
    /// How far before a stretch's start a new life puts the car.
    static constexpr float SpawnBack = 5;
    static constexpr float CountdownLength = 2;
    static constexpr float LastPlankDelay = 0.2f;
    /// How much later the stretch a new life starts on begins to collapse: the
    /// collapse runs along the road at about 40 units a second, and the car,
    /// thrown on at 10, would sink with the planks under it.
    static constexpr float StretchHold = 1.5f;

    /// x of the car's last death.
    float startX = 0;
    bool IsNewLife = false;
    float spawnHeight = 3;
    float spawnVelocity = 10;
    engine::Ref<EndlessSupportHandler> supportHandler;
    engine::Ref<EndlessRoadGapManager> lastGapManager;
    /// New lives given in this run.
    int newLives = 0;

    void SetDeathX(float x) override { startX = x; }
    /// Ends the player car's life: it dies KillZoned.
    static void NewLife();
    /// A checkpoint ahead: a stretch set up, a cinematic piece or a special part placed.
    static void AddManager(engine::Transform* trans, EndlessRoadGapManager* gapM, SpecialLevelCinematic* cinematic);
    /// The head checkpoint has been passed.
    static void RemoveManager();
    /// The biome-change piece moved the car back near the origin: the
    /// checkpoints queued before it lie on the old road, far ahead of where
    /// the car now dies, and are dropped (the piece's own is kept).
    static void RoadRestartedAt(const SpecialLevelCinematic* changePiece);
    /// The respawn point; passed stretches at the head start collapsing.
    engine::Vector3 GetLatestGapLocation();
    /// Starts a new life (the revive dialogs call it).
    void ResetEndlessNewLife();
    /// The teleport step after `delay` seconds, without a new car.
    void NewLifeWithoutCancel(float delay);
    /// Ends the kinematic hold and throws the car forward.
    void LaunchPlayer();
    int PendingManagers() const { return static_cast<int>(pending_.Size()); }
    /// The rotation a car is held in at a checkpoint whose plank is pitched by `plankRotation`.
    static engine::Quaternion SpawnRotation(const engine::Quaternion& plankRotation);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Teleport();
    void FreeFlameWheelsUpTo(float x);
    /// The point and rotation of the head checkpoint for the car at `carX`.
    void HeadPose(float carX, engine::Vector3& point, engine::Quaternion& rotation) const;

    RingQueue<NewLifeManager> pending_{MaxManagers};
    /// Where the last respawn point put the new car.
    struct Respawn {
        engine::Vector3 point;
        engine::Quaternion rotation;
        bool set = false;
    } respawn_;
    engine::Ref<CarController> playerCar_;
    float teleportIn_ = -1;
    bool awaitingCar_ = false;
    float launchIn_ = -1;
    float showPlankIn_ = -1;
    engine::Subscription carSet_;
};
