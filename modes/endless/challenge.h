#pragma once

#include <vector>

#include "modes/endless/EndlessTrick.h"

class EndlessChallengeManager;

/// One entry of an endless mission set: one trick, or several for a combo.
class challenge {
public:
    std::vector<EndlessTrick> tricks;
    bool IsMultiChallenge = false;

    EndlessTrick& SetupNewTrick(challengeType type, int goalCount, float goalTime, float goalDistance,
                                float aimedAngle);
    bool IsChallengeDone() const;
    challengeType GetChallengeType(int index) const { return tricks[static_cast<std::size_t>(index)].type; }
    EndlessTrick& GetTrick(int index) { return tricks[static_cast<std::size_t>(index)]; }
    const EndlessTrick& GetTrick(int index) const { return tricks[static_cast<std::size_t>(index)]; }
    bool HasTime() const;
    bool HasDistance() const;
    bool HasFlip() const;
    bool HasFlameWheel() const;
    /// Re-opens every trick of an unfinished challenge; a trick that was
    /// completed opens its kind's gate on the manager again.
    void ResetChallenge(EndlessChallengeManager* manager);
};
