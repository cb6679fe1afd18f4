#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

/// Puts a train object back where it stood when the level started, at every checkpoint revive.
class TrainHandler : public engine::Behaviour {
public:
    void OnCheckpoint();

protected:
    void Start() override;

private:
    engine::Vector3 position_{0, 0, 0};
    engine::Quaternion rotation_ = engine::Quaternion::identity();
};
