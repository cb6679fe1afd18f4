#include "core/CupResults.h"

#include "core/CupDataSO.h"

void CupResults::ResetCupResultsForNewRace(const CupDataSO* cupData) {
    races_ = cupData ? cupData->levelIDsInCup.size() : 0;
}
