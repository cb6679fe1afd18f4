#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "modes/endless/RingQueue.h"

class EndlessRoadGapManager;
namespace engine {
class Transform;
}

/// Where a new life of the endless run would begin, and the end of a life.
/// It keeps the starts of the stretches the car has not entered yet (the
/// latest gap behind the car is where a new life would put it); a death on
/// the endless road ends the car's life with the cause KillZoned. The
/// revive offer that would give the new life is not part of the game yet.
/// Every call works without the component: the death still kills.
class EndlessNewLife : public engine::Behaviour {
public:
    static EndlessNewLife* Instance;

    /// The most stretch starts kept.
    static constexpr int MaxManagers = 64;

    /// x of the car's last death.
    float startX = 0;

    /// Ends the player car's life: it dies KillZoned.
    static void NewLife();
    /// A stretch opened at `where`, not yet entered.
    static void AddManager(const engine::Transform& where, EndlessRoadGapManager* manager, bool cinematic);
    /// The oldest stretch not yet entered has been entered.
    static void RemoveManager();
    /// The start of the latest stretch the car has entered (the latest gap);
    /// the origin before any.
    engine::Vector3 GetLatestGapLocation() const { return latestGap_; }
    int PendingManagers() const { return static_cast<int>(pending_.Size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pending {
        engine::Vector3 position;
        engine::Ref<EndlessRoadGapManager> manager;
        bool cinematic = false;
    };
    RingQueue<Pending> pending_{MaxManagers};
    engine::Vector3 latestGap_;
};
