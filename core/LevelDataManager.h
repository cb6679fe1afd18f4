#pragma once

#include "core/LevelData.h"
#include "engine/scene/Behaviour.h"

/// The level catalogue and per-level progress queries. Until the catalogue
/// is read from its table, a level's global order number is also its scene
/// number and no level has stars.
class LevelDataManager : public engine::Behaviour {
public:
    static LevelDataManager* Instance;

    int GetSceneIndex(int globalOrderNumber) const { return globalOrderNumber; }
    int GetOrderNumber(int globalOrderNumber) const { return globalOrderNumber; }
    int GetIndex(int globalOrderNumber) const { return globalOrderNumber; }
    int GetRealIndex(int index) const { return index; }
    int GetGlobalOrderNumber(int index) const { return index; }
    int GetStarsFromLevel(int globalOrderNumber) const;
    bool IsLevelOpen(int globalOrderNumber) const { return globalOrderNumber == 0; }
    int GetNextMainLevel(int) const { return -1; }
    bool DoesLevelHaveNextMainLevel(int globalOrderNumber) const { return GetNextMainLevel(globalOrderNumber) >= 0; }
    /// The current level's record, or null when no level is selected.
    const LevelData* GetLevelData() const { return nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
