#include "core/CupDataHandlerSO.h"

#include "core/PlayfabDataManager.h"

const CupDataSO* CupDataHandlerSO::GetCupData(int cupIndex) const {
    if (cupIndex < 0 || cupIndex >= static_cast<int>(cups.size())) return nullptr;
    return cups[static_cast<std::size_t>(cupIndex)].Get();
}

int CupDataHandlerSO::GetCupLevelAmount(int cupIndex) const {
    const CupDataSO* cup = GetCupData(cupIndex);
    return cup ? static_cast<int>(cup->levelIDsInCup.size()) : 0;
}

bool CupDataHandlerSO::IsCupOpen(int cupIndex) const {
    const CupDataSO* cup = GetCupData(cupIndex);
    if (!cup) return false;
    if (cupIndex == 0) return true;
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return false;
    const CupDataSO* previous = GetCupData(cupIndex - 1);
    return (previous && profile->GetIsCupFinished(previous->CupID)) || profile->GetIsCupFinished(cup->CupID);
}
