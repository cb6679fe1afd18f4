#include "modes/endless/EndlessStatsManager.h"

#include "core/LocalDataManager.h"

EndlessStatsManager* EndlessStatsManager::Instance = nullptr;

void EndlessStatsManager::Awake() { Instance = this; }

void EndlessStatsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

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
