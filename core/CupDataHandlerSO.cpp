#include "core/CupDataHandlerSO.h"

const CupDataSO* CupDataHandlerSO::GetCupData(int cupIndex) const {
    if (cupIndex < 0 || cupIndex >= static_cast<int>(cups.size())) return nullptr;
    return cups[static_cast<std::size_t>(cupIndex)].Get();
}

int CupDataHandlerSO::GetCupLevelAmount(int cupIndex) const {
    const CupDataSO* cup = GetCupData(cupIndex);
    return cup ? static_cast<int>(cup->levelIDsInCup.size()) : 0;
}
