/*
 * Builds the tricks of one endless challenge and answers questions about them. SetupNewTrick
 * appends to the list, the Has checks scan it for a flag, and ResetChallenge reopens the tricks
 * only while IsChallengeDone is still false.
 */
#include "modes/endless/challenge.h"

#include <algorithm>

#include "modes/endless/EndlessChallengeManager.h"

EndlessTrick& challenge::SetupNewTrick(challengeType type, int goalCount, float goalTime, float goalDistance,
                                       float aimedAngle) {
    // The returned reference points into the vector, so adding another trick can invalidate it.
    EndlessTrick& trick = tricks.emplace_back();
    trick.SetupTrick(type, goalCount, goalTime, goalDistance, aimedAngle);
    return trick;
}

bool challenge::IsChallengeDone() const {
    // True for an empty list too, so a challenge without tricks counts as done.
    return std::all_of(tricks.begin(), tricks.end(), [](const EndlessTrick& t) { return t.completed; });
}

bool challenge::HasTime() const {
    return std::any_of(tricks.begin(), tricks.end(), [](const EndlessTrick& t) { return t.isTimeChallenge; });
}
bool challenge::HasDistance() const {
    return std::any_of(tricks.begin(), tricks.end(), [](const EndlessTrick& t) { return t.isDistanceChallenge; });
}
bool challenge::HasFlip() const {
    return std::any_of(tricks.begin(), tricks.end(), [](const EndlessTrick& t) { return t.isFlipChallenge; });
}
bool challenge::HasFlameWheel() const {
    return std::any_of(tricks.begin(), tricks.end(), [](const EndlessTrick& t) { return t.isFlameWheelChallenge; });
}

void challenge::ResetChallenge(EndlessChallengeManager* manager) {
    if (IsChallengeDone()) return;
    for (EndlessTrick& t : tricks) {
        // Handed over before clearing: with one of two tricks done, the manager gets that one,
        // then both start from zero.
        if (t.completed && manager) manager->AddToTimedChallengesAccordingToBools(t);
        t.completed = false;
        t.currCount = 0;
        t.currDistance = 0;
        t.currTime = 0;
    }
}
