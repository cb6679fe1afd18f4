/*
 * Holds one trick's goals, the progress towards them and flags for its kind, which SetupTrick
 * derives from the type.
 */
#pragma once

#include "modes/endless/ChallengeType.h"

/// One trick to perform in an endless mission.
struct EndlessTrick {
    // A trick not yet set up has type frontFlip but isFlipChallenge false. Writing type directly
    // leaves the flags as they were; go through SetupTrick.
    challengeType type = challengeType::frontFlip;
    int goalCount = 0;
    int currCount = 0;
    float goalTime = 0;
    float currTime = 0;
    /// World units along x, shown as metres.
    float goalDistance = 0;
    float currDistance = 0;
    /// Degrees.
    float aimedAngle = 0;
    bool completed = false;

    bool isFlipChallenge = false;
    bool isTimeChallenge = false;
    bool isDistanceChallenge = false;
    bool isFlameWheelChallenge = false;
    bool usesSlider = true;

    void SetupTrick(challengeType t, int count, float time, float dist, float angle);

    static bool GetIsFlipChallenge(challengeType t);
    static bool GetIsTimeChallengeByChallengeType(challengeType t);
    static bool GetIsDistanceChallenge(challengeType t);
    static bool GetIsFlameWheelChallenge(challengeType t);
    // The type is ignored: usesSlider comes out true for each trick.
    static bool GetUsesSliderByChallengeType(challengeType) { return true; }
};
