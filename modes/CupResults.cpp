/*
 * Takes the race count from the cup's level list, or zero without a cup.
 */
#include "modes/CupResults.h"

#include "modes/CupDataSO.h"

void CupResults::ResetCupResultsForNewRace(const CupDataSO* cupData) {
    races_ = cupData ? cupData->levelIDsInCup.size() : 0;
}
