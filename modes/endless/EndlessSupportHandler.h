#pragma once

#include <vector>

#include "core/RingQueue.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class EndlessSupportPiece;
namespace engine {
class Transform;
}

/// Pillars under the endless road: one under a plank at least every 20
/// units in x. The oldest pillar is reused once the car has left it
/// behind; otherwise a new one is made, so the pool grows only while the
/// car is slower than the road. Pillars of the road before a biome
/// change's restart stand at the front of the queue, out of x order with
/// the rest; once the car has been moved back to the new road they are
/// out of its reach and free.
class EndlessSupportHandler : public engine::Behaviour {
public:
    /// The ranges data may give its numbers (checked when a file is read).
    static constexpr engine::FieldLimit Limits[] = {
        {"startingPoolSize", 0, 10000},
    };
    static void Describe(engine::Fields<EndlessSupportHandler>& f);

    /// Pillars held in placing order without growing the queue.
    static constexpr int ReservedSupports = 256;

    // Authored.
    std::vector<engine::AssetRef<engine::Template>> Supports;
    int startingPoolSize = 10;
    engine::Vector3 spawnPoint{-500, 0, 0};
    engine::Vector3 spawnOffset{0, -4, 2};
    float distBetweenSupports = 20;

    // State.
    RingQueue<engine::Ref<EndlessSupportPiece>> spawnedSupports;
    engine::Vector3 prevPlankPos{-25, 0, 0};
    engine::Vector3 prevSupportPos{-25, 0, 0};

    /// A support for `currPlank` when it lies far enough beyond the last one.
    void SpawnSupport(float playerCarX, const engine::Transform& currPlank);
    /// Frees the supports of the current road with start < x <= end (a new life skips them).
    void SetNewLifeValues(float start, float end);
    /// The car has left the road before the latest restart for good: its supports are free.
    void ReleaseOldRoad();
    /// Supports at the front of the queue that stand under the road before the latest restart.
    std::size_t OldRoadCount() const { return oldRoad_; }
    int CreatedCount() const { return created_; }

protected:
    void Awake() override;
    void Start() override;

private:
    EndlessSupportPiece* CreateSupport(const engine::Vector3& at);
    int PickTemplate();
    void PopOldest();

    int created_ = 0;
    bool poolMade_ = false;
    std::size_t oldRoad_ = 0;
};
