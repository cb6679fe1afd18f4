#pragma once

#include "core/RingQueue.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

class CarController;
namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

/// The trigger that follows the car some 50 units below the endless road:
/// touching it ends the car's life. It takes its height from the floor
/// entries the road gives it for every laid piece, at most one a frame and
/// only while the car is above the entry's height less 50, so that it never
/// rises over a car that is already falling. A cinematic piece's entries
/// disarm it while they are next and leave it deep below the piece once
/// taken; a car that falls well below such a piece is lost all the same.
class EndlessDeathBox : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessDeathBox>& f);

    static EndlessDeathBox* Instance;

    struct deathBoxPosition {
        engine::Vector2 Position;
        bool cinematic = false;
        /// Queued after the road restarted near the origin, before the car was moved there.
        bool restarted = false;
    };

    /// Entries held; when full, the oldest (far behind the car) makes room.
    static constexpr int ReservedPositions = 1024;
    /// How far below its marker a cinematic piece's entry is queued.
    static constexpr float CinematicDepth = 2000;
    /// The box's depth under a floor entry.
    static constexpr float FloorDepth = 50;
    /// The restarted road lies below this x; the old road beyond it.
    static constexpr float OrigoReach = 2000;

    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<CarController> playerCar;
    engine::Ref<engine::Transform> car;
    float yPosition = -50;
    float xPosition = 0;
    RingQueue<deathBoxPosition> positions;
    /// The box has fired for the current life.
    bool Once = false;
    /// The road has restarted near the origin.
    bool backToOrigo = false;

    /// Follows `c` when no car is followed yet.
    void SetCarController(CarController* c);
    void AddToQueue(float x, float y, bool cinematic);
    /// Drops the entries at the head that lie behind `x` (a respawn point) and
    /// takes the floor from the next. Before the car has been moved back to a
    /// restarted road, the respawn lies on the old one: the restarted road's
    /// entries stay.
    void UpdatePlanksAndDeathBox(float x);
    void TeleportToStart() { backToOrigo = true; }
    /// The box can fire (its collider takes part).
    bool IsArmed() const { return armed_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FollowLevelCar();
    void SetArmed(bool armed);
    /// The car has been moved back to the restarted road: what is left of the
    /// old road is dropped and the restarted road's first entry is the floor.
    void MovedToRestartedRoad();
    void TakeHead();
    /// The height of the cinematic piece's marker the car is over, if it is over one.
    bool CinematicMarker(float& y) const;
    void Fire();

    int armedLayer_ = 0;
    bool armed_ = true;
    /// The floor taken last is a cinematic piece's.
    bool cinematicFloor_ = false;
};
