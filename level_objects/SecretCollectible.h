#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
}

/// A hidden key. Its index within the level comes from where it stands
/// among the level's keys (see SecretCollectibleManager::OrderSecretCollectibleArray);
/// a found key is stored for good and hidden from then on.
class SecretCollectible : public engine::Behaviour {
public:
    /// The key's index within its level; -1 until its first frame.
    int Index = -1;
    engine::Vector3 Position() const;

    /// This key's place among every key under the level's metadata, inactive ones included.
    int ComputeIndex() const;

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
