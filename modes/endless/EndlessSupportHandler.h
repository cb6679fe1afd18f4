#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/FieldLimit.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "modes/endless/RingQueue.h"

class EndlessSupportPiece;
namespace engine {
class Transform;
}

/// Pillars under the endless road: one under a plank at least every 20
/// units in x. The oldest pillar is reused once the car has left it
/// behind; otherwise a new one is made, so the pool grows only while the
/// car is slower than the road.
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
    /// Frees the supports with start < x <= end (a new life skips them).
    void SetNewLifeValues(float start, float end);
    int CreatedCount() const { return created_; }

protected:
    void Awake() override;
    void Start() override;

private:
    EndlessSupportPiece* CreateSupport(const engine::Vector3& at);
    int PickTemplate();

    int created_ = 0;
    bool poolMade_ = false;
};
