#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "modes/endless/RingQueue.h"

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
/// disarm it while they are next.
class EndlessDeathBox : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessDeathBox>& f);

    static EndlessDeathBox* Instance;

    struct deathBoxPosition {
        engine::Vector2 Position;
        bool cinematic = false;
    };

    /// Entries held without growing the queue.
    static constexpr int ReservedPositions = 1024;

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
    /// Drops the entries at the head that lie behind `x`.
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

    int armedLayer_ = 0;
    bool armed_ = true;
};
