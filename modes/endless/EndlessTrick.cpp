/*
 * Sorts a trick's type into its kind of goal: flip, time, distance or flame wheel. SetupTrick
 * stores the goals and derives the flags from the type, so the flags match it.
 */
#include "modes/endless/EndlessTrick.h"

void EndlessTrick::SetupTrick(challengeType t, int count, float time, float dist, float angle) {
    // Only goals and flags are written; currCount, currTime, currDistance and completed keep their
    // values.
    type = t;
    goalCount = count;
    goalTime = time;
    goalDistance = dist;
    aimedAngle = angle;
    isFlipChallenge = GetIsFlipChallenge(t);
    isTimeChallenge = GetIsTimeChallengeByChallengeType(t);
    isDistanceChallenge = GetIsDistanceChallenge(t);
    isFlameWheelChallenge = GetIsFlameWheelChallenge(t);
    usesSlider = GetUsesSliderByChallengeType(t);
}

bool EndlessTrick::GetIsFlipChallenge(challengeType t) {
    return t == challengeType::frontFlip || t == challengeType::backFlip || t == challengeType::doubleFlip ||
           t == challengeType::tripleFlip;
}

// No type stands in two groups: airtime sets isTimeChallenge and leaves the other three kind flags
// false.
bool EndlessTrick::GetIsTimeChallengeByChallengeType(challengeType t) {
    return t == challengeType::wheelie || t == challengeType::speed || t == challengeType::airtime ||
           t == challengeType::stayGrounded || t == challengeType::holdAngle;
}

bool EndlessTrick::GetIsDistanceChallenge(challengeType t) { return t == challengeType::distance; }

bool EndlessTrick::GetIsFlameWheelChallenge(challengeType t) { return t == challengeType::flameWheels; }
