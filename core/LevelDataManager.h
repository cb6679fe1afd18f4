#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Car.h"
#include "core/Level.h"
#include "core/LevelData.h"
#include "engine/scene/Behaviour.h"

struct PlayerData;

/// The level catalogue and the player's progress on each level.
///
/// Three numbers name a level: the global order number (GON), its position
/// in the catalogue, which screens and the game flow pass around; the
/// `Index`, its stable identity, which keys all saved progress; and the
/// scene it loads, `GetRealIndex(Index)` in decimal. Progress is read live
/// from the profile on every call.
class LevelDataManager : public engine::Behaviour {
public:
    static constexpr int FirstRemappedIndex = 10000;

    /// The last created manager.
    static LevelDataManager* Instance;

    /// The catalogue in GON order; fixed once loaded.
    std::vector<LevelData> CurrentLevels;
    /// Scene index by `Index` in decimal, for the indexes of FirstRemappedIndex and above.
    nlohmann::json m_ChangedIndexMap = nlohmann::json::object();

    // Record queries. The field queries expect a GON inside the catalogue
    // (an outside one is logged and answers the field's default); the
    // overloads without a GON use the selected level.
    /// The record at gon; null beyond the catalogue.
    const LevelData* GetLevelData(int gon) const;
    const LevelData* GetLevelData() const { return GetLevelData(GON()); }
    int GetIndex(int gon) const;
    int GetIndex() const { return GetIndex(GON()); }
    int GetSceneIndex(int gon) const;
    int GetSceneIndex() const { return GetSceneIndex(GON()); }
    int GetOrderNumber(int gon) const;
    std::string GetLevelCode(int gon) const;
    std::string GetLevelCode() const { return GetLevelCode(GON()); }
    /// The display name; empty when the level has none.
    std::string GetLevelName(int gon) const;
    /// The name for a title line: the name when the level has one, else its code.
    std::string GetLevelNameOrCode(int gon) const;
    /// The name in straight double quotes; empty for a nameless level, never a
    /// pair of empty quotes.
    static std::string QuotedName(const LevelData* level);
    int GetNumberOfCoins(int gon) const;
    int GetNumberOfCoins() const { return GetNumberOfCoins(GON()); }
    int GetNumberOfSecretCollectibles(int gon) const;
    int GetNumberOfSecretCollectibles() const { return GetNumberOfSecretCollectibles(GON()); }
    int GetLevelColumnNumber(int gon) const;
    int GetLevelVersionNumber(int gon) const;
    int GetLevelVersionNumber() const { return GetLevelVersionNumber(GON()); }
    bool IsBonusLevel(int gon) const;
    bool IsBonusLevel() const { return IsBonusLevel(GON()); }
    int GetUniqueCurrentLevelNumber() const { return GetIndex(); }
    int NumberOfLevels() const { return static_cast<int>(CurrentLevels.size()); }
    bool DoesLevelExist(int gon) const { return GetLevelData(gon) != nullptr; }
    int GetTotalNumberOfSecretsInLevels() const;

    // The campaign chain and the level-map columns.
    /// GON of the first main level after gon; -1 when there is none.
    int GetNextMainLevel(int gon) const;
    bool DoesLevelHaveNextMainLevel(int gon) const { return GetNextMainLevel(gon) > 0; }
    /// The nearest main level before gon; null when there is none.
    const LevelData* GetPreviousMainLevel(int gon) const;
    bool DoesLevelHavePreviousMainLevel(int gon) const;
    /// A bonus level directly follows gon.
    bool DoesLevelHaveBonusLevels(int gon) const;
    /// The first level of the column; null when there is none.
    const LevelData* GetMainLevelDataByColumnNumber(int column) const;
    /// The largest column among the open levels up to the first closed one.
    /// Remembered: the answer never shrinks, as opening is never undone.
    int GetLargestUnlockedColumnNumber();

    // Lookups by other keys.
    /// GON of the level with that Index; logs "What lvl is this??" and answers 0 when none has it.
    int GetGlobalOrderNumber(int levelIndex) const;
    /// GON of the level with that Index; 0 when none has it.
    int GetOrderNumberFromId(int id) const;
    /// GON of the first level with exactly that code; 0 when none has it.
    int GetGlobalOrderNumberFromLevelCode(const std::string& code) const;
    /// The scene index of a level Index; -1 (logged) for a remapped index the remap table lacks.
    int GetRealIndex(int levelIndex) const;

    // Progress.
    /// The profile's record of the level; null without a profile or a record.
    const Level* GetLevelDataOrNull(int gon) const;
    int GetStarsFromLevel(int gon) const;
    /// The best time; -1 without a record.
    float GetLevelRecordTime(int gon) const;
    float GetLevelRecordTime() const { return GetLevelRecordTime(GON()); }
    /// Records with stars, also of levels no longer in the catalogue.
    int NumberOfLevelsCompleted() const;
    bool IsLevelOpen(int gon) const;
    /// The same with the preference ColumnsUnlocked read already (a screen that asks for many levels reads it once).
    bool IsLevelOpen(int gon, int columnsUnlocked) const;
    /// Some car has already finished the level with three stars (its gem prize is paid).
    bool AlreadyHasCarClaimpLevelGem(int gon) const;
    bool IsThreeStarBonusCollected(Car car, int gon) const;
    int GetGemReward(int gon) const;
    bool GetIsLevelChosenBefore(int gon) const;
    /// Stores the flag in the save store, which writes at once.
    void SetIsLevelChosenBefore(int gon, bool value);
    /// GON of the howManyLevels-th main level after gon without a progress
    /// record (the first for 0 or 1); -1 when there is none.
    int GetUnpassedLevelAfterIndex(int gon, int howManyLevels) const;
    /// A finished level that still hides keys, as "GON,missing"; "-1" when there is none.
    std::string GetRandomSecretKeyMissingLevel() const;
    /// A finished level with a difficulty in [start, end], drawn uniformly; null when there is none.
    const LevelData* GetRandomLevelIndexWithDifficulty(int start, int end) const;

    /// Reads the remap table text; an empty map (logged) when it is missing or does not parse.
    static nlohmann::json GetChangedIndexMapFromJson();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The selected level.
    static int GON();
    static const PlayerData* Progress();
    /// The record for a field query; null (logged) outside the catalogue.
    const LevelData* Record(int gon, const char* query) const;

    template <class T>
    static std::vector<T> CheckAndFixLevelDataArray(std::vector<T> array, int index, int length, T defaultValue);
    template <class T>
    static T GetValueFromLevelDataArray(const std::vector<T>& array, int index, T defaultValue);
    template <class T>
    std::vector<T> SetValueToLevelDataArray(std::vector<T> array, int index, T value, T defaultValue) const;

    int largestColumnNumberLastTime = 0;
};
