/*
 * Adds a run's flips and challenges to the all-time counters held by LocalDataManager, reached
 * through one shared Instance. It keeps no totals of its own: each call reads the stored value,
 * adds to it and writes it back. Without a LocalDataManager the calls do nothing.
 */
#include "modes/endless/EndlessStatsManager.h"

#include "core/LocalDataManager.h"

EndlessStatsManager* EndlessStatsManager::Instance = nullptr;

void EndlessStatsManager::Awake() { Instance = this; }

void EndlessStatsManager::Start() {
    // Each counter a run may raise is written at its present value now: the first flip or mission of a
    // save then adds no entry to the store in the middle of a run.
    LocalDataManager* s = LocalDataManager::Instance;
    if (!s) return;
    s->SetEndlessFlipsAlltime(s->EndlessFlipsAlltime());
    s->SetEndlessFrontFlipsAlltime(s->EndlessFrontFlipsAlltime());
    s->SetEndlessBackFlipsAlltime(s->EndlessBackFlipsAlltime());
    s->SetEndlessDoubleFlipsAlltime(s->EndlessDoubleFlipsAlltime());
    s->SetEndlessTripleFlipsAlltime(s->EndlessTripleFlipsAlltime());
    s->SetEndlessChallengesCompletedAlltime(s->EndlessChallengesCompletedAlltime());
    s->SetEndlessChallengesFailedAlltime(s->EndlessChallengesFailedAlltime());
}

void EndlessStatsManager::OnDestroy() {
    // Another manager may have taken Instance in its own Awake by now; only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

// A multiple flip counts as one flip: a triple backflip raises the total, the backflips and the
// triples by 1 each. A `count` other than 2 or 3 raises only the total and its direction.
void EndlessStatsManager::FlipDone(bool backflip, int count) {
    LocalDataManager* s = LocalDataManager::Instance;
    if (!s) return;
    s->SetEndlessFlipsAlltime(s->EndlessFlipsAlltime() + 1);
    if (backflip) {
        s->SetEndlessBackFlipsAlltime(s->EndlessBackFlipsAlltime() + 1);
    } else {
        s->SetEndlessFrontFlipsAlltime(s->EndlessFrontFlipsAlltime() + 1);
    }
    if (count == 3) {
        s->SetEndlessTripleFlipsAlltime(s->EndlessTripleFlipsAlltime() + 1);
    } else if (count == 2) {
        s->SetEndlessDoubleFlipsAlltime(s->EndlessDoubleFlipsAlltime() + 1);
    }
}

void EndlessStatsManager::ChallengeCompleted(int n) {
    if (LocalDataManager* s = LocalDataManager::Instance)
        s->SetEndlessChallengesCompletedAlltime(s->EndlessChallengesCompletedAlltime() + n);
}

void EndlessStatsManager::ChallengeFailed(int n) {
    if (LocalDataManager* s = LocalDataManager::Instance)
        s->SetEndlessChallengesFailedAlltime(s->EndlessChallengesFailedAlltime() + n);
}
