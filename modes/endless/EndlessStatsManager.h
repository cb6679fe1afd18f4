#pragma once

#include "engine/scene/Behaviour.h"

/// The endless mode's all-time statistics in the save store.
class EndlessStatsManager : public engine::Behaviour {
public:
    static EndlessStatsManager* Instance;

    void FlipDone(bool backflip, int count);
    void ChallengeCompleted(int numOfCompleted);
    void ChallengeFailed(int numOfFailed);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
